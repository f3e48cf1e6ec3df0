/*
 * Answer records the window's reactions as a list of Steps, each an act with an optional control,
 * group, value, text, items, message, number or error. The builders fill only the fields their act
 * reads and return the Answer, so calls chain. describe() turns every step into one short line and
 * joins them, giving a test one string to compare.
 */
#include "session/answer.h"

#include "engine/vezerror.h"

#include <array>

namespace session {

namespace {

// Looked up by size_t(Control), so the order must follow the Control enum. The static_assert below
// checks only the count, with cboDataSet as the last value.
constexpr std::array kControlNames{
    "fpResult", "fpVEZ", "lstTemp", "Label1", "lblNtemp", "lblCurrentPath", "picEquation", "fraCSV",
    "cmdRecalc", "cmdFind", "cmdGraph", "cmdGraphSelected", "cmdGraphAllCols", "cmdComputeVEZ", "cmdRefresh", "cmdExpandGreenBox",
    "chkExcludeColumn1", "chkAverages", "chkLowHigh", "chkAllDataSet", "chkUnequalTime", "chkAE", "chkF",
    "cboData", "cboColumn", "cboDataSet",
};
static_assert(kControlNames.size() == size_t(Control::cboDataSet) + 1);

// Looked up by size_t(ControlGroup) in line(), in the enum's order.
constexpr std::array kGroupNames{"Count", "Result", "CsvChoices", "CsvFrame"};

// Puts "|" only after something has been written. {"a","b"} gives "a|b", an empty vector gives "",
// and {"", "b"} gives "b" because the empty first item leaves out empty.
std::string joined(const std::vector<std::string> &items)
{
    std::string out;
    for (const std::string &item : items)
        out += (out.empty() ? "" : "|") + item;
    return out;
}

// What an error to be raised says, for a test to read.
std::string raisedText(const std::exception_ptr &error)
{
    // Rethrowing recovers the error's type. VezError is tried first so its number and detail show
    // rather than a plain what(). A null pointer or an unknown type falls through to "?".
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const vez::VezError &e) {
        return "error " + std::to_string(e.number()) + " " + e.detail();
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
    }
    return "?";
}

std::string line(const Step &s)
{
    // Both names are looked up for every step, even acts that use neither, so each step's control
    // and group must hold valid indexes.
    const std::string control = kControlNames[size_t(s.control)];
    const std::string group = kGroupNames[size_t(s.group)];
    switch (s.act) {
    case Act::Show: return "show " + control;
    case Act::Hide: return "hide " + control;
    case Act::ShowGroup: return "show group " + group;
    case Act::HideGroup: return "hide group " + group;
    case Act::Check: return "check " + control;
    case Act::Uncheck: return "uncheck " + control;
    case Act::Pick: return "pick " + control + " " + std::to_string(s.value);
    case Act::FillChoices: return "choices " + control + " " + joined(s.items);
    case Act::ClearFileList: return "clear file list";
    // A nonzero value adds the suffix. value 1 with text "*.csv" gives "list files *.csv but the
    // result file".
    case Act::FillFileList: return "list files " + s.text + (s.value ? " but the result file" : "");
    case Act::SelectSourceType: return "source type " + std::to_string(s.value);
    case Act::PickFile: return "pick file " + s.text;
    case Act::ClearResult: return "clear result";
    case Act::ClearReadingList: return "clear list";
    case Act::ClosePlot: return "close plot";
    case Act::CloseGraphSelected: return "close selected graph";
    case Act::FrameTitle: return "frame title " + s.text;
    case Act::Tip: return "tip " + control + " '" + s.text + "'";
    case Act::EmptyListTip: return "empty list tip";
    case Act::Caption: return "caption " + control + " " + s.text;
    case Act::WindowTitle: return "title " + s.text;
    case Act::PlaceEquation: return "place equation";
    case Act::EnergyTips: return "energy tips";
    case Act::ResetEnergy: return "reset energy";
    case Act::NormalPointer: return "normal pointer";
    case Act::Beep: return "beep";
    // Only the first line of the message is shown. An empty message gives "message " with a
    // trailing space.
    case Act::Message: return "message " + (s.message.lines.empty() ? std::string() : s.message.lines.front());
    case Act::LabelColumns: return "label columns " + std::to_string(s.value);
    case Act::AskToClear: return "ask to clear " + control;
    case Act::RunCompute: return "run compute";
    case Act::Recalculate: return "recalculate";
    case Act::Compute: return "compute";
    case Act::ComputeAlways: return "compute always";
    case Act::DrawProfile: return "draw profile";
    case Act::ActivateWindow: return "activate window";
    case Act::FormatLine: return "format line " + s.text;
    case Act::LoadCsv: return "load csv " + s.text;
    case Act::LoadClassical: return "load classical " + s.text;
    case Act::Busy: return "busy";
    // Written by result(): text holds the vez figure and the first item holds the Fahrenheit text.
    case Act::ResultText: return "result " + s.text + (s.items.empty() ? std::string() : " " + s.items.front());
    case Act::LoadedListTip: return "loaded list tip";
    case Act::FullHeightList: return "full-height list";
    case Act::SweepFrame: return "sweep frame";
    case Act::OpenResultFile: return "open result file " + joined(s.items);
    case Act::ShowResultTable: return "show result table";
    case Act::StatusStart: return std::string(s.value ? "status " : "quiet status ") + s.text;
    case Act::StatusDone: return "status done";
    case Act::EnergyText: return "energy text " + s.text;
    case Act::MarkBlock: return "mark block";
    case Act::DrawAllColumns: return "draw all columns";
    case Act::Stop:
        // value is turned back into Stop. Each tail is added only when present, and a zero error
        // number is left out. With no message, number 5 and empty text, this gives "stop <name>
        // error 5".
        return "stop " + std::string(stopName(Stop(s.value)))
               + (s.message.lines.empty() ? std::string() : " " + s.message.lines.front())
               + (s.number ? " error " + std::to_string(s.number) : std::string())
               + (s.text.empty() ? std::string() : " " + s.text);
    case Act::Raise: return "raise " + raisedText(s.error);
    case Act::MarkFound: return "mark found";
    case Act::AskToEdit:
        // A negative value means no program is known.
        return "ask to edit " + s.text + (s.value < 0 ? std::string(" with nothing") : " with program " + std::to_string(s.value));
    case Act::GreenBoxSize: return s.value ? "grow green box" : "shrink green box";
    }
    // Reached only by a value outside the listed acts, which gives an empty line.
    return {};
}

} // namespace

Answer &Answer::add(Step step)
{
    // Returning *this lets builders chain, as in a.message(m).stop(...).
    steps.push_back(std::move(step));
    return *this;
}

Answer &Answer::group(ControlGroup g, bool visible)
{
    Step s{visible ? Act::ShowGroup : Act::HideGroup};
    s.group = g;
    return add(std::move(s));
}

Answer &Answer::pick(Control c, int index)
{
    // Pick's index goes into value, which line() prints after the control's name.
    Step s{Act::Pick, c};
    s.value = index;
    return add(std::move(s));
}

Answer &Answer::text(Act act, std::string text, Control c)
{
    // One builder serves every act that carries text, such as captions, tips and titles. The
    // control matters only for the acts whose line names it.
    Step s{act, c};
    s.text = std::move(text);
    return add(std::move(s));
}

Answer &Answer::message(vez::Message m)
{
    Step s{Act::Message};
    s.message = std::move(m);
    return add(std::move(s));
}

Answer &Answer::result(std::string vez, std::string fahrenheit)
{
    Step s{Act::ResultText};
    s.text = std::move(vez);
    s.items = {std::move(fahrenheit)};
    return add(std::move(s));
}

Answer &Answer::openResultFile(std::vector<std::string> header)
{
    Step s{Act::OpenResultFile};
    s.items = std::move(header);
    return add(std::move(s));
}

// The enum is stored as an int in value. The message is copied only when one is given, so line()
// prints no message part otherwise.
Answer &Answer::stop(Stop stop, const std::optional<vez::Message> &message, int errorNumber)
{
    Step s{Act::Stop};
    s.value = int(stop);
    if (message)
        s.message = *message;
    s.number = errorNumber;
    return add(std::move(s));
}

std::string Answer::describe() const
{
    std::string out;
    // Steps are joined with "; " in the order they were added, so order is part of what a test
    // compares.
    for (const Step &s : steps)
        out += (out.empty() ? "" : "; ") + line(s);
    return out;
}

} // namespace session
