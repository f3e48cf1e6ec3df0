#pragma once
// Peak resident size of this process so far, in bytes (0 where the platform does not say).
#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

inline long long peakRssBytes()
{
#if defined(__unix__) || defined(__APPLE__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
#if defined(__APPLE__)
    return usage.ru_maxrss;
#else
    return usage.ru_maxrss * 1024LL;
#endif
#else
    return 0;
#endif
}
