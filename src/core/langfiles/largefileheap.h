#pragma once

// Backs the heap with transparent huge pages where the system offers them on request
// ("madvise" mode), by starting the program once more with glibc's malloc told to ask for
// them. A large load touches some 100 MB of fresh memory; in 4 KiB pages that is tens of
// thousands of page faults, which on virtual machines cost more than the parsing itself.
//
// Call first thing in main(), before any thread or library state exists. Returns only when
// the program goes on in this process: huge pages already in use, not offered, asked for by
// the user's own GLIBC_TUNABLES, or the new start failed.
void UseHugePagesForLargeFiles(char *argv[]);
