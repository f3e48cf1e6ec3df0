#pragma once
// The main window's graphs as the session plans them: which readings, which range and which
// captions a graph shows, or how its command stops. The window draws a plan into its graph
// window; the drawing is the graph layer's.
#include "graphs/allcolumnsgraph.h"
#include "graphs/profilegraph.h"
#include "graphs/selectedgraph.h"
#include "session/answer.h"

#include <string>
#include <vector>

namespace session {

// What the window's boxes show that the graphs' captions repeat.
struct GraphTexts {
    std::string dateLine;          // today in the long date format
    std::string vez, fahrenheit;   // the VEZ box and the degrees F beside it
    std::string fileName;          // the file list's name
};

// A command draws the graph anew and may stop on it; a repaint (the plot window's press)
// draws it again as it was.
enum class GraphUse { Command, Repaint };

// The profile of the reading list. `graph` points into the plan: draw from the plan in place.
struct ProfilePlan {
    Answer stop;                   // how the command stops, when it does
    plot::SeriesValues values;
    std::vector<double> averages;
    plot::ProfileGraph graph;
};

// Every graphed column of the loaded file, or a block of them. `graph` points into the plan
// and reads the columns through the series context given: both stay while it is drawn.
struct AllColumnsPlan {
    Answer stop;
    plot::ReadingRange range;
    vez::NumberLocale locale;
    std::vector<double> averages;
    plot::AllColumnsGraph graph;
    // Once the whole-file graph is drawn: the reading list holds the last column's series.
    std::function<void()> afterDrawing;
};

// A block of the list in the selected-range window. `graph` points into the plan.
struct SelectedPlan {
    plot::SeriesValues values;
    std::vector<double> averages;
    plot::SelectedGraph graph;
};

} // namespace session
