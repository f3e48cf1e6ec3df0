#pragma once
// The leading label columns of the loaded file as a number, 1 or 2: the box that leaves them
// out of the computation takes its caption from it, not the other way round.
namespace session {

struct LabelColumns {
    int count = 1;

    const char *caption() const { return count == 2 ? "Exclude columns 1, 2" : "Exclude column 1"; }
    // The columns that take no part: none while the box is clear.
    int excluded(bool boxTicked) const { return boxTicked ? count : 0; }
};

} // namespace session
