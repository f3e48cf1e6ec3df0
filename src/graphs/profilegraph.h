#pragma once
// The temperature profile of the reading list: every reading as a point (low and high of a pair
// in black and light blue), joined unless "points only", the VEZ as a light red line, and the
// row averages laid over it when they belong there.
#include "graphs/plotframe.h"

#include <functional>

namespace plot {

struct ProfileGraph {
    const SeriesValues *values = nullptr;
    Axis axis;
    double vez = 0;
    Captions captions;
    bool pointsOnly = false;
    bool overlay = false;                // row averages and the three row legends
    std::span<const double> averages;
    // Runs after the data line and before the overlay (the plot window marks its block there).
    std::function<void(Canvas &, double scale)> afterCaption;
};

// Draws the graph; returns the horizontal scale (plot units per reading step). A list of fewer
// than two readings has no scale and raises division by zero before anything is drawn.
double drawProfile(Canvas &c, const ProfileGraph &g, const vez::NumberLocale &locale);

} // namespace plot
