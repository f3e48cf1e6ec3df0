// The data folder and the file pick: Refresh, Change folder, a pick in the file list and a file
// handed over from outside, which ends in the same pick.
#include "session/windowsession.h"

#include "engine/computerequest.h"
#include "fileio/filenames.h"
#include "source/programfolder.h"
#include "source/sourcefiles.h"

#include <QDir>
#include <QFileInfo>

namespace session {

namespace {

using C = Control;
using G = ControlGroup;

// A path keeps its bytes (a name that is no UTF-8 stays that file's name).
std::string text(const QString &s) { return FileNames::toBytes(s).toStdString(); }

} // namespace

// The folder the line shows, or the default folder (shown) when it is empty.
void WindowSession::takeFolder(const QString &pathCaption, Answer &a)
{
    shared.dataFolder = pathCaption.trimmed();
    if (shared.dataFolder.isEmpty()) {
        shared.dataFolder = vez::ProgramFolder::defaultDataFolder();
        a.text(Act::Caption, text(shared.dataFolder), C::lblCurrentPath);
    }
}

const char *WindowSession::filePattern() const { return options.csv() ? "*.CSV" : "*.VEZ"; }

vez::Message WindowSession::refreshQuestion() const
{
    vez::Message question;
    question.icon = vez::MessageIcon::Question;
    question.buttons = vez::MessageButtons::YesNo;
    question.defaultButton = vez::Message::Default::No;
    question.lines = {"You are about to refresh the file list in the",
                      "current file path of ",
                      "",
                      "  " + text(shared.dataFolder),
                      "",
                      "All current results will be removed.",
                      "",
                      "Do you want to continue?"};
    return question;
}

Answer WindowSession::refresh(const QString &pathCaption)
{
    Answer a;
    takeFolder(pathCaption, a);
    a.add(Act::ClearResult).hide(C::cmdRecalc).add(Act::EmptyListTip).hide(C::cmdFind).hide(C::lstTemp);
    a.show(C::picEquation).hide(C::fraCSV).hide(C::fpVEZ).check(C::chkF, false);
    a.text(Act::FillFileList, filePattern());
    a.hide(C::lblNtemp).add(Act::ResetEnergy).add(Act::ClosePlot).text(Act::WindowTitle, kBaseTitle);
    return a;
}

Answer WindowSession::changeFolderClears()
{
    Answer a;
    a.add(Act::ClearFileList).add(Act::EmptyListTip).add(Act::ClearReadingList).add(Act::ClearResult);
    a.group(G::Count, false).show(C::picEquation).hide(C::fraCSV).hide(C::fpVEZ).hide(C::lstTemp);
    a.check(C::chkAE, false).add(Act::ClosePlot).text(Act::WindowTitle, kBaseTitle);
    return a;
}

// The change-folder window closed with `folder` taken: the window shows it and starts afresh.
Answer WindowSession::folderChosen(const QString &folder)
{
    Answer a;
    a.text(Act::Caption, text(folder), C::lblCurrentPath);
    takeFolder(folder, a);
    a.add(Act::ClearResult).hide(C::cmdRecalc).hide(C::cmdFind);
    a.text(Act::Tip, " Select a saved VEZ file to load data. ", C::lstTemp).add(Act::ClearReadingList);
    a.text(Act::FillFileList, filePattern()).text(Act::Caption, "", C::lblNtemp).add(Act::ResetEnergy);
    return a;
}

vez::Message WindowSession::folderMissing(const QString &programFolder)
{
    vez::Message m;
    m.lines = {"The following folder:",
               "",
               "   " + text(shared.dataFolder),
               "",
               "does not exist. The folder will be changed to",
               "folder where <VEZ.exe> is installed:",
               "",
               "   " + text(programFolder),
               "",
               "You can then select another folder",
               "on your system."};
    shared.dataFolder = programFolder;
    return m;
}

Answer WindowSession::pickFile(bool busy)
{
    Answer a;
    // A computation reads the source grid: no new file while one runs.
    if (busy)
        return a;
    if (!options.csv())
        shared.multiResultMode = 0;
    if (const std::optional<vez::Message> stop = vez::energyEntryStop(options.energy)) {
        a.add(Act::NormalPointer).add(Act::ClosePlot).add(Act::CloseGraphSelected);
        return a.message(*stop);
    }
    // The entry is a name from the folder's listing: a file whose name has blanks at its ends
    // is that file, not the one the trimmed name would be.
    const QString name = QFileInfo(shared.dataFolder + m_listed).isFile() ? m_listed : m_listed.trimmed();
    a.text(Act::WindowTitle, name.isEmpty() ? std::string(kBaseTitle) : kBaseTitle + (" - Using " + text(name)));
    const QString path = shared.dataFolder + name;
    return a.text(vez::SourceFiles::isCsvName(name) ? Act::LoadCsv : Act::LoadClassical, text(path));
}

Answer WindowSession::handOver(const QString &path)
{
    Answer a;
    const QFileInfo info(path);
    if (!info.isFile())
        return a;
    QString folder = QDir::toNativeSeparators(info.absolutePath());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    // For this run only: the folder remembered in the settings stays the user's choice.
    shared.dataFolder = folder;
    a.text(Act::Caption, text(folder), C::lblCurrentPath);
    // The source type of the file, chosen (or chosen again) so that the list shows the new
    // folder's files from a fresh start, then the pick.
    Step type{Act::SelectSourceType};
    type.value = int(vez::SourceFiles::isCsvName(info.fileName()) ? SourceType::Csv : SourceType::Classical);
    a.add(std::move(type));
    return a.text(Act::PickFile, text(info.fileName()));
}

} // namespace session
