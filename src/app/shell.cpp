/*
 * Starts outside programs and opens files through the desktop. runProgram checks the working
 * folder and the file, tries each command from candidates with startDetached, and returns a
 * launcher result code; when nothing is found for the editor or spreadsheet names, it hands the
 * file to openWithDesktop. openWithDesktop runs the desktop's opener as a watched child process,
 * so a later failure reaches onLateFailure. openDocument opens a path or web address through
 * QDesktopServices.
 */
#include "app/shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Desktop programs that stand in for the editor and the spreadsheet program of the
// original platform, in the order we prefer them.
const QList<QStringList> &textEditors()
{
    static const QList<QStringList> list = {
        {QStringLiteral("gnome-text-editor")}, {QStringLiteral("gedit")}, {QStringLiteral("kate")},
        {QStringLiteral("kwrite")}, {QStringLiteral("mousepad")}, {QStringLiteral("pluma")},
        {QStringLiteral("xed")}, {QStringLiteral("featherpad")}, {QStringLiteral("leafpad")},
    };
    return list;
}

const QList<QStringList> &spreadsheets()
{
    // Each entry is a program name followed by fixed arguments; candidates replaces the name with
    // its full path.
    static const QList<QStringList> list = {
        {QStringLiteral("libreoffice"), QStringLiteral("--calc")},
        {QStringLiteral("localc")},
        {QStringLiteral("soffice"), QStringLiteral("--calc")},
        {QStringLiteral("gnumeric")},
        {QStringLiteral("calligrasheets")},
    };
    return list;
}

QString resolve(const QString &file, const QString &folder)
{
    // An empty file or folder, or an absolute file, is returned as is; "data.txt" with folder
    // "/tmp/vez" gives "/tmp/vez/data.txt".
    if (file.isEmpty() || folder.isEmpty() || QDir::isAbsolutePath(file))
        return file;
    return QDir(folder).filePath(file);
}

bool looksLikeUrl(const QString &text)
{
    // A plain path parses with an empty scheme, so it fails the length test as well.
    const QUrl url(text, QUrl::StrictMode);
    // One-letter schemes are drive letters ("c:\VEZ\..."), not web addresses.
    return url.isValid() && url.scheme().size() > 1;
}

} // namespace

QList<QStringList> QtShell::candidates(const QString &program)
{
    // Only the file name counts, upper-cased, so "/usr/bin/notepad" and "Notepad.exe" both map to
    // the editors.
    const QString name = QFileInfo(program).fileName().toUpper();
    QList<QStringList> wanted;
#ifdef Q_OS_WIN
    // On Windows the named program itself is tried first.
    wanted.append(QStringList{program});
#endif
    if (name == QLatin1String("NOTEPAD.EXE") || name == QLatin1String("NOTEPAD"))
        wanted += textEditors();
    else if (name == QLatin1String("EXCEL.EXE") || name == QLatin1String("EXCEL"))
        wanted += spreadsheets();
    else
        wanted.append(QStringList{program});

    QList<QStringList> found;
    for (QStringList line : wanted) {
        // Only commands that findExecutable finds are kept, with the full path in place of the
        // name; an empty result leaves nothing to run.
        const QString path = QStandardPaths::findExecutable(line.front());
        if (path.isEmpty())
            continue;
        line.front() = path;
        found.append(line);
    }
    return found;
}

int QtShell::runProgram(const QString &program, const QString &file, const QString &workingFolder)
{
    const QString target = resolve(file, workingFolder);
    // Checked before any start: a missing folder or file gives NoSuchPath, and an unreadable file
    // gives AccessDenied.
    if (!workingFolder.isEmpty() && !QFileInfo(workingFolder).isDir())
        return NoSuchPath;
    if (!target.isEmpty()) {
        const QFileInfo info(target);
        if (!info.exists())
            return NoSuchPath;
        if (!info.isReadable())
            return AccessDenied;
    }
    // Records whether a failed start was of a file that is not executable, which separates
    // AccessDenied from a missing program.
    bool refused = false;
    for (QStringList line : candidates(program)) {
        const QString executable = line.takeFirst();
        // The file comes after the fixed arguments, as in the spreadsheet's --calc followed by the
        // file.
        if (!target.isEmpty())
            line.append(target);
        if (QProcess::startDetached(executable, line, workingFolder))
            return Started;
        refused = refused || !QFileInfo(executable).isExecutable();
    }
    if (refused)
        return AccessDenied;
    // No such program on this desktop: let the file's default program have it (only an
    // existing file goes there).
    const QString name = QFileInfo(program).fileName().toUpper();
    const bool standIn = name.startsWith(QLatin1String("NOTEPAD")) || name.startsWith(QLatin1String("EXCEL"));
    // Only the editor and spreadsheet names fall back to the desktop, and only with a file; with
    // an empty file they give NoSuchProgram.
    if (standIn && !target.isEmpty())
        return openWithDesktop(program, QFileInfo(target).absoluteFilePath());
    return NoSuchProgram;
}

// QDesktopServices answers true as soon as it has started the free desktops' opener, even when
// the opener then finds no program for the file. So that opener is run here and its exit status
// watched; it may only end when the program it started ends, hence the late report.
int QtShell::openWithDesktop(const QString &program, const QString &file)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
#else
    const QString opener;
#endif
    // Without an opener, on other platforms or when none is on the path, QDesktopServices decides,
    // and its answer is final.
    if (opener.isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file)) ? Started : NoSuchProgram;
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({file});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The report runs once: it disconnects the process, so neither signal reaches it again, and
    // schedules the process's deletion. onLateFailure is copied now, so a later change to it does
    // not affect this launch.
    const auto report = [process, program, failed = onLateFailure](bool ok) {
        process->disconnect();
        process->deleteLater();
        if (!ok && failed)
            failed(program, NoSuchProgram);
    };
    QObject::connect(process, &QProcess::finished, process, [report](int code, QProcess::ExitStatus status) {
        // Only a normal exit with code 0 counts as success; a crash or a nonzero code reports
        // NoSuchProgram for the program.
        report(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [report](QProcess::ProcessError error) {
        // Other errors, such as a crash, are left to finished, which follows them.
        if (error == QProcess::FailedToStart)
            report(false);
    });
    process->start();
    // Started is returned before the opener has done anything, so a failure can only arrive later,
    // through onLateFailure.
    return Started;
}

bool QtShell::openDocument(const QString &pathOrUrl)
{
    // Blank text opens nothing.
    if (pathOrUrl.trimmed().isEmpty())
        return false;
    if (looksLikeUrl(pathOrUrl)) {
        const QUrl url(pathOrUrl);
        // A file URL to a missing file is refused here rather than passed to the desktop.
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
            return false;
        return QDesktopServices::openUrl(url);
    }
    // Backslashes become slashes, so "data\x.txt" is looked up as "data/x.txt".
    const QFileInfo info(QDir::fromNativeSeparators(pathOrUrl));
    if (info.exists())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    if (pathOrUrl.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QDesktopServices::openUrl(QUrl(QStringLiteral("http://") + pathOrUrl.trimmed()));
    // Anything else, such as a relative path to a missing file, gives false.
    return false;
}
