#pragma once
// A small pool of worker threads for independent pieces of work (columns, blocks of rows). The
// threads start once, at the first piece of work that can use them, and serve every loop of a
// run; a loop of one piece runs on the calling thread alone.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace vez {

class WorkerPool {
public:
    explicit WorkerPool(int threads) : m_threads(std::max(1, threads)) {}
    ~WorkerPool()
    {
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_quit = true;
        }
        m_wake.notify_all();
        for (auto &t : m_workers)
            t.join();
    }
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    int size() const { return m_threads; }
    // Threads started by every pool so far (a figure for tests and benchmarks).
    static std::atomic<long> &threadsStarted()
    {
        static std::atomic<long> count{0};
        return count;
    }

    // Runs f(0) .. f(n - 1), each index independent work; every sum inside stays in reading
    // order, so the results do not depend on the threads. The first failure is rethrown here.
    void run(int n, const std::function<void(int)> &f)
    {
        if (n <= 0)
            return;
        if (n == 1 || m_threads == 1) {
            for (int i = 0; i < n; ++i)
                f(i);
            return;
        }
        start();
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_job = &f;
            m_count = n;
            m_next = 0;
            m_busy = int(m_workers.size());
            m_failure = nullptr;
            ++m_generation;
        }
        m_wake.notify_all();
        work(f, n);
        std::unique_lock<std::mutex> g(m_lock);
        m_done.wait(g, [this] { return m_busy == 0; });
        m_job = nullptr;
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
    }

private:
    void start()
    {
        if (!m_workers.empty())
            return;
        for (int w = 1; w < m_threads; ++w) {
            m_workers.emplace_back([this] { loop(); });
            ++threadsStarted();
        }
    }

    void work(const std::function<void(int)> &f, int n)
    {
        for (int i = m_next++; i < n; i = m_next++) {
            try {
                f(i);
            } catch (...) {
                std::lock_guard<std::mutex> g(m_lock);
                if (!m_failure)
                    m_failure = std::current_exception();
            }
        }
    }

    void loop()
    {
        unsigned seen = 0;
        for (;;) {
            const std::function<void(int)> *job;
            int n;
            {
                std::unique_lock<std::mutex> g(m_lock);
                m_wake.wait(g, [&] { return m_quit || m_generation != seen; });
                if (m_quit)
                    return;
                seen = m_generation;
                job = m_job;
                n = m_count;
            }
            work(*job, n);
            {
                std::lock_guard<std::mutex> g(m_lock);
                --m_busy;
            }
            m_done.notify_one();
        }
    }

    const int m_threads;
    std::vector<std::thread> m_workers;
    std::mutex m_lock;
    std::condition_variable m_wake, m_done;
    const std::function<void(int)> *m_job = nullptr;
    int m_count = 0;
    std::atomic<int> m_next{0};
    int m_busy = 0;
    unsigned m_generation = 0;
    bool m_quit = false;
    std::exception_ptr m_failure;
};

} // namespace vez
