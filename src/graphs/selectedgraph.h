#pragma once
// A block of consecutive readings spread over the whole frame, on the profile's temperature
// axis, with the block's first and last reading named under the frame.
#include "graphs/plotframe.h"

#include <span>

namespace plot {

struct SelectedGraph {
    const SeriesValues *values = nullptr;  // the whole list; the block is first..last
    size_t first = 0, last = 0;
    Axis axis;
    double vez = 0;
    Captions captions;                     // horizontal title "Selected Temperature Readings"
    bool pointsOnly = false;
    std::string firstLabel, lastLabel;     // "12(25.3)", "48(27.1)"
    // After the data line, the block's row averages (averages[0] belongs to reading first) and
    // the three row legends; when the averages end before the block, only "Row High" and "Row Low".
    bool overlay = false;
    std::span<const double> averages;
};

// "(25.3)" or "(20.1,27.9)" for the value text of an entry; in degrees F each value is cut to
// four decimals.
std::string blockEndText(const std::string &valueText, bool pair, bool dataInF, const vez::NumberLocale &locale);

double drawSelected(Canvas &c, const SelectedGraph &g, const vez::NumberLocale &locale);

} // namespace plot
