#include "engine/columnreadings.h"

#include "engine/formula.h"
#include "engine/parallel.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>

namespace vez {

namespace {

constexpr size_t kMaxCodes = 65535;
// A long column (kByteRows rows or more) whose first rows (kLookRows of each part) hold at most
// kByteValues values keeps its codes in bytes: a logger's column of one decimal meets most of
// its values early, and half a byte's room leaves the rest theirs. A short one is not worth
// the look.
constexpr int kByteRows = 1 << 16;
constexpr int kLookRows = 2048;
constexpr size_t kByteValues = 128;

// An open-addressing table from a 64-bit key (plus a length byte) to a 32-bit value: the
// lookups of the conversion loop, without a heap node per entry.
class KeyTable {
public:
    // Room for `expected` entries from the start (within bounds), so a table filled with a few
    // hundred texts is not grown and re-placed on the way there; 0 makes no room until the first
    // entry.
    explicit KeyTable(size_t expected = 128) : m_slots(expected == 0 ? 0 : slotsFor(expected)) {}
    // The value stored for the key, or nullptr.
    const uint32_t *find(uint64_t key, uint8_t len) const
    {
        if (m_slots.empty())
            return nullptr;
        for (size_t i = slot(key, len);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot &s = m_slots[i];
            if (!s.used)
                return nullptr;
            if (s.key == key && s.len == len)
                return &s.value;
        }
    }
    void insert(uint64_t key, uint8_t len, uint32_t value)
    {
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        place(key, len, value);
        ++m_count;
    }

private:
    static size_t slotsFor(size_t expected)
    {
        return std::bit_ceil(2 * std::clamp<size_t>(expected, 8, 1024));
    }
    struct Slot {
        uint64_t key = 0;
        uint32_t value = 0;
        uint8_t len = 0;
        bool used = false;
    };
    size_t slot(uint64_t key, uint8_t len) const
    {
        const uint64_t h = (key ^ (uint64_t(len) << 56)) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> 40) & (m_slots.size() - 1);
    }
    void place(uint64_t key, uint8_t len, uint32_t value)
    {
        size_t i = slot(key, len);
        while (m_slots[i].used)
            i = (i + 1) & (m_slots.size() - 1);
        m_slots[i] = Slot{key, value, len, true};
    }
    void grow()
    {
        std::vector<Slot> old(std::max<size_t>(m_slots.size() * 2, slotsFor(0)));
        old.swap(m_slots);
        for (const Slot &s : old)
            if (s.used)
                place(s.key, s.len, s.value);
    }
    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

// Cell texts of up to eight bytes are looked up by their bytes; longer ones are converted and
// looked up by their value.
constexpr size_t kShortText = 8;
// The text's bytes in order from the lowest (at most eight). On a little-endian machine two
// overlapping loads give them: the bytes both loads hold land on the same places.
inline uint64_t textKey(std::string_view t)
{
    const char *p = t.data();
    const size_t n = t.size();
    if constexpr (std::endian::native == std::endian::little) {
        if (n >= 4) {
            uint32_t lo, hi;
            std::memcpy(&lo, p, 4);
            std::memcpy(&hi, p + n - 4, 4);
            return uint64_t(lo) | uint64_t(hi) << (8 * (n - 4));
        }
        if (n >= 2) {
            uint16_t lo, hi;
            std::memcpy(&lo, p, 2);
            std::memcpy(&hi, p + n - 2, 2);
            return uint64_t(lo) | uint64_t(hi) << (8 * (n - 2));
        }
        return n == 1 ? uint8_t(p[0]) : 0;
    }
    uint64_t k = 0;
    for (size_t i = 0; i < n; ++i)
        k |= uint64_t(uint8_t(p[i])) << (8 * i);
    return k;
}
inline uint64_t valueKey(double v) { return std::bit_cast<uint64_t>(v); }
constexpr uint8_t kValueKey = 0xFF;

// Codes of short plain decimal texts (an optional '-', digits, at most one decimal separator)
// by the texts' digits, one small table per shape of text (length, sign, where the separator
// stands): the common cell of a logger's column costs one load from a table that stays in the
// first-level cache, where a hash table of every text would not. Its shape and digits tell the
// text exactly (leading zeros included), so the table holds what the text read as the first
// time, and nothing else.
class DecimalCodes {
public:
    static constexpr size_t kLongest = 7;  // '-', five digits and a separator
    // `decimal`: the locale's separator, or 0 for a locale whose separator is no single byte
    // (then only texts without one are taken). `room`: how many entries the tables may hold in
    // all (the part's rows: they take no more room than the part's codes).
    DecimalCodes(char decimal, size_t room)
        : m_decimal(decimal != '-' && (decimal < '0' || decimal > '9') ? decimal : '\0'), m_room(room)
    {
    }

    // What quickFind knows of the column's first shape: which bytes must be digits (their top
    // bits), which hold the sign and the separator, and how the digits before and after the
    // separator move to the top bytes.
    struct Quick {
        size_t length = ~size_t(0);  // none yet
        uint64_t digits = 0, fixed = 0, fixedMask = 0;
        uint64_t intMove = 0, fracMove = 0;  // powers of two: shifts left (a multiplication is quicker)
        uint64_t intBytes = 0, fracBytes = 0;
        const uint16_t *table = nullptr;
    };
    const Quick &quick() const { return m_quick; }
    // The code kept for a text of the column's first shape, read from its bytes at once
    // without a branch on each; 0 for a text of another shape, or not kept yet.
    static uint16_t quickFind(const Quick &q, std::string_view t)
    {
        if (t.size() != q.length)
            return 0;
        const uint64_t bytes = textKey(t);
        const uint64_t d = bytes ^ (kOnes * '0');  // a digit's byte: its value
        const uint64_t notDigit = (((d & kLows) + kOnes * 0x76) | d) & q.digits;
        if ((notDigit | ((bytes ^ q.fixed) & q.fixedMask)) != 0)
            return 0;
        // The digits in the top bytes, leading zeros below them, then joined: pairs, fours,
        // eights.
        uint64_t v = ((d * q.intMove) & q.intBytes) | ((d * q.fracMove) & q.fracBytes);
        v = (v * 2561) >> 8 & 0x00FF00FF00FF00FF;
        v = (v * 6553601) >> 16 & 0x0000FFFF0000FFFF;
        v = (v * 42949672960001) >> 32;
        return q.table[v];
    }

    // Where the text's code is kept: its shape and its digits' value; false for a text of
    // another form.
    struct Place {
        uint8_t shape;  // sign * 64 + length * 8 + separator position (the length: none)
        uint8_t digits;
        uint32_t index;
    };
    bool place(std::string_view t, Place &at) const
    {
        const size_t n = t.size();
        if (n - 1 >= kLongest)  // empty, or too long
            return false;
        const char *p = t.data();
        const size_t neg = p[0] == '-';
        size_t sep = n;  // none
        uint32_t v = 0;
        for (size_t i = neg; i < n; ++i) {
            const unsigned d = unsigned(uint8_t(p[i])) - '0';
            if (d < 10)
                v = v * 10 + d;
            else if (p[i] == m_decimal && m_decimal != 0 && sep == n)
                sep = i;
            else
                return false;
        }
        const size_t digits = n - neg - (sep != n);
        if (digits - 1 >= kDigits)
            return false;
        at.shape = uint8_t(neg * 64 + n * 8 + sep);
        at.digits = uint8_t(digits);
        at.index = v;
        return true;
    }
    // The code kept for the text at `at`, 0 when none is.
    uint16_t find(Place at) const
    {
        const uint8_t table = m_tableOf[at.shape];
        return table ? m_tables[table - 1].get()[at.index] : 0;
    }
    // Keeps the code of the text at `at`, while the column has room for its shape.
    void keep(Place at, uint16_t code)
    {
        uint8_t &table = m_tableOf[at.shape];
        if (!table) {
            size_t entries = 1;
            for (uint8_t i = 0; i < at.digits; ++i)
                entries *= 10;
            if (m_count == kShapes || entries > m_room)
                return;
            m_room -= entries;
            // Zeroed pages cost nothing until touched: a table of five digits is only as large
            // as the values the column holds.
            m_tables[m_count].reset(static_cast<uint16_t *>(std::calloc(entries, sizeof(uint16_t))));
            if (!m_tables[m_count])
                return;
            table = ++m_count;
            if (table == 1)
                makeQuick(at, m_tables[0].get());
        }
        m_tables[table - 1].get()[at.index] = code;
    }

private:
    static constexpr size_t kDigits = 5;
    static constexpr size_t kShapes = 8;  // a column written in more shapes keeps the rest in the hash table
    static constexpr uint64_t kOnes = 0x0101010101010101ull, kLows = kOnes * 0x7F, kHighs = kOnes * 0x80;
    struct Free {
        void operator()(uint16_t *p) const { std::free(p); }
    };
    void makeQuick(Place at, const uint16_t *table)
    {
        const size_t n = (at.shape / 8) % 8, sep = at.shape % 8, neg = at.shape / 64;
        auto byte = [](size_t i) { return uint64_t(0xFF) << (8 * i); };
        Quick q;
        q.length = n;
        if (neg) {
            q.fixed |= uint64_t('-');
            q.fixedMask |= byte(0);
        }
        if (sep != n) {
            q.fixed |= uint64_t(uint8_t(m_decimal)) << (8 * sep);
            q.fixedMask |= byte(sep);
        }
        // Digit i of `digits` goes to byte 8 - digits + i.
        const size_t top = 8 - at.digits;
        for (size_t i = neg, k = 0; i < n; ++i) {
            if (i == sep)
                continue;
            q.digits |= byte(i) & kHighs;
            (i < sep ? q.intBytes : q.fracBytes) |= byte(top + k++);
        }
        q.intMove = uint64_t(1) << (8 * (top - neg));
        q.fracMove = uint64_t(1) << (8 * (top - neg - 1));  // past the separator, one byte less
        q.table = table;
        m_quick = q;
    }
    char m_decimal;
    size_t m_room;
    uint8_t m_count = 0;
    Quick m_quick;
    uint8_t m_tableOf[128] = {};  // by shape: its table's number (1 ..), 0 for none yet
    std::unique_ptr<uint16_t, Free> m_tables[kShapes];
};

// What a looked-up text gives: its kind in the top byte, its code below.
constexpr uint32_t packed(CellReading kind, uint32_t code) { return uint32_t(kind) << 24 | code; }
constexpr CellReading kindOf(uint32_t p) { return CellReading(p >> 24); }
constexpr uint32_t codeOf(uint32_t p) { return p & 0xFFFFFF; }

// Past this many texts the memo takes no more (a column of ever new texts must not grow it).
constexpr size_t kMemoTexts = 1 << 16;

} // namespace

// What cell texts read as, for the rules they were read under: a short text's kind and the
// number of its value. Each distinct value has one number (1 ..) however it was written, and a
// column converted with the memo takes the numbers as its codes, so a text met in an earlier
// file costs one lookup and nothing more. Numbers fit a code: past them the memo takes no new
// values, and a column that meets one more goes plain.
struct ReadingMemo::Impl {
    TempUnit unit = TempUnit::Celsius;
    NumberLocale locale;
    bool used = false;
    KeyTable texts{1024};        // short text -> packed kind and value number (0: no value)
    size_t textCount = 0;
    KeyTable numbers{1024};      // value bits -> value number
    std::vector<double> values;  // by value number - 1

    // Columns firstCol .. firstCol + count - 1 read under the memo's rules: one unit, the same
    // separators.
    bool fits(const SeriesContext &ctx, int firstCol, int count)
    {
        const TempUnit first = ctx.unitOf(firstCol);
        for (int c = firstCol + 1; c < firstCol + count; ++c)
            if (ctx.unitOf(c) != first)
                return false;
        if (!used) {
            used = true;
            unit = first;
            locale = ctx.locale;
            return true;
        }
        return unit == first && locale.decimal == ctx.locale.decimal && locale.group == ctx.locale.group;
    }
    // The value's number, added when there is room; 0 when there is none.
    uint32_t numberOf(double v)
    {
        if (const uint32_t *n = numbers.find(valueKey(v), kValueKey))
            return *n;
        if (values.size() >= kMaxCodes)
            return 0;
        values.push_back(v);
        numbers.insert(valueKey(v), kValueKey, uint32_t(values.size()));
        return uint32_t(values.size());
    }
    void remember(uint64_t key, uint8_t len, uint32_t p)
    {
        if (textCount < kMemoTexts) {
            texts.insert(key, len, p);
            ++textCount;
        }
    }
    // The terms of every value number for the energies `eors` (row 0, no reading, all 0), each
    // worked out once while the energies stay the same: a summary of many files computes with
    // the same ones throughout.
    const double *termTable(const std::vector<double> &eors)
    {
        const size_t e = eors.size();
        if (eors != termEors) {
            termEors = eors;
            terms.assign(e, 0.0);
        }
        for (size_t n = terms.size() / std::max<size_t>(e, 1); n <= values.size(); ++n)
            for (size_t i = 0; i < e; ++i)
                terms.push_back(arrheniusTerm(eors[i], values[n - 1]));
        return terms.data();
    }
    std::vector<double> termEors, terms;  // terms[n * energies + e]
};

ReadingMemo::ReadingMemo() : d(new Impl) {}
ReadingMemo::~ReadingMemo() { delete d; }

namespace {

// One thread's share of one column: codes of its own (1 ..) for the values it met, or with a
// memo the memo's value numbers.
struct PartColumn {
    PartColumn(TempUnit unit, size_t rows, ReadingMemo::Impl *memo, char decimal)
        : texts(memo ? 0 : rows), values(memo ? 0 : rows), memo(memo), unit(unit)
    {
        if (!memo && rows >= kQuickRows)
            decimals = std::make_unique<DecimalCodes>(decimal, rows);
    }
    // A part of fewer rows than this reads every text through the hash table: its tables by
    // digits would cost more to make than they save.
    static constexpr size_t kQuickRows = 1 << 14;
    KeyTable texts;   // short text -> packed kind and code (without a memo)
    KeyTable values;  // value bits -> code (without a memo)
    // Plain decimal texts -> code (without a memo, in a long part; else null).
    std::unique_ptr<DecimalCodes> decimals;
    ReadingMemo::Impl *memo;
    TempUnit unit;    // the column's
    std::vector<double> distinct;
    std::vector<int> fails, pairs;
    bool overflow = false;  // more values than a code tells: the column goes plain

    // Where the codes of the part's rows go: the column's 16-bit codes, or its bytes, the high
    // byte of a code that does not fit one kept in `high` (from row `firstRow`, made when the
    // first such code comes).
    uint16_t *wide = nullptr;
    uint8_t *narrow = nullptr;
    std::vector<uint8_t> high;
    size_t firstRow = 0, rows = 0;
    size_t end = 0;  // the column's rows are 0 .. end - 1
    void put(size_t r, uint32_t code)
    {
        if (wide) {
            wide[r] = uint16_t(code);
            return;
        }
        narrow[r] = uint8_t(code);
        if (code > 0xFF) {
            if (high.empty())
                high.assign(rows, 0);
            high[r - firstRow] = uint8_t(code >> 8);
        }
    }
    // The code put at row r.
    uint32_t codeAt(size_t r) const
    {
        if (wide)
            return wide[r];
        return narrow[r] | (high.empty() ? 0u : uint32_t(high[r - firstRow]) << 8);
    }

    uint32_t codeOfValue(double v)
    {
        if (memo) {
            const uint32_t n = memo->numberOf(v);
            overflow = overflow || n == 0;
            return n;
        }
        if (const uint32_t *c = values.find(valueKey(v), kValueKey))
            return *c;
        if (distinct.size() >= kMaxCodes) {
            overflow = true;
            return 0;
        }
        distinct.push_back(v);
        values.insert(valueKey(v), kValueKey, uint32_t(distinct.size()));
        return uint32_t(distinct.size());
    }
    static bool hasValue(CellReading kind) { return kind == CellReading::Number || kind == CellReading::Pair; }
    // The kind and code of a cell text: one lookup for a text met before (a plain decimal text
    // of a long part by its digits, any other short text by its bytes).
    [[gnu::always_inline]] uint32_t reading(std::string_view text, const SeriesContext &ctx)
    {
        return decimals ? decimalReading(text, ctx) : textReading(text, ctx);
    }
    [[gnu::noinline]] uint32_t decimalReading(std::string_view text, const SeriesContext &ctx)
    {
        DecimalCodes::Place at{};
        if (!decimals->place(text, at))
            return textReading(text, ctx);
        if (const uint16_t code = decimals->find(at))
            return packed(CellReading::Number, code);
        const uint32_t p = textReading(text, ctx);
        if (kindOf(p) == CellReading::Number && !overflow)
            decimals->keep(at, uint16_t(codeOf(p)));
        return p;
    }
    [[gnu::always_inline]] uint32_t textReading(std::string_view text, const SeriesContext &ctx)
    {
        const bool isShort = text.size() <= kShortText;
        uint64_t key = 0;
        if (isShort) {
            key = textKey(text);
            const uint32_t *known = memo ? memo->texts.find(key, uint8_t(text.size()))
                                         : texts.find(key, uint8_t(text.size()));
            if (known)
                return *known;
        }
        double v = 0;
        const CellReading kind = columnCellReading(text, ctx, unit, v);
        const uint32_t p = packed(kind, hasValue(kind) ? codeOfValue(v) : 0);
        if (isShort && !overflow) {
            if (memo)
                memo->remember(key, uint8_t(text.size()), p);
            else
                texts.insert(key, uint8_t(text.size()), p);
        }
        return p;
    }
};

// Row r's cell of a part's column: its code put, or the row listed as a failure. `Look` only
// looks the text up.
template <bool Look>
[[gnu::always_inline]] inline void codeCell(const SeriesContext &ctx, PartColumn &part, int r, std::string_view text)
{
    if (text.empty() || part.overflow)
        return;
    const uint32_t p = part.reading(text, ctx);
    if constexpr (Look)
        return;
    switch (kindOf(p)) {
    case CellReading::Blank:
        break;
    case CellReading::NoNumber:
        part.fails.push_back(r);
        break;
    case CellReading::Pair:
        part.pairs.push_back(r);
        [[fallthrough]];
    case CellReading::Number:
        part.put(size_t(r), codeOf(p));
        break;
    }
}

// Rows first..last of the columns into their codes (already sized, zero), with this part's
// own codes. `Look` only looks the texts up: the part's codes are then numbered, and none is
// put (nor a failed row listed).
template <bool Look = false>
void codeRows(const SeriesContext &ctx, int firstCol, std::vector<ColumnReadings> &out, std::vector<PartColumn> &parts,
              int first, int last)
{
    const size_t count = out.size();
    if (!parts.empty() && parts.front().memo) {
        // A memo gives its value numbers in the order the values come: row by row.
        std::vector<std::string_view> texts(count);
        for (int r = first; r <= last; ++r) {
            ctx.grid.rowCells(r, firstCol, int(count), texts.data());
            // A loaded file's rows lie one after the other: the text a few rows on is asked for
            // now, while this row's cells are looked up.
            if (count != 0 && !texts[0].empty())
                __builtin_prefetch(texts[0].data() + 1024);
            for (size_t j = 0; j < count; ++j)
                if (size_t(r) < parts[j].end)  // past the column's last row: empty
                    codeCell<Look>(ctx, parts[j], r, texts[j]);
        }
        return;
    }
    // The rows are read a block at a time (the grid keeps them one after the other), then each
    // column's cells of the block in turn, with what its lookups need at hand.
    constexpr int block = 32;
    std::vector<std::string_view> texts(count * size_t(block));
    for (int r0 = first; r0 <= last; r0 += block) {
        const int rows = std::min(block, last - r0 + 1);
        ctx.grid.rowsCells(r0, rows, firstCol, int(count), texts.data());
        // A loaded file's rows lie one after the other: the text of the next block is asked for
        // now, while this one's cells are looked up.
        for (int i = 0; count != 0 && i < rows; ++i) {
            const std::string_view first = texts[size_t(i) * count];
            if (!first.empty())
                __builtin_prefetch(first.data() + 2048);
        }
        for (size_t j = 0; j < count; ++j) {
            PartColumn &part = parts[j];
            const int end = int(std::min<size_t>(part.end, size_t(r0 + rows)));  // past it the column is empty
            const std::string_view *cells = texts.data() + j;  // row r's: cells[(r - r0) * count]
            if (!part.decimals) {
                for (int r = r0; r < end; ++r)
                    codeCell<Look>(ctx, part, r, cells[size_t(r - r0) * count]);
                continue;
            }
            DecimalCodes::Quick quick = part.decimals->quick();
            uint16_t *const wide = part.wide;
            uint8_t *const narrow = part.narrow;
            for (int r = r0; r < end; ++r) {
                const std::string_view text = cells[size_t(r - r0) * count];
                // The common cell first: a plain decimal text of the column's usual shape met
                // before.
                if (const uint16_t code = DecimalCodes::quickFind(quick, text)) {
                    if constexpr (!Look) {
                        if (wide)
                            wide[r] = code;
                        else if (code <= 0xFF)
                            narrow[r] = uint8_t(code);
                        else
                            part.put(size_t(r), code);
                    }
                    continue;
                }
                codeCell<Look>(ctx, part, r, text);
                if (!quick.table)
                    quick = part.decimals->quick();  // the first text of its kind makes it
            }
        }
    }
}

// The codes of a column put in bytes by `parts` (rows firstRows[p] on), some with high bytes
// beside them, as 16-bit codes: each mapped by `maps[p]` when given.
void widenCodes(ColumnReadings &column, const std::vector<PartColumn *> &parts, const std::vector<int> &firstRows,
                const std::vector<std::vector<uint16_t>> &maps)
{
    std::vector<uint16_t> wide(column.code.size());
    for (size_t p = 0; p < parts.size(); ++p) {
        const size_t from = size_t(firstRows[p]);
        const size_t to = std::min(wide.size(), size_t(firstRows[p + 1]));
        const uint16_t *map = maps.empty() ? nullptr : maps[p].data();
        for (size_t r = from; r < to; ++r) {
            const uint32_t c = parts[p]->codeAt(r);
            wide[r] = map ? map[c] : uint16_t(c);
        }
        std::vector<uint8_t>().swap(parts[p]->high);
    }
    column.code = RowCodes(std::move(wide));
}

// The parts' codes made one column's: each distinct value once, in the order first met.
// False when the column holds more values than a code tells.
bool mergeParts(ColumnReadings &column, std::vector<PartColumn *> parts, const std::vector<int> &firstRows)
{
    const bool narrow = column.code.narrow();
    auto anyHigh = [&] {
        return std::any_of(parts.begin(), parts.end(), [](const PartColumn *p) { return !p->high.empty(); });
    };
    if (parts.size() == 1) {
        // One part's codes are already the column's, in the order first met.
        PartColumn &only = *parts.front();
        if (only.overflow)
            return false;
        // With a memo the codes are the memo's value numbers.
        column.distinct = only.memo ? only.memo->values : std::move(only.distinct);
        column.failRows = std::move(only.fails);
        column.pairRows = std::move(only.pairs);
        if (narrow && anyHigh())
            widenCodes(column, parts, firstRows, {});
        return true;
    }
    KeyTable global;
    std::vector<std::vector<uint16_t>> remap(parts.size());
    for (size_t p = 0; p < parts.size(); ++p) {
        if (parts[p]->overflow)
            return false;
        remap[p].assign(parts[p]->distinct.size() + 1, 0);
        for (size_t c = 0; c < parts[p]->distinct.size(); ++c) {
            const double v = parts[p]->distinct[c];
            const uint32_t *g = global.find(valueKey(v), kValueKey);
            if (!g) {
                if (column.distinct.size() >= kMaxCodes)
                    return false;
                column.distinct.push_back(v);
                global.insert(valueKey(v), kValueKey, uint32_t(column.distinct.size()));
                g = global.find(valueKey(v), kValueKey);
            }
            remap[p][c + 1] = uint16_t(*g);
        }
    }
    for (size_t p = 0; p < parts.size(); ++p) {
        column.failRows.insert(column.failRows.end(), parts[p]->fails.begin(), parts[p]->fails.end());
        column.pairRows.insert(column.pairRows.end(), parts[p]->pairs.begin(), parts[p]->pairs.end());
    }
    // Codes in bytes stay so while the column's own codes fit them.
    if (narrow && (anyHigh() || column.distinct.size() > 0xFF)) {
        widenCodes(column, parts, firstRows, remap);
        return true;
    }
    auto remapInPlace = [&](auto &code) {
        for (size_t p = 0; p < parts.size(); ++p) {
            // The first part's codes are the column's already (its values come first, in the
            // same order); so are any others' that met the values in that order.
            bool same = true;
            for (size_t c = 0; c < remap[p].size() && same; ++c)
                same = remap[p][c] == c;
            if (same)
                continue;
            const size_t from = size_t(firstRows[p]);
            const size_t to = std::min(code.size(), size_t(firstRows[p + 1]));
            const uint16_t *map = remap[p].data();
            for (size_t r = from; r < to; ++r)
                code[r] = static_cast<std::remove_reference_t<decltype(code[r])>>(map[code[r]]);
        }
    };
    if (narrow)
        remapInPlace(column.code.narrowCodes());
    else
        remapInPlace(column.code.wideCodes());
    return true;
}

} // namespace

RowValues ColumnReadings::values() const
{
    RowValues out;
    if (isPlain) {
        out.value = plain;
    } else {
        out.value.resize(code.size());
        code.visit([&](const auto &codes) {
            for (size_t r = 0; r < codes.size(); ++r)
                out.value[r] = codes[r] == 0 ? RowValues::empty() : distinct[codes[r] - 1u];
        });
    }
    out.failRows = failRows;
    out.pairRows = pairRows;
    return out;
}

std::vector<ColumnReadings> columnReadings(const SeriesContext &ctx, int firstCol, int count, WorkerPool &pool,
                                           ReadingMemo *memo)
{
    std::vector<ColumnReadings> out(static_cast<size_t>(std::max(0, count)));
    std::vector<size_t> lengths(out.size());
    int reach = 0;
    for (size_t j = 0; j < out.size(); ++j) {
        const int last = std::clamp(ctx.grid.lastRowInColumn(firstCol + int(j)), 0, ctx.rows);
        lengths[j] = size_t(last) + 1;
        reach = std::max(reach, last);
    }
    const int parts = std::max(1, std::min(pool.size(), reach / 4096 + 1));
    std::vector<int> firstRows(size_t(parts) + 1);
    for (int p = 0; p <= parts; ++p)
        firstRows[size_t(p)] = 1 + int(int64_t(reach) * p / parts);
    const size_t partRows = size_t(reach / parts + 1);
    // A memo serves one thread: a conversion and everything after it on the calling thread.
    ReadingMemo::Impl *const kept =
        memo && pool.size() == 1 && memo->impl().fits(ctx, firstCol, count) ? &memo->impl() : nullptr;
    // Each part's tables are sized for the rows its column has: a short column of a wide file
    // (its columns go in one batch) takes little room, an empty one none.
    std::vector<std::vector<PartColumn>> partColumns(static_cast<size_t>(parts));
    const char decimal = ctx.locale.decimal.size() == 1 ? ctx.locale.decimal[0] : '\0';
    for (std::vector<PartColumn> &columns : partColumns) {
        columns.reserve(out.size());
        for (size_t j = 0; j < out.size(); ++j) {
            columns.emplace_back(ctx.unitOf(firstCol + int(j)), std::min(partRows, lengths[j] - 1), kept, decimal);
            columns.back().end = lengths[j];
        }
    }
    // The first rows of each part tell how many values a long column holds: where they are
    // few, its codes are bytes (a code that comes later and does not fit one puts its high byte
    // aside). The codes' numbers are those the full pass gives, which meets the same texts in
    // the same order.
    const bool look = reach >= kByteRows;
    if (look)
        pool.run(parts, [&](int p) {
            const int from = firstRows[size_t(p)];
            codeRows<true>(ctx, firstCol, out, partColumns[size_t(p)], from,
                           int(std::min<int64_t>(int64_t(from) + kLookRows, firstRows[size_t(p) + 1]) - 1));
        });
    for (size_t j = 0; j < out.size(); ++j) {
        size_t values = kept ? kept->values.size() : 0;
        for (const std::vector<PartColumn> &columns : partColumns)
            values = std::max(values, columns[j].distinct.size());
        RowCodes &code = out[j].code;
        if (look && values <= kByteValues)
            code = RowCodes(std::vector<uint8_t>(lengths[j], 0));
        else
            code = RowCodes(std::vector<uint16_t>(lengths[j], 0));
        for (size_t p = 0; p < partColumns.size(); ++p) {
            PartColumn &part = partColumns[p][j];
            if (code.narrow())
                part.narrow = code.narrowCodes().data();
            else
                part.wide = code.wideCodes().data();
            part.firstRow = size_t(firstRows[p]);
            part.rows = size_t(std::max(0, std::min(firstRows[p + 1], int(lengths[j])) - firstRows[p]));
        }
    }
    pool.run(parts, [&](int p) {
        codeRows(ctx, firstCol, out, partColumns[size_t(p)], firstRows[size_t(p)], firstRows[size_t(p) + 1] - 1);
    });
    for (size_t j = 0; j < out.size(); ++j) {
        std::vector<PartColumn *> columnParts;
        for (auto &pc : partColumns)
            columnParts.push_back(&pc[j]);
        if (mergeParts(out[j], columnParts, firstRows)) {
            out[j].memo = kept ? memo : nullptr;
            continue;
        }
        // Too many distinct values for a code: this column as plain doubles.
        std::vector<RowValues> plain = columnValues(ctx, firstCol + int(j), 1, pool);
        ColumnReadings &c = out[j];
        c.code.release();
        c.distinct.clear();
        c.memo = nullptr;
        c.plain = std::move(plain[0].value);
        c.failRows = std::move(plain[0].failRows);
        c.pairRows = std::move(plain[0].pairRows);
        c.isPlain = true;
    }
    return out;
}

const double *columnTerms(const ColumnReadings &column, const std::vector<double> &eors, std::vector<double> &room)
{
    if (column.memo)
        return column.memo->impl().termTable(eors);
    const size_t energies = eors.size();
    room.assign((column.distinct.size() + 1) * energies, 0.0);
    for (size_t c = 0; c < column.distinct.size(); ++c)
        for (size_t e = 0; e < energies; ++e)
            room[(c + 1) * energies + e] = arrheniusTerm(eors[e], column.distinct[c]);
    return room.data();
}

long dataSetCount(const ColumnReadings &column, int k)
{
    long n = 0;
    const size_t step = size_t(k) + 1;
    if (column.isPlain) {
        for (size_t r = step; r < column.plain.size(); r += step)
            n += RowValues::isEmpty(column.plain[r]) ? 0 : 1;
    } else {
        column.code.visit([&](const auto &code) {
            for (size_t r = step; r < code.size(); r += step)
                n += code[r] != 0;
        });
    }
    return n;
}

void dataSetCounts(const ColumnReadings &column, int dsFirst, int dsLast, long *counts)
{
    if (dsFirst == dsLast) {
        counts[dsFirst] = dataSetCount(column, dsFirst);
        return;
    }
    // Each data set takes every (k + 1)-th row: its count is how many such rows there are, less
    // those without a reading, which a logger's column has few of.
    const size_t rows = column.size() ? column.size() - 1 : 0;
    for (int k = dsFirst; k <= dsLast; ++k)
        counts[k] = long(rows / size_t(k + 1));
    auto noReading = [&](size_t r) {
        for (int k = dsFirst; k <= dsLast; ++k)
            counts[k] -= r % size_t(k + 1) == 0 ? 1 : 0;
    };
    if (column.isPlain) {
        for (size_t r = 1; r <= rows; ++r)
            if (RowValues::isEmpty(column.plain[r]))
                noReading(r);
        return;
    }
    column.code.visit([&](const auto &codes) {
        using Code = std::remove_cvref_t<decltype(codes[0])>;
        // Eight bytes of codes at a time while none is 0.
        constexpr size_t kAtOnce = sizeof(uint64_t) / sizeof(Code);
        constexpr uint64_t kOnes = ~uint64_t(0) / ((uint64_t(1) << (8 * sizeof(Code) - 1) << 1) - 1);
        constexpr uint64_t kHighs = kOnes << (8 * sizeof(Code) - 1);
        const Code *code = codes.data();
        size_t r = 1;
        for (; r + kAtOnce <= rows + 1; r += kAtOnce) {
            uint64_t some;
            std::memcpy(&some, code + r, sizeof some);
            if (((some - kOnes) & ~some & kHighs) == 0)
                continue;
            for (size_t i = r; i < r + kAtOnce; ++i)
                if (code[i] == 0)
                    noReading(i);
        }
        for (; r <= rows; ++r)
            if (code[r] == 0)
                noReading(r);
    });
}

void convertMissingColumns(const SeriesContext &ctx, int first, int last, WorkerPool &pool,
                           const std::function<bool(int col)> &missing, const std::function<void(PlotColumn &&)> &take)
{
    constexpr int kBatch = 4;
    for (int c = first; c <= last;) {
        if (!missing(c)) {
            ++c;
            continue;
        }
        int count = 1;
        while (count < kBatch && c + count <= last && missing(c + count))
            ++count;
        const std::vector<ColumnReadings> values = columnReadings(ctx, c, count, pool);
        for (int j = 0; j < count; ++j)
            take(plotColumn(c + j, values[size_t(j)]));
        c += count;
    }
}

} // namespace vez
