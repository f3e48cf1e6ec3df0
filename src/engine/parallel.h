#pragma once
// A small parallel loop for independent pieces of work (columns, blocks of rows).
#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace vez {

// Runs f(0) .. f(n - 1) on up to `threads` threads. Each index is independent work (a column);
// every sum inside stays in reading order, so the results do not depend on the threads.
template <class F>
inline void parallelFor(int n, int threads, F f)
{
    const int workers = std::max(1, std::min(threads, n));
    if (workers == 1) {
        for (int i = 0; i < n; ++i)
            f(i);
        return;
    }
    std::vector<std::thread> pool;
    std::exception_ptr failure;
    std::mutex lock;
    for (int w = 0; w < workers; ++w) {
        pool.emplace_back([&, w] {
            try {
                for (int i = w; i < n; i += workers)
                    f(i);
            } catch (...) {
                std::lock_guard<std::mutex> g(lock);
                if (!failure)
                    failure = std::current_exception();
            }
        });
    }
    for (auto &t : pool)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace vez
