#pragma once
// What the window must do after a command, as data: an ordered list of steps over its controls
// by name. The order is the program's own: a box ticked or cleared from a step runs its handler
// there and then, before the next step, as it always has. The window applies the steps in one
// routine and knows nothing of why.
#include "engine/message.h"
#include "session/controlgroups.h"
#include "session/stopplan.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace session {

// The controls a command can touch, named as the window names them.
enum class Control {
    fpResult, fpVEZ, lstTemp, Label1, lblNtemp, lblCurrentPath, picEquation, fraCSV,
    cmdRecalc, cmdFind, cmdGraph, cmdGraphSelected, cmdGraphAllCols, cmdComputeVEZ, cmdRefresh, cmdExpandGreenBox,
    chkExcludeColumn1, chkAverages, chkLowHigh, chkAllDataSet, chkUnequalTime, chkAE, chkF,
    cboData, cboColumn, cboDataSet,
};

enum class Act {
    Show, Hide,            // a control
    ShowGroup, HideGroup,  // a named group of controls
    Check, Uncheck,        // a box (its handler runs when it changes)
    Pick,                  // a list's entry by number, -1 for none (a pick runs the list's handler)
    FillChoices,           // a list of choices refilled with `items`, nothing chosen, no handler run
    ClearFileList,         // the file list emptied, no handler run
    FillFileList,          // the file list from the data folder: pattern `text`, `value` 1 leaves out the result file
    SelectSourceType,      // the source type `value` chosen; chosen already, its handler runs again
    PickFile,              // the file list's entry `text` picked (added for this pick when the list lacks it)
    ClearResult,           // the VEZ and the degrees F beside it emptied
    ClearReadingList,
    ClosePlot,             // the plot window and the selected-range window
    CloseGraphSelected,
    FrameTitle,            // the CSV frame's title `text`
    FormatLine,            // the line under the source grid that says how the file was read: `text`
    Tip,                   // a control's tip `text`
    EmptyListTip,          // the reading list's tip that asks for a file
    Caption,               // a control's text
    WindowTitle,           // the main window's title `text`
    PlaceEquation,         // the equation back to its place of the start
    ResetEnergy,           // back to the default energy in kJ/mole, without the unit message
    EnergyTips,            // the tips of the energy box and the sweep box for the energy now typed
    NormalPointer,
    Beep,
    Message,               // `message` in its box
    LabelColumns,          // the file's label columns are `value` (the label box's caption follows)
    AskToClear,            // `message` asks; a yes clears the box
    RunCompute,            // the compute command, now
    Recalculate,           // the recalculate command, now
    Compute,               // the computation, once the outermost option handler is done
    ComputeAlways,         // the same, also while a file loads
    DrawProfile,           // the profile graph of the list, drawn again
    ActivateWindow,        // the main window takes the keyboard back from a graph
    LoadCsv,               // the CSV file `text` loaded (and computed)
    LoadClassical,         // the reading file `text` read and computed
    Busy,                  // the hourglass
    ResultText,            // the VEZ `text` and the degrees F beside it `items[0]`
    LoadedListTip,         // the reading list's tip for a list of readings
    FullHeightList,        // the reading list down the whole height of the window
    SweepFrame,            // the CSV frame and the results grid widened for a sweep's table
    OpenResultFile,        // the result file opened with the header `items`
    ShowResultTable,       // the session's result table into the open file, the file into the results grid
    StatusStart,           // the status line starts with `text`; `value` 1 shows it as the dots come
    StatusDone,            // pending events run, the status line emptied and hidden
    EnergyText,            // the energy text of the graphs' captions becomes `text`
    MarkBlock,             // the list's selected block marked on the profile graph
    DrawAllColumns,        // the all-columns graph command
    Stop,                  // the stop `value` walks its row: `message`, error `number`, refusal `text`
    Raise,                 // `error` raised again here, once the steps before it are done
    MarkFound,             // the list's selected readings marked on the profile graph
    AskToEdit,             // `message` asks; a yes opens `text` in folder `items[0]` with program `value`
    GreenBoxSize,          // the CSV frame and the results grid grown (`value` 1) or small again
};

// The outside programs a source file is edited with.
enum class EditProgram { None = -1, Editor = 0, Spreadsheet = 1 };

struct Step {
    Step(Act act, Control control = {}) : act(act), control(control) {}

    Act act;
    Control control;
    ControlGroup group{};
    int value = 0;
    std::string text;
    std::vector<std::string> items;
    vez::Message message;
    int number = 0;
    std::exception_ptr error;
};

struct Answer {
    std::vector<Step> steps;

    bool empty() const { return steps.empty(); }
    Answer &add(Act act) { return add(Step{act}); }
    Answer &add(Step step);
    Answer &show(Control c, bool visible = true) { return add(Step{visible ? Act::Show : Act::Hide, c}); }
    Answer &hide(Control c) { return show(c, false); }
    Answer &group(ControlGroup g, bool visible);
    Answer &check(Control c, bool on) { return add(Step{on ? Act::Check : Act::Uncheck, c}); }
    Answer &pick(Control c, int index);
    Answer &text(Act act, std::string text, Control c = {});
    Answer &message(vez::Message m);
    Answer &result(std::string vez, std::string fahrenheit);
    Answer &openResultFile(std::vector<std::string> header);
    Answer &stop(Stop stop, const std::optional<vez::Message> &message = std::nullopt, int errorNumber = 0);
    // Runs `work`; an error it raises ends the answer, raised again where the window reaches
    // it, so the steps before it are done as they were before the error. False on an error.
    template <class Work>
    bool guarded(Work &&work)
    {
        try {
            work();
            return true;
        } catch (...) {
            Step s{Act::Raise};
            s.error = std::current_exception();
            add(std::move(s));
            return false;
        }
    }
    // The error `e` raised where the window reaches this step.
    template <class E>
    Answer &raise(E e)
    {
        Step s{Act::Raise};
        s.error = std::make_exception_ptr(std::move(e));
        return add(std::move(s));
    }

    // One line per step ("hide fpResult", "uncheck chkLowHigh", "pick cboColumn 0" ...), for
    // tests a person can read.
    std::string describe() const;
};

} // namespace session
