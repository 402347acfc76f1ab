#include "largefileheap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

const char *const Marker = "GLOSSMITH_HEAP_SET";

// "always", "madvise" or "never", as the kernel reports the current mode in brackets.
bool HugePagesOnRequestOnly()
{
    std::FILE *file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (!file)
        return false;
    char text[128] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[n] = '\0';
    return std::strstr(text, "[madvise]") != nullptr;
}

// Under valgrind or a sanitizer the allocator is not glibc's, and a new start would leave
// the tool behind.
bool AllocatorReplaced()
{
    const char *preload = std::getenv("LD_PRELOAD");
    return preload && *preload;
}

} // namespace

void UseHugePagesForLargeFiles(char *argv[])
{
    if (std::getenv(Marker)) {
        // Started anew: the allocator has read its setting; programs this one starts get the
        // environment the user gave.
        ::unsetenv(Marker);
        ::unsetenv("GLIBC_TUNABLES");
        return;
    }
    if (std::getenv("GLIBC_TUNABLES") || AllocatorReplaced() || !HugePagesOnRequestOnly())
        return;
    // Set for the new start only; it is the one the marker stops.
    ::setenv(Marker, "1", 1);
    ::setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1);
    ::execv("/proc/self/exe", argv);
    // Could not start again: go on as is.
    ::unsetenv("GLIBC_TUNABLES");
}
