/*
 * Platform calls for the command line: whether descriptor 2 is a terminal, a standard-output write
 * that reports failure with status 2, and glibc allocator thresholds.
 */
#include "cli/terminal.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
bool standardErrorIsTerminal() { return _isatty(2) != 0; }
#else
#include <unistd.h>
bool standardErrorIsTerminal() { return isatty(2) != 0; }
#endif

int writeResultToStdout(const std::string &text)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0
        && !std::ferror(stdout))
        return 0;
    // Saved before fprintf, which may overwrite errno.
    const int code = errno;
    std::fprintf(stderr, "vezcalc: cannot write the result to standard output: %s\n", std::strerror(code));
    return 2;
}

void keepFreedMemory()
{
#ifdef __GLIBC__
    // Freed heap top up to 64 MiB stays with the process; requests under 32 MiB come from the
    // heap.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}
