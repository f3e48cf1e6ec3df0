#pragma once
// Told the first two cells of every line while a load splits a file into cells, on the load's
// own threads (one part of the file each): what must be read from every row is read while the
// row is at hand, not in a second walk over the data.
#include <cstddef>
#include <string_view>

namespace vez {

// A line's first two cells as the grid will hold them ("" for a cell the line lacks).
struct TapRow {
    std::string_view first, second;
};

class RowTap {
public:
    virtual ~RowTap() = default;
    // Before the split: the file in `parts` parts, at most `rowBound` lines in all.
    virtual void begin(int parts, size_t rowBound) = 0;
    // Lines index .. index + count - 1 (their places among the rowBound; part `part` holds a
    // run of them), a few hundred at a time while they are still at hand. The views last until
    // the split ends.
    virtual void rows(int part, size_t index, const TapRow *rows, size_t count) = 0;
    // After the split, part by part in order: `count` lines move from `from` down to `to`.
    virtual void move(size_t from, size_t to, size_t count) = 0;
    // The split ended with `lines` lines, the first at 0.
    virtual void end(size_t lines) = 0;
};

} // namespace vez
