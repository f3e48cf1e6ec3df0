#pragma once
// A file's time stamps by row, as the load keeps them beside the grid: seconds since 1970-01-01,
// kNoTime for a row without one. A year of one-minute rows is half a million stamps, so they
// are held in 32 bits from 2000-01-01 (which covers 1932 to 2067, any logger's years) and in
// 64 bits only when a stamp lies outside that. Pure C++.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace vez {

constexpr int64_t kNoTime = std::numeric_limits<int64_t>::min();

// An allocator that leaves a vector's new elements as they are, for arrays written whole right
// after they are made: no pass over the memory to fill it first, and each thread that writes a
// stretch is the first to touch its pages.
template <class T>
struct UnfilledAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() = default;
    template <class U>
    UnfilledAllocator(const UnfilledAllocator<U> &) noexcept
    {
    }
    template <class U>
    void construct(U *p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void *>(p)) U;
    }
    template <class U, class... Args>
    void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};

class StampTimes {
public:
    // The 32-bit form: seconds from 2000-01-01, kNone for no stamp.
    using Narrow = std::vector<int32_t, UnfilledAllocator<int32_t>>;
    static constexpr int64_t kBase = 946684800;  // 2000-01-01 00:00
    static constexpr int32_t kNone = std::numeric_limits<int32_t>::min();

    static bool fits(int64_t t)
    {
        return t == kNoTime || (t > kBase + kNone && t <= kBase + std::numeric_limits<int32_t>::max());
    }
    // t as the 32-bit form holds it; t must fit.
    static int32_t narrow(int64_t t) { return t == kNoTime ? kNone : int32_t(t - kBase); }
    static int64_t widen(int32_t v) { return v == kNone ? kNoTime : kBase + v; }

    StampTimes() = default;
    // Stamps written in the 32-bit form.
    explicit StampTimes(Narrow narrowed) : m_narrow(std::move(narrowed)) {}
    // Stamps in 64 bits, kept in 32 where every one fits.
    explicit StampTimes(const std::vector<int64_t> &times)
    {
        bool allFit = true;
        for (const int64_t t : times)
            allFit = allFit && fits(t);
        if (!allFit) {
            m_wide = times;
            return;
        }
        m_narrow.resize(times.size());
        for (size_t i = 0; i < times.size(); ++i)
            m_narrow[i] = narrow(times[i]);
    }

    size_t size() const { return m_wide.empty() ? m_narrow.size() : m_wide.size(); }
    bool empty() const { return size() == 0; }
    int64_t operator[](size_t r) const { return m_wide.empty() ? widen(m_narrow[r]) : m_wide[r]; }
    int64_t back() const { return (*this)[size() - 1]; }
    // f(r, stamp) for rows from .. to - 1 in order, the form looked at once.
    template <class F>
    void each(size_t from, size_t to, F &&f) const
    {
        if (m_wide.empty()) {
            for (size_t r = from; r < to; ++r)
                f(r, widen(m_narrow[r]));
        } else {
            for (size_t r = from; r < to; ++r)
                f(r, m_wide[r]);
        }
    }
    // The first row from .. to - 1 without a stamp; `to` when each has one.
    size_t firstMissing(size_t from, size_t to) const
    {
        if (m_wide.empty())
            return size_t(std::find(m_narrow.begin() + std::ptrdiff_t(from), m_narrow.begin() + std::ptrdiff_t(to), kNone)
                          - m_narrow.begin());
        return size_t(std::find(m_wide.begin() + std::ptrdiff_t(from), m_wide.begin() + std::ptrdiff_t(to), kNoTime)
                      - m_wide.begin());
    }
    // The first n stamps only.
    void truncate(size_t n)
    {
        if (m_wide.empty())
            m_narrow.resize(std::min(n, m_narrow.size()));
        else
            m_wide.resize(std::min(n, m_wide.size()));
    }
    bool operator==(const StampTimes &other) const
    {
        if (size() != other.size())
            return false;
        for (size_t r = 0; r < size(); ++r)
            if ((*this)[r] != other[r])
                return false;
        return true;
    }

private:
    Narrow m_narrow;
    std::vector<int64_t> m_wide;  // used instead where a stamp does not fit 32 bits
};

} // namespace vez
