/*
 * Draws the profile over the whole reading list in a fixed order: the shared series body, the
 * caption tail, the caller's hook, and last the row-average overlay with its legends.
 */
#include "graphs/profilegraph.h"

namespace plot {

double drawProfile(Canvas &c, const ProfileGraph &g, const vez::NumberLocale &locale)
{
    const SeriesValues &v = *g.values;
    const double scale = xScale(double(v.size()));
    c.setFont(10, true);
    drawSeriesBody(c,
                   SeriesBody{.values = &v, .first = 0, .last = v.size() - 1, .scale = scale, .axis = &g.axis,
                              .vez = g.vez, .captions = &g.captions, .titleFirst = false, .pointsOnly = g.pointsOnly},
                   locale);
    drawCaptionTail(c, g.captions, 28);
    // The hook gets the same scale as the series, so anything it marks lines up with the readings.
    if (g.afterCaption)
        g.afterCaption(c, scale);
    if (g.overlay) {
        drawOverlay(c, g.axis, g.averages, scale, v.size());
        drawRowHighLowLegends(c);
    }
    return scale;
}

} // namespace plot
