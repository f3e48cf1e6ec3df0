#pragma once
// The controls of the main window that always show and hide together, by name: the window
// knows which widgets each group holds, the commands only which group they mean.
namespace session {

enum class ControlGroup {
    Count,       // the reading count, its label and Find
    Result,      // the VEZ, its label and the degrees F beside it
    CsvChoices,  // the column, row and data-set choices of the CSV frame
    CsvFrame,    // everything the CSV frame holds but the results grid (a reading file shows none)
};

} // namespace session
