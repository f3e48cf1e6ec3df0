#include "source/delimitedload.h"

#include "engine/parallel.h"
#include "engine/rowtap.h"
#include "engine/vezerror.h"
#include "fileio/filenames.h"
#include "fileio/platformfile.h"
#include "fileio/wholefile.h"
#include "source/workbookload.h"

#include <QString>

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#endif
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

namespace vez {

namespace {

// The whole file: false when it cannot be opened (the grid stays empty, as for a missing file);
// a read that fails or ends short raises error 57, so half a file is never taken for the file.
bool readWholeFile(const std::string &path, std::string &data, ByteTally *tally)
{
    const std::filesystem::path fsPath(std::u8string(path.begin(), path.end()));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fsPath, ec))
        return false;
    try {
        data = WholeFile::read(FileNames::fromBytes(path), qint64(kMaxDelimitedBytes), tally);
    } catch (const FileRefused &) {
        throw;  // its reason says more than "cannot read"
    } catch (const VezError &e) {
        if (e.number() == ErrDeviceIO)
            throw;
        return false;
    }
    return true;
}

// The bounds of a stretch of the file (TextBounds) are counted in blocks of 64 bytes: a line is no
// longer than the blocks it spans without a line end, plus its ends.
constexpr size_t kBlock = 64;
// The longest line in bytes of blocks where at most `run` blocks in a row hold no line end.
constexpr size_t longestLine(size_t run) { return (run + 2) * kBlock - 2; }

// A tally's stretches of the file: 64 KB, a whole number of blocks.
constexpr size_t kTileBytes = size_t(64) << 10;

// Where the split finds what ends a cell in a 64-byte block of text: bit i for byte i (the
// next line feed's bit i for byte i + 1).
struct BlockMasks {
    uint64_t delimiter = 0, cr = 0, lf = 0, quote = 0, nextLf = 0;
};
using BlockMasker = void (*)(const char *p, char delimiter, size_t count, BlockMasks *out);
// The split meets the text for the first time since the read: it is asked for this far ahead.
constexpr size_t kPrefetchAhead = 4096;

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,popcnt")
// ByteTally::countBlocks() a block to a register, on processors that have the registers for it:
// each kind of byte is a bit mask of the block, counted at once. Carries the run of blocks
// without a line end on; gives a mask where the bytes outside 1 .. 127 were.
uint64_t wideTally(const char *p, size_t from, size_t to, const char *delimiters, uint32_t *counts, size_t &run,
                   size_t &longestRun)
{
    const __m512i vc = _mm512_set1_epi8(delimiters[0]), vs = _mm512_set1_epi8(delimiters[1]),
                  vt = _mm512_set1_epi8(delimiters[2]);
    const __m512i vcr = _mm512_set1_epi8('\r'), vlf = _mm512_set1_epi8('\n'), one = _mm512_set1_epi8(1);
    uint64_t notPlain = 0;
    uint32_t e = 0, c = 0, s = 0, t = 0;
    for (size_t i = from; i < to; i += 64) {
        const __m512i x = _mm512_loadu_si512(p + i);
        const __m512i next = _mm512_loadu_si512(p + i + 1);
        const uint64_t lf = _mm512_cmpeq_epi8_mask(x, vlf), cr = _mm512_cmpeq_epi8_mask(x, vcr);
        const uint64_t nextLf = _mm512_cmpeq_epi8_mask(next, vlf);
        notPlain |= _mm512_cmplt_epi8_mask(x, one);
        e += uint32_t(__builtin_popcountll(lf | (cr & ~nextLf)));
        c += uint32_t(__builtin_popcountll(_mm512_cmpeq_epi8_mask(x, vc)));
        s += uint32_t(__builtin_popcountll(_mm512_cmpeq_epi8_mask(x, vs)));
        t += uint32_t(__builtin_popcountll(_mm512_cmpeq_epi8_mask(x, vt)));
        run = (lf | cr) ? 0 : run + 1;
        longestRun = std::max(longestRun, run);
    }
    counts[0] += e;
    counts[1] += c;
    counts[2] += s;
    counts[3] += t;
    return notPlain;
}
// The masks of `count` blocks from p on (the byte after the last at hand), a register a block.
void wideBlockMasks(const char *p, char delimiter, size_t count, BlockMasks *out)
{
    const __m512i vd = _mm512_set1_epi8(delimiter), vcr = _mm512_set1_epi8('\r'), vlf = _mm512_set1_epi8('\n'),
                  vq = _mm512_set1_epi8('"');
    for (size_t b = 0; b < count; ++b, p += 64) {
        __builtin_prefetch(p + kPrefetchAhead);
        const __m512i x = _mm512_loadu_si512(p);
        out[b] = BlockMasks{_mm512_cmpeq_epi8_mask(x, vd), _mm512_cmpeq_epi8_mask(x, vcr),
                            _mm512_cmpeq_epi8_mask(x, vlf), _mm512_cmpeq_epi8_mask(x, vq),
                            _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p + 1), vlf)};
    }
}
#pragma GCC pop_options
#define VEZ_WIDE_BYTES 1
#endif

#if defined(__SSE2__)
void sse2BlockMasks(const char *p, char delimiter, size_t count, BlockMasks *out)
{
    const __m128i vd = _mm_set1_epi8(delimiter), vcr = _mm_set1_epi8('\r'), vlf = _mm_set1_epi8('\n'),
                  vq = _mm_set1_epi8('"');
    const auto bits = [](__m128i a) { return uint64_t(uint32_t(_mm_movemask_epi8(a))); };
    for (size_t b = 0; b < count; ++b, p += 64) {
        __builtin_prefetch(p + kPrefetchAhead);
        BlockMasks m{};
        for (int k = 0; k < 4; ++k) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * k));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 1 + 16 * k));
            m.delimiter |= bits(_mm_cmpeq_epi8(x, vd)) << (16 * k);
            m.cr |= bits(_mm_cmpeq_epi8(x, vcr)) << (16 * k);
            m.lf |= bits(_mm_cmpeq_epi8(x, vlf)) << (16 * k);
            m.quote |= bits(_mm_cmpeq_epi8(x, vq)) << (16 * k);
            m.nextLf |= bits(_mm_cmpeq_epi8(y, vlf)) << (16 * k);
        }
        out[b] = m;
    }
}

// The widest way the processor has.
BlockMasker blockMasker()
{
#if defined(VEZ_WIDE_BYTES)
    static const BlockMasker best = __builtin_cpu_supports("avx512bw") ? wideBlockMasks : sse2BlockMasks;
    return best;
#else
    return sse2BlockMasks;
#endif
}
#endif

} // namespace

std::array<uint32_t, 4> &ByteTally::tile(size_t at)
{
    const size_t t = at / kTileBytes;
    if (t >= m_tiles.size())
        m_tiles.resize(t + 1, std::array<uint32_t, 4>{});
    return m_tiles[t];
}

// The blocks from m_done up to `to` (a multiple of 64), the byte after each at hand, into their
// tiles' counts.
void ByteTally::countBlocks(const char *p, size_t to)
{
    size_t i = m_done;
#if defined(VEZ_WIDE_BYTES)
    static const bool wide = __builtin_cpu_supports("avx512bw");
    if (wide) {
        uint64_t notPlain = 0;
        while (i < to) {
            const size_t tileEnd = std::min(to, (i / kTileBytes + 1) * kTileBytes);
            notPlain |= wideTally(p, i, tileEnd, m_delimiters.data(), tile(i).data(), m_run, m_longestRun);
            i = tileEnd;
        }
        m_plain = m_plain && notPlain == 0;
        m_done = i;
        return;
    }
#endif
#if defined(__SSE2__)
    const __m128i vc = _mm_set1_epi8(m_delimiters[0]), vs = _mm_set1_epi8(m_delimiters[1]),
                  vt = _mm_set1_epi8(m_delimiters[2]);
    const __m128i vcr = _mm_set1_epi8('\r'), vlf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi8(1);
    __m128i notPlain = zero;  // a byte below 1 as a signed byte is NUL or has its top bit set
    const auto total = [](__m128i lanes) {
        const __m128i s = _mm_sad_epu8(lanes, _mm_setzero_si128());
        return uint32_t(_mm_cvtsi128_si32(s)) + uint32_t(_mm_extract_epi16(s, 4));
    };
    while (i < to) {
        std::array<uint32_t, 4> &counts = tile(i);
        const size_t tileEnd = std::min(to, (i / kTileBytes + 1) * kTileBytes);
        // Each lane counts in a byte of its own: a block adds at most 4 to a lane, so 63 blocks
        // fit a byte before the lanes are summed.
        __m128i e = zero, c = zero, s = zero, t = zero;
        for (int b = 0; b < 63 && i < tileEnd; ++b, i += kBlock) {
            int anyEnd = 0;
            for (size_t k = 0; k < kBlock; k += 16) {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + k));
                const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + k + 1));
                const __m128i lf = _mm_cmpeq_epi8(x, vlf), cr = _mm_cmpeq_epi8(x, vcr);
                const __m128i loneCr = _mm_andnot_si128(_mm_cmpeq_epi8(next, vlf), cr);
                notPlain = _mm_or_si128(notPlain, _mm_cmplt_epi8(x, one));
                e = _mm_sub_epi8(e, _mm_or_si128(lf, loneCr));
                c = _mm_sub_epi8(c, _mm_cmpeq_epi8(x, vc));
                s = _mm_sub_epi8(s, _mm_cmpeq_epi8(x, vs));
                t = _mm_sub_epi8(t, _mm_cmpeq_epi8(x, vt));
                anyEnd |= _mm_movemask_epi8(_mm_or_si128(lf, cr));
            }
            m_run = anyEnd ? 0 : m_run + 1;
            m_longestRun = std::max(m_longestRun, m_run);
        }
        counts[0] += total(e);
        counts[1] += total(c);
        counts[2] += total(s);
        counts[3] += total(t);
    }
    m_plain = m_plain && _mm_movemask_epi8(notPlain) == 0;
#endif
    m_done = i;
    countBytes(p, to, SIZE_MAX);
}

// The bytes from m_done up to `to` one by one, in blocks of 64 (the last ones of the file, or
// all of them without SSE2); the file has `size` bytes.
void ByteTally::countBytes(const char *p, size_t to, size_t size)
{
    for (size_t i = m_done; i < to;) {
        std::array<uint32_t, 4> &counts = tile(i);
        const size_t end = std::min(to, i + kBlock);
        bool any = false;
        for (size_t j = i; j < end; ++j) {
            const char c = p[j];
            const bool lineEnd = c == '\n' || c == '\r';
            any = any || lineEnd;
            counts[0] += (c == '\n') | ((c == '\r') & (j + 1 >= size || p[j + 1] != '\n'));
            counts[1] += c == m_delimiters[0];
            counts[2] += c == m_delimiters[1];
            counts[3] += c == m_delimiters[2];
            m_plain = m_plain && uint8_t(c) >= 1 && uint8_t(c) <= 127;
        }
        m_run = any ? 0 : m_run + 1;
        m_longestRun = std::max(m_longestRun, m_run);
        i = end;
    }
    m_done = std::max(m_done, to);
}

void ByteTally::arrived(const char *bytes, size_t have)
{
    // Whole blocks, each with the byte after it in.
    if (have > 0)
        countBlocks(bytes, std::max(m_done, (have - 1) / kBlock * kBlock));
}

void ByteTally::ended(const char *bytes, size_t size)
{
    arrived(bytes, size);
    countBytes(bytes, size, size);
    m_size = size;
    m_ended = true;
}

ByteTally::ByteTally(char delimiter)
    : m_delimiters(delimiter ? std::array<char, 3>{delimiter, delimiter, delimiter} : std::array<char, 3>{',', ';', '\t'})
{
}

std::optional<TextBounds> ByteTally::bounds(size_t from, size_t to, char delimiter) const
{
    const size_t slot = size_t(std::find(m_delimiters.begin(), m_delimiters.end(), delimiter) - m_delimiters.begin()) + 1;
    if (!m_ended || slot > m_delimiters.size() || to > m_size)
        return std::nullopt;
    TextBounds out;
    out.longest = longestLine(m_longestRun);
    out.plain = m_plain;
    // Every tile the stretch touches, whole: more than its lines hold, never less.
    for (size_t t = from / kTileBytes; from < to && t <= (to - 1) / kTileBytes; ++t) {
        out.lines += m_tiles[t][0];
        out.fields += size_t(m_tiles[t][0]) + m_tiles[t][slot];
    }
    return out;
}

namespace {

// One stretch of whole lines, split where it lies: rows and cells go to the grid's arrays from
// the given places on. The text stays where it is, a delimiter between the cells, so a plain
// row is only scanned; a quoted field loses its quotes in place, and the rest of its row moves
// up behind it (never ahead of the reading position).
struct Part {
    size_t from = 0, to = 0;     // the stretch of the file's bytes
    size_t firstRow = 0;         // where its rows go in the arrays (by the bounds)
    size_t firstCell = 0;
    size_t rows = 0, cells = 0;  // what it held
    size_t maxFields = 0;
    size_t unclosed = SIZE_MAX;  // where the first row with a quote that is never closed starts
};

// Where the unquoted text from r on stops: at the delimiter, a CR or an LF (or n). The stops of
// a 64-byte block are found at once, as one bit each, and kept: the next cells of the block are
// then a bit search away. Bytes from the reading position on are never changed by the split
// (a quoted field only moves text behind it), so the kept bits stay true.
class StopFinder {
public:
    explicit StopFinder(char delimiter) : m_delimiter(delimiter)
    {
        m_stops[uint8_t(delimiter)] = m_stops[uint8_t('\r')] = m_stops[uint8_t('\n')] = true;
    }
    size_t next(const char *p, size_t r, size_t n)
    {
        for (;;) {
            if (r >= m_base && r < m_base + 64) {
                const uint64_t m = m_mask & (~uint64_t(0) << (r - m_base));
                if (m)
                    return m_base + size_t(std::countr_zero(m));
                r = m_base + 64;
            }
            if (r + 64 > n)
                break;
            m_base = r;
            m_mask = blockMask(p + r);
        }
        while (r < n && !m_stops[uint8_t(p[r])])
            ++r;
        return r;
    }
    bool isStop(char c) const { return m_stops[uint8_t(c)]; }

private:
    // Bit i set where block[i] is one of the three.
    uint64_t blockMask(const char *block) const
    {
#if defined(__SSE2__)
        const __m128i d = _mm_set1_epi8(m_delimiter), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
        uint64_t mask = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + 16 * k));
            const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, d), _mm_cmpeq_epi8(x, cr)), _mm_cmpeq_epi8(x, lf));
            mask |= uint64_t(uint32_t(_mm_movemask_epi8(hit))) << (16 * k);
        }
        return mask;
#else
        uint64_t mask = 0;
        for (int i = 0; i < 64; ++i)
            mask |= uint64_t(m_stops[uint8_t(block[i])]) << i;
        return mask;
#endif
    }
    char m_delimiter;
    bool m_stops[256] = {};
    // The kept block: none yet (no reading position lies this high).
    size_t m_base = std::numeric_limits<size_t>::max() - 64;
    uint64_t m_mask = 0;
};

// Hands rows from .. to - 1 of a part to the tap, their first two cells found from the arrays
// the split has just written (`cellsEnd` ends the last row's cells), a batch at a time. Apart
// from the split's own loop, which stays as tight as without a tap.
constexpr size_t kTapBatch = 256;
template <class End>
[[gnu::noinline]] void tapRows(const char *p, const uint32_t *rowBytes, const uint32_t *rowFirst, const End *ends,
                               size_t from, size_t to, size_t cellsEnd, RowTap *tap, int partIndex, size_t firstRow)
{
    TapRow batch[kTapBatch];
    for (size_t at = from; at < to; at += kTapBatch) {
        const size_t stop = std::min(to, at + kTapBatch);
        for (size_t k = at; k < stop; ++k) {
            const char *text = p + rowBytes[k];
            const size_t first = rowFirst[k], last = k + 1 < to ? rowFirst[k + 1] : cellsEnd;
            const size_t end1 = size_t(ends[first]);
            TapRow &row = batch[k - at];
            row.first = std::string_view(text, end1);
            // A delimiter follows each cell but the last.
            row.second = last - first > 1 ? std::string_view(text + end1 + 1, size_t(ends[first + 1]) - end1 - 1)
                                          : std::string_view();
        }
        tap->rows(partIndex, firstRow + at, batch, stop - at);
    }
}

// The split's position in a part between runs of rows.
struct SplitState {
    size_t r = 0, rows = 0, cells = 0, maxFields = 0;
    size_t unclosed = SIZE_MAX;
};

// True when the quoted field opened before `r` closes before the line ends ("" is a quote in it).
inline bool closesOnLine(const char *p, size_t r, size_t n)
{
    for (; r < n; ++r) {
        if (p[r] == '\r' || p[r] == '\n')
            return false;
        if (p[r] == '"') {
            if (r + 1 < n && p[r + 1] == '"')
                ++r;
            else
                return true;
        }
    }
    return false;
}

// Where a run of plain blocks left the split: the next field's start in the row it reached.
struct PlainRun {
    size_t field = 0;     // where the next field starts
    size_t rowStart = 0;  // the row it belongs to
    bool blocks = false;  // whether any block was taken
};

// Splits 64 bytes at a time from the row that starts at `r` (already counted: rows, rowBytes
// and rowFirst hold it) as long as no quote stands in a block, so that no field in it starts
// with one: every delimiter, CR or LF of such a block ends a cell, without a branch per cell.
// A CR with an LF after it ends its line once. A line end opens the next row (its place is
// written through a pointer that is the row arrays' only while the stop is a line end). The
// run stops at the first block it may not take: one holding a quote, one too near the part's
// end (the bytes looked at reach 65 past its start, and a row it opens starts before the
// end), or once `rowLimit` rows are reached. The rest of the row it stopped in is the caller's.
template <class End>
[[gnu::always_inline]] inline PlainRun plainBlocks(const char *p, char delimiter, size_t n, size_t r, size_t &rows,
                                                   size_t &cells, size_t &maxFields, size_t rowLimit,
                                                   uint32_t *rowBytes, uint32_t *rowFirst, End *ends)
{
    PlainRun out{r, r, false};
#if defined(__SSE2__)
    size_t field = r, rowStart = r, curFirst = rowFirst[rows - 1];
    size_t nRows = rows, nCells = cells, widest = maxFields;
    uint32_t sink[2];
    uint64_t carry = 0;  // the last block ended with a CR
    // The blocks' masks come a few at a time, more each time while no quote stops the run.
    const BlockMasker masker = blockMasker();
    constexpr size_t kMostMasks = 32;
    BlockMasks masks[kMostMasks];
    size_t masked = 0, taken = 0, batch = 2;
    for (size_t base = r; base + 66 <= n && nRows < rowLimit; base += 64) {
        if (taken == masked) {
            masked = std::min(batch, (n - 66 - base) / 64 + 1);
            masker(p + base, delimiter, masked, masks);
            taken = 0;
            batch = std::min(2 * batch, kMostMasks);
        }
        const BlockMasks &block = masks[taken++];
        // A field that starts past the block is the next block's to look at.
        if (block.quote != 0)
            break;
        const uint64_t cr = block.cr;
        const uint64_t lineEnds = cr | (block.lf & ~((cr << 1) | carry));
        const uint64_t crlf = cr & block.nextLf;
        carry = cr >> 63;
        uint64_t m = block.delimiter | lineEnds;
        while (m) {
            const unsigned bit = unsigned(std::countr_zero(m));
            m &= m - 1;
            const size_t pos = base + bit;
            const bool lineEnd = (lineEnds >> bit) & 1;
            ends[nCells++] = End(pos - rowStart);
            const size_t next = pos + 1 + ((crlf >> bit) & 1);
            widest = std::max(widest, lineEnd ? nCells - curFirst : 0);
            *(lineEnd ? rowBytes + nRows : sink) = uint32_t(next);
            *(lineEnd ? rowFirst + nRows : sink + 1) = uint32_t(nCells);
            nRows += lineEnd;
            rowStart = lineEnd ? next : rowStart;
            curFirst = lineEnd ? nCells : curFirst;
            field = next;
        }
        out.blocks = true;
    }
    rows = nRows;
    cells = nCells;
    maxFields = widest;
    out.field = field;
    out.rowStart = rowStart;
#else
    (void)p, (void)delimiter, (void)n, (void)rows, (void)cells, (void)maxFields, (void)rowLimit, (void)rowBytes,
        (void)rowFirst, (void)ends;
#endif
    return out;
}

// Splits the lines of a part from state.r on until the part ends or `rowLimit` rows are done
// (a run of plain blocks may go a line or sixty past it).
template <class End>
[[gnu::always_inline]] inline void splitRows(char *p, char delimiter, size_t n, StopFinder &stop, SplitState &state,
                                             size_t rowLimit, uint32_t *rowBytes, uint32_t *rowFirst, End *ends)
{
    size_t r = state.r, rows = state.rows, cells = state.cells, maxFields = state.maxFields;
    // Rows left before plain blocks are tried again, after a try that took none (quoted text).
    size_t plainPause = 0;
    while (r < n && rows < rowLimit) {
        size_t rowStart = r;
        rowBytes[rows] = uint32_t(rowStart);
        rowFirst[rows] = uint32_t(cells);
        ++rows;
        if (plainPause == 0) {
            const PlainRun run = plainBlocks(p, delimiter, n, r, rows, cells, maxFields, rowLimit, rowBytes, rowFirst, ends);
            r = run.field;
            rowStart = run.rowStart;
            plainPause = run.blocks ? 0 : 16;
        } else {
            --plainPause;
        }
        size_t w = r;  // behind r only after a quoted field
        size_t fields = cells - rowFirst[rows - 1];  // the cells the plain blocks closed in this row
        for (;;) {
            ++fields;
            if (r < n && p[r] == '"') {
                ++r;
                // A quote that the line does not close: its cell would swallow the delimiters.
                if (state.unclosed == SIZE_MAX && !closesOnLine(p, r, n))
                    state.unclosed = rowStart;
                while (r < n) {
                    const char c = p[r];
                    if (c == '"') {
                        if (r + 1 < n && p[r + 1] == '"') {
                            p[w++] = '"';
                            r += 2;
                            continue;
                        }
                        ++r;
                        break;
                    }
                    if (c == '\r' || c == '\n')
                        break;
                    p[w++] = c;
                    ++r;
                }
            }
            // Unquoted text, or whatever follows a closing quote.
            if (w == r) {
                r = w = stop.next(p, r, n);
            } else {
                while (r < n && !stop.isStop(p[r]))
                    p[w++] = p[r++];
            }
            ends[cells++] = End(w - rowStart);
            if (r < n && p[r] == delimiter) {
                if (w != r)
                    p[w] = delimiter;
                ++w;
                ++r;
                continue;
            }
            break;
        }
        if (r < n) {
            if (p[r] == '\r' && r + 1 < n && p[r + 1] == '\n')
                ++r;
            ++r;
        }
        maxFields = std::max(maxFields, fields);
    }
    state = SplitState{r, rows, cells, maxFields, state.unclosed};
}

template <class End>
void splitPart(char *p, char delimiter, Part &part, uint32_t *rowBytes, uint32_t *rowFirst, End *ends, RowTap *tap,
               int partIndex)
{
    StopFinder stop(delimiter);
    SplitState state;
    state.r = part.from;
    if (!tap) {
        splitRows(p, delimiter, part.to, stop, state, std::numeric_limits<size_t>::max(), rowBytes, rowFirst, ends);
    } else {
        // The tap's lines, handed over a batch at a time while their text is still in the cache.
        while (state.r < part.to) {
            const size_t from = state.rows;
            splitRows(p, delimiter, part.to, stop, state, from + kTapBatch, rowBytes, rowFirst, ends);
            tapRows(p, rowBytes, rowFirst, ends, from, state.rows, state.cells, tap, partIndex, part.firstRow);
        }
    }
    part.rows = state.rows;
    part.cells = state.cells;
    part.maxFields = state.maxFields;
    part.unclosed = state.unclosed;
}

// The stretches for `parts` threads: whole lines, cut after a line feed.
std::vector<Part> cutParts(std::string_view data, size_t start, int parts)
{
    std::vector<Part> out;
    size_t from = start;
    for (int k = 1; k <= parts && from < data.size(); ++k) {
        size_t to = data.size();
        if (k < parts) {
            const size_t at = std::max(from, start + (data.size() - start) * size_t(k) / size_t(parts));
            const size_t lf = data.find('\n', at);
            to = lf == std::string_view::npos ? data.size() : lf + 1;
        }
        out.push_back(Part{from, to});
        from = to;
    }
    return out;
}

// An empty array sized to `n` entries, a big one on large pages (fewer page faults as it fills).
template <class T>
void sizeOnLargePages(std::vector<T> &array, size_t n)
{
    array.reserve(n);
    PlatformFile::adviseLargePages(array.data(), array.capacity() * sizeof(T));
    array.resize(n);
}

// Files this big are split by several threads; below it a thread costs more than it saves.
constexpr size_t kParallelBytes = size_t(1) << 20;

template <class End>
std::vector<End> &endsOf(CompactCells &c)
{
    if constexpr (sizeof(End) == 1)
        return c.ends8;
    else if constexpr (sizeof(End) == 2)
        return c.ends16;
    else
        return c.ends32;
}

// Splits the parts (each into its own places in the arrays, by its bounds), then closes the
// gaps: each part's entries move down behind the part before it.
template <class End>
size_t splitParts(std::string &data, char delimiter, std::vector<Part> &parts, CompactCells &c, WorkerPool &pool,
                  RowTap *tap)
{
    std::vector<End> &ends = endsOf<End>(c);
    pool.run(int(parts.size()), [&](int k) {
        Part &part = parts[size_t(k)];
        splitPart<End>(data.data(), delimiter, part, c.rowBytes.data() + part.firstRow,
                       c.rowStarts.data() + part.firstRow, ends.data() + part.firstCell, tap, k);
    });
    size_t rows = 0, cells = 0, maxFields = 0;
    for (Part &part : parts) {
        std::memmove(c.rowBytes.data() + rows, c.rowBytes.data() + part.firstRow, part.rows * sizeof(uint32_t));
        std::memmove(c.rowStarts.data() + rows, c.rowStarts.data() + part.firstRow, part.rows * sizeof(uint32_t));
        std::memmove(ends.data() + cells, ends.data() + part.firstCell, part.cells * sizeof(End));
        if (tap)
            tap->move(part.firstRow, rows, part.rows);
        for (size_t r = rows; r < rows + part.rows; ++r)
            c.rowStarts[r] += uint32_t(cells);
        rows += part.rows;
        cells += part.cells;
        maxFields = std::max(maxFields, part.maxFields);
    }
    c.rowBytes.resize(rows);
    c.rowStarts.resize(rows);
    c.rowStarts.push_back(uint32_t(cells));
    ends.resize(cells);
    c.separator = 1;
    if (tap)
        tap->end(rows);
    return maxFields;
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    const auto *s = reinterpret_cast<const uint8_t *>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Plain ASCII 64 bytes at a time: no byte has its top bit set.
        if (i + 64 <= n) {
            const auto *q = reinterpret_cast<const __m128i *>(s + i);
            const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(q), _mm_loadu_si128(q + 1)),
                                             _mm_or_si128(_mm_loadu_si128(q + 2), _mm_loadu_si128(q + 3)));
            if (_mm_movemask_epi8(any) == 0) {
                i += 64;
                continue;
            }
        }
#endif
        // Plain ASCII eight bytes at a time.
        if (i + 8 <= n) {
            uint64_t chunk;
            std::memcpy(&chunk, s + i, 8);
            if ((chunk & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        uint8_t lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c == 0xE0) { len = 3; lo = 0xA0; }
        else if (c >= 0xE1 && c <= 0xEC) len = 3;
        else if (c == 0xED) { len = 3; hi = 0x9F; }  // no surrogates
        else if (c >= 0xEE && c <= 0xEF) len = 3;
        else if (c == 0xF0) { len = 4; lo = 0x90; }
        else if (c >= 0xF1 && c <= 0xF3) len = 4;
        else if (c == 0xF4) { len = 4; hi = 0x8F; }
        else return false;
        if (i + size_t(len) > n)
            return false;
        if (s[i + 1] < lo || s[i + 1] > hi)
            return false;
        for (int k = 2; k < len; ++k)
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
        i += size_t(len);
    }
    return true;
}

bool isPlainAscii(std::string_view bytes)
{
    const auto *s = reinterpret_cast<const uint8_t *>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
#if defined(__SSE2__)
    // A byte below 1 as a signed byte is NUL or has its top bit set.
    const __m128i one = _mm_set1_epi8(1);
    while (i + 64 <= n) {
        __m128i bad = _mm_setzero_si128();
        const size_t stretch = std::min(n, i + 4096) & ~size_t(63);
        for (; i < stretch; i += 64) {
            const auto *q = reinterpret_cast<const __m128i *>(s + i);
            bad = _mm_or_si128(bad, _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(_mm_loadu_si128(q), one),
                                                              _mm_cmplt_epi8(_mm_loadu_si128(q + 1), one)),
                                                 _mm_or_si128(_mm_cmplt_epi8(_mm_loadu_si128(q + 2), one),
                                                              _mm_cmplt_epi8(_mm_loadu_si128(q + 3), one))));
        }
        if (_mm_movemask_epi8(bad) != 0)
            return false;
    }
#endif
    for (; i < n; ++i)
        if (s[i] == 0 || s[i] >= 0x80)
            return false;
    return true;
}

namespace {

void appendUtf8(std::string &out, char32_t u)
{
    if (u < 0x80) {
        out.push_back(char(u));
    } else if (u < 0x800) {
        out.push_back(char(0xC0 | (u >> 6)));
        out.push_back(char(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
        out.push_back(char(0xE0 | (u >> 12)));
        out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(char(0x80 | (u & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (u >> 18)));
        out.push_back(char(0x80 | ((u >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(char(0x80 | (u & 0x3F)));
    }
}

} // namespace

std::string windows1252ToUtf8(std::string_view bytes)
{
    // 0x80..0x9F; the five unassigned bytes keep their own code point, as Windows does.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    size_t extra = 0;
    for (const char c : bytes)
        extra += uint8_t(c) >= 0x80 ? 2 : 0;
    std::string out;
    out.reserve(bytes.size() + extra);
    for (const char ch : bytes) {
        const uint8_t c = uint8_t(ch);
        if (c < 0x80) {
            out.push_back(ch);
            continue;
        }
        appendUtf8(out, c < 0xA0 ? high[c - 0x80] : char32_t(c));
    }
    return out;
}

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    const auto unit = [&](size_t i) {
        const uint8_t a = uint8_t(bytes[i]), b = uint8_t(bytes[i + 1]);
        return char16_t(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::string out;
    out.reserve(bytes.size() / 2 + bytes.size() / 4);
    const size_t n = bytes.size() / 2 * 2;
    for (size_t i = 0; i < n; i += 2) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 2 < n) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A lone surrogate is no character: the replacement character stands in for it.
        appendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t(0xFFFD) : char32_t(u));
    }
    if (bytes.size() % 2)
        appendUtf8(out, 0xFFFD);  // a last half unit
    return out;
}

void refuseBinary(std::string_view data, const std::string &path)
{
    const std::string_view mark = data.substr(0, 2);
    if (mark != "\xFF\xFE" && mark != "\xFE\xFF" && data.find('\0') != std::string_view::npos)
        throw NotText(path);
}

size_t decodeText(std::string &data)
{
    const std::string_view view(data);
    if (view.substr(0, 2) == "\xFF\xFE" || view.substr(0, 2) == "\xFE\xFF") {
        data = utf16ToUtf8(view.substr(2), view[0] == '\xFE');
        return 0;
    }
    const size_t start = view.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    if (isValidUtf8(view.substr(start)))
        return start;
    data = windows1252ToUtf8(view.substr(start));
    return 0;
}

namespace {
bool loadBytes(DataGrid &grid, std::string data, char delimiter, bool firstLineToHeader);
bool loadDecoded(DataGrid &grid, std::string &data, size_t start, char delimiter, bool firstLineToHeader, RowTap *tap,
                 size_t *unclosedRow = nullptr, bool *plain = nullptr, const ByteTally *tally = nullptr);
}

bool loadDelimitedText(DataGrid &grid, const std::string &path, char delimiter, bool firstLineToHeader)
{
    // Drop the old cells first: the file and the old grid are never held together.
    grid.clear();
    std::string data;
    if (!readSourceBytes(path, data))
        return false;
    return loadBytes(grid, std::move(data), delimiter, firstLineToHeader);
}

bool loadDelimitedBytes(DataGrid &grid, std::string data, char delimiter, bool firstLineToHeader)
{
    grid.clear();
    return loadBytes(grid, std::move(data), delimiter, firstLineToHeader);
}

namespace {

bool loadBytes(DataGrid &grid, std::string data, char delimiter, bool firstLineToHeader)
{
    const size_t start = decodeText(data);
    return loadDecoded(grid, data, start, delimiter, firstLineToHeader, nullptr);
}

} // namespace

bool readSourceBytes(const std::string &path, std::string &data, const std::string &sheet, WorkbookSheet *chosen,
                     bool *unchecked, ByteTally *tally)
{
    if (unchecked)
        *unchecked = false;
    if (!readWholeFile(path, data, tally))
        return false;
    // A workbook becomes the comma-separated text of a sheet; from here on it is a CSV file.
    const std::string name = std::filesystem::path(std::u8string(path.begin(), path.end())).filename().string();
    if (WorkbookLoad::isWorkbook(name, data)) {
        data = WorkbookLoad::toCsv(data, name, kMaxDelimitedBytes, sheet, chosen);
        if (tally)
            *tally = ByteTally();  // it counted the workbook's bytes, not the sheet's
    } else if (unchecked) {
        *unchecked = true;
    } else {
        refuseBinary(data, path);
    }
    return true;
}

bool loadDecodedText(DataGrid &grid, std::string data, size_t start, char delimiter, bool firstLineToHeader, RowTap *tap,
                     size_t *unclosedRow)
{
    grid.clear();
    return loadDecoded(grid, data, start, delimiter, firstLineToHeader, tap, unclosedRow);
}

std::optional<bool> loadPlainText(DataGrid &grid, std::string &data, size_t start, char delimiter,
                                  bool firstLineToHeader, RowTap *tap, size_t *unclosedRow, const ByteTally *tally)
{
    grid.clear();
    bool plain = isPlainAscii(std::string_view(data).substr(0, start));
    const bool loaded =
        plain && loadDecoded(grid, data, start, delimiter, firstLineToHeader, tap, unclosedRow, &plain, tally);
    if (!plain)
        return std::nullopt;
    return loaded;
}

namespace {

bool loadDecoded(DataGrid &grid, std::string &data, size_t start, char delimiter, bool firstLineToHeader, RowTap *tap,
                 size_t *unclosedRow, bool *plain, const ByteTally *tally)
{
    if (data.size() >= std::numeric_limits<uint32_t>::max()) {
        if (plain)
            *plain = false;  // not looked at: the caller's checks say what it is
        return false;
    }

    const int threads = data.size() - start < kParallelBytes
                            ? 1
                            : int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    WorkerPool pool(threads);
    std::vector<Part> parts = cutParts(data, start, threads);
    if (parts.empty())
        return true;  // an empty file gives an empty grid
    std::vector<TextBounds> bounds(parts.size());
    // The tally of the read, when it counted these bytes, gives the bounds; else a pass of
    // their own.
    bool tallied = tally && tally->counted(data.size());
    for (size_t k = 0; tallied && k < parts.size(); ++k) {
        const std::optional<TextBounds> b = tally->bounds(parts[k].from, parts[k].to, delimiter);
        tallied = b.has_value();
        if (b)
            bounds[k] = *b;
    }
    if (!tallied)
        pool.run(int(parts.size()), [&](int k) {
            const Part &part = parts[size_t(k)];
            // The part's own tally, its bytes counted from its first.
            ByteTally own(delimiter);
            own.ended(data.data() + part.from, part.to - part.from);
            bounds[size_t(k)] = *own.bounds(0, part.to - part.from, delimiter);
        });
    if (plain) {
        *plain = std::all_of(bounds.begin(), bounds.end(), [](const TextBounds &b) { return b.plain; });
        if (!*plain)
            return false;  // nothing split: the bytes are as they came
    }
    size_t rowBound = 0, cellBound = 0, longest = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        parts[k].firstRow = rowBound;
        parts[k].firstCell = cellBound;
        rowBound += bounds[k].lines;
        cellBound += bounds[k].fields;
        longest = std::max(longest, bounds[k].longest);
    }
    if (tap)
        tap->begin(int(parts.size()), rowBound);
    CompactCells c;
    c.endBytes = CompactCells::widthFor(longest);
    sizeOnLargePages(c.rowBytes, rowBound);
    sizeOnLargePages(c.rowStarts, rowBound);
    size_t maxFields = 0;
    if (c.endBytes == 1) {
        sizeOnLargePages(c.ends8, cellBound);
        maxFields = splitParts<uint8_t>(data, delimiter, parts, c, pool, tap);
    } else if (c.endBytes == 2) {
        sizeOnLargePages(c.ends16, cellBound);
        maxFields = splitParts<uint16_t>(data, delimiter, parts, c, pool, tap);
    } else {
        sizeOnLargePages(c.ends32, cellBound);
        maxFields = splitParts<uint32_t>(data, delimiter, parts, c, pool, tap);
    }
    if (unclosedRow)
        for (const Part &part : parts)
            if (part.unclosed != SIZE_MAX && *unclosedRow == 0) {
                // The row as the file numbers its lines (the rows above kept their line ends).
                *unclosedRow = size_t(std::count(data.begin(), data.begin() + std::ptrdiff_t(part.unclosed), '\n')) + 1;
            }
    const size_t rows = c.rowBytes.size();
    if (rows == 0)
        return true;
    if (rows > size_t(std::numeric_limits<int>::max()) || maxFields > size_t(std::numeric_limits<int>::max()))
        return false;  // rows and columns are counted in int
    c.buffer = std::move(data);
    // Rows keep the cells their lines had: a short row is not padded to the widest.
    grid.assignCompact(std::move(c), int(maxFields), firstLineToHeader ? 0 : 1, true);
    return true;
}

} // namespace

} // namespace vez
