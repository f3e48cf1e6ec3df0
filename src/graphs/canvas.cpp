/*
 * Default piece-wise drawing: whole() gathers every piece into one vector, calling fill only when
 * there is something to read, and the span-based polyline or circles draws it.
 */
#include "graphs/canvas.h"

#include <vector>

Canvas::~Canvas() = default;

namespace {

std::vector<double> whole(const SeriesPieces &ys)
{
    std::vector<double> out(ys.count);
    if (!out.empty())
        ys.fill(0, out);
    return out;
}

} // namespace

void Canvas::polylinePieces(double x0, double dx, const SeriesPieces &ys) { polyline(x0, dx, whole(ys)); }

void Canvas::circlesPieces(double x0, double dx, const SeriesPieces &ys, double radius)
{
    circles(x0, dx, whole(ys), radius);
}
