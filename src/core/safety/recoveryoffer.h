#pragma once

class RecoveryJournal;
class EditorSession;
class Toolkit;

// After a pair was loaded: when a journal of unsaved changes that no running editor holds
// exists for the target and was made over the same files as now on disk, asks "Restore <n>
// unsaved changes from <time>?" (n: the rows the replay changes). Yes replays them (one
// SetRowTexts call) and the journal goes on; No, a damaged journal, or one that no longer
// fits the files, renames the journal aside. Then the journal follows the pair.
// Returns the number of rows restored. Problems with the journal are shown, never thrown.
int OfferRecovery(EditorSession &state, Toolkit &toolkit, RecoveryJournal &journal);
