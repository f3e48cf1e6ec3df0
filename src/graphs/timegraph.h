#pragma once
// A probe over time: its readings against a date-time axis, the limit band, the excursions
// marked under the frame, the rolling VEZ as a second line and its highest window marked above
// it. Solid colours only, so the picture prints as it shows.
#include "engine/timeanalysis.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Canvas;

namespace vez {
class LocalZone;
}

namespace plot {

// A mark of the time axis and its label.
struct TimeTick {
    double time = 0;  // UTC seconds
    std::string label;
};

struct TimeGraph {
    double from = 0, to = 0;       // the time axis, UTC seconds
    // The lowest and the highest reading of each step of the axis (NaN: none), so a spike of a
    // single reading stays in sight on a year.
    std::vector<double> lowest, highest;
    // Whether the readings of a step go on to those of the next step that has any: not across
    // an outage or an empty stretch of the probe.
    std::vector<uint8_t> joined;
    std::vector<double> rolling;   // the rolling VEZ at the end of each step (NaN: no window yet)
    std::optional<vez::Limits> limits;
    std::vector<std::pair<double, double>> excursions;  // start, end
    bool worstWindow = false;
    double worstStart = 0, worstEnd = 0, worstCelsius = 0;
    std::string title;
    std::vector<TimeTick> ticks;
    double low = 0, high = 1;      // the temperature axis
};

// The graph of one probe's analysis (under `limits`, when it had them) over `steps` equal
// steps of its span, its time axis marked in `zone`.
TimeGraph timeGraph(const vez::ProbeAnalysis &a, const std::optional<vez::Limits> &limits, const vez::LocalZone &zone,
                    size_t steps = 560);

// Marks at whole wall-clock minutes, hours or days of `zone` between `from` and `to`, at most
// `most` of them and each label once: the date and time to the minute under three days, the
// date from three days on.
std::vector<TimeTick> timeTicks(double from, double to, const vez::LocalZone &zone, size_t most = 7);

// Where a time and a temperature fall in the 640 x 350 frame.
double timeX(const TimeGraph &g, double t);
double degreeY(const TimeGraph &g, double celsius);

void drawTimeGraph(Canvas &c, const TimeGraph &g);

} // namespace plot
