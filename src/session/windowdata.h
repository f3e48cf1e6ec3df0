#pragma once
// What the main window works on, kept apart from its views: the loaded CSV file, the reading
// list and the row averages (the views show them by reference), the graphs' converted columns
// and the file's label columns. It outlives every view of it.
#include "engine/datagrid.h"
#include "engine/readinglist.h"
#include "session/labelcolumns.h"
#include "session/plotcolumncache.h"

namespace session {

struct WindowData {
    vez::DataGrid sourceGrid;      // the loaded CSV file
    vez::ReadingList readings;     // the readings being processed
    vez::ReadingList rowAverages;  // the averages of the rows behind them
    PlotColumnCache plotColumns;
    LabelColumns labelColumns;
};

} // namespace session
