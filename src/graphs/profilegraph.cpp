#include "graphs/profilegraph.h"

namespace plot {

double drawProfile(Canvas &c, const ProfileGraph &g, const vez::NumberLocale &locale)
{
    const SeriesValues &v = *g.values;
    const double scale = xScale(double(v.size()));
    c.setFont(10, true);
    drawGrid(c, g.axis, locale);

    drawVezFrame(c, g.axis, g.vez, locale);

    drawCaptionLine1(c, g.captions);
    drawCaptionLine2(c, g.captions);
    drawHorizontalTitle(c, g.captions);
    drawVerticalTitle(c, g.captions);

    drawPoints(c, g.axis, v, 0, v.size() - 1, scale);
    if (!g.pointsOnly)
        drawJoiningLines(c, g.axis, v, 0, v.size() - 1, scale);
    drawCaptionTail(c, g.captions, 28);
    if (g.afterCaption)
        g.afterCaption(c, scale);
    if (g.overlay) {
        drawOverlay(c, g.axis, g.averages, scale, v.size());
        drawRowHighLowLegends(c);
    }
    return scale;
}

} // namespace plot
