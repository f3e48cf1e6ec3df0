// The reading list's own commands: Find, the offer to edit the source file, and the green box
// (the results grid) grown or shrunk.
#include "session/windowsession.h"

#include "source/sourcefiles.h"

namespace session {

namespace {

using C = Control;

// The programs a source file opens in, by the names the launcher maps to this desktop's.
const char *const kEditor = "NOTEPAD.EXE";
const char *const kSpreadsheet = "EXCEL.EXE";

const char *const kExpandCaption = "Expand";
const char *const kExpandTip = " Expand the green box. ";
const char *const kShrinkCaption = "Shrink";
const char *const kShrinkTip = " Shrink the green box. ";

// The question before a source file is opened for editing; `reselectLine` names the kind of
// file to select again ("If changes are made, you must re-select the CSV file").
std::vector<std::string> editQuestion(const std::string &reselectLine)
{
    return {"Do you want to edit the displayed content?", "", "Make sure the file is saved to the desired folder.",
            reselectLine, "to re-calculate the Mean Kinetic Temperature."};
}

} // namespace

const char *editProgramName(EditProgram program)
{
    return program == EditProgram::Editor ? kEditor : program == EditProgram::Spreadsheet ? kSpreadsheet : "";
}

Answer WindowSession::listSelectionChanged() const
{
    Answer a;
    const vez::ReadingList &list = data.readings;
    if (busy() || list.empty())
        return a;
    size_t selected = 0;
    for (size_t i = 0; i < list.count() && selected < 2; ++i)
        selected += list.selected(i) ? 1 : 0;
    return a.add(Act::CloseGraphSelected).show(C::cmdGraphSelected, selected >= 2);
}

Answer WindowSession::find(const QString &typed)
{
    Answer a;
    if (typed.trimmed().isEmpty())
        return a;
    // Exact and case-sensitive, blanks included, on the reading text only (not the row number
    // in front of it).
    const std::string wanted = typed.toStdString();
    vez::ReadingList &list = data.readings;
    const size_t n = list.count();
    std::vector<char> found(n);
    for (size_t i = 0; i < n; ++i)
        found[i] = vez::ReadingList::valueText(list.item(i)).find(wanted) != std::string_view::npos;
    list.assignSelection(std::move(found));
    return a.add(Act::CloseGraphSelected).add(Act::DrawProfile).add(Act::MarkFound);
}

// The name is lower-cased only to tell the kind: on this platform the file is passed as
// listed, with its folder, as one argument.
Answer WindowSession::offerToEditSource(bool fromList) const
{
    const QString name = m_listed.trimmed().toLower();
    EditProgram program = EditProgram::None;
    std::string kind;
    if (name.endsWith(QLatin1String(".vez"))) {
        program = EditProgram::Editor;
        kind = "VEZ";
    } else if (vez::SourceFiles::isSpreadsheetName(name)) {
        program = EditProgram::Spreadsheet;
        kind = "CSV";
    }
    const std::string reselect = fromList ? "If changes are made, you must re-select the " + kind + " file"
                                          : std::string("If changes are made, you must re-select the CSV file");
    Step ask{Act::AskToEdit};
    ask.message.buttons = vez::MessageButtons::YesNo;
    ask.message.lines = editQuestion(reselect);
    ask.value = int(program);
    ask.text = (shared.dataFolder + m_listed).toStdString();
    ask.items = {shared.dataFolder.toStdString()};
    Answer a;
    return a.add(std::move(ask));
}

// The box grows from its small size and shrinks back, as the answer that sized it last left it.
Answer WindowSession::greenBox() const
{
    const bool small = !m_greenBoxGrown;
    Answer a;
    a.show(C::chkAE, !small);
    a.text(Act::Caption, small ? kShrinkCaption : kExpandCaption, C::cmdExpandGreenBox);
    a.text(Act::Tip, small ? kShrinkTip : kExpandTip, C::cmdExpandGreenBox);
    Step size{Act::GreenBoxSize};
    size.value = small ? 1 : 0;
    return a.add(std::move(size));
}

} // namespace session
