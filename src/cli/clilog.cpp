/*
 * Writes vezcalc's computations into the computation log, and checks an existing log for
 * --verify-log. A run builds its outcome with tableResults or stopResults and takes its input's
 * facts with inputFactsOf after computing. It hands both to logComputation, which adds the kind,
 * the program, the input and the settings, then appends through ComputationLog at the path logPath
 * derives from --home. runVerifyLog resolves the log file and gives status 2 for a missing file, a
 * folder or unreadable content; otherwise it prints checkLog's notes, its verdict and the anchor's
 * result.
 */
#include "cli/clilog.h"

#include "cli/cliinput.h"
#include "cli/clirequest.h"
#include "records/computationsettings.h"

#include "records/logcheck.h"
#include "engine/showntext.h"
#include "engine/vezerror.h"
#include "fileio/filenames.h"
#include "fileio/platformfile.h"
#include "fileio/wholefile.h"

#include <QDir>
#include <QJsonArray>
#include <cstdio>

namespace {

// Command-line bytes are in the local 8-bit encoding, so they are converted with fromLocal8Bit.
QString q(const std::string &s) { return QString::fromLocal8Bit(s.c_str()); }

QJsonArray texts(const std::vector<std::string> &cells)
{
    QJsonArray out;
    for (const std::string &c : cells)
        out.append(QString::fromStdString(c));
    return out;
}

} // namespace

InputFacts inputFactsOf(const std::string &file)
{
    // Standard input has no path to reopen, so its size and SHA-256 come from the fingerprint
    // taken when its bytes were read.
    if (!isStandardInput(file))
        return InputFacts::of(FileNames::fromBytes(file));
    const WholeFile::Fingerprint read = standardInputFingerprint();
    InputFacts f;
    f.path = QStringLiteral("standard input");
    f.size = read.size;
    f.sha256 = read.sha256;
    return f;
}

QString logPath(const CliArgs &a)
{
    QStringList arguments;
    // Only --home is passed on; without it the list stays empty and defaultPath picks the folder
    // itself.
    if (!a.home.empty())
        arguments << QStringLiteral("--home") << q(a.home);
    return ComputationLog::defaultPath(arguments);
}

QJsonObject tableResults(const std::vector<std::string> &header, const std::vector<std::vector<std::string>> &rows)
{
    QJsonArray lines;
    for (const std::vector<std::string> &row : rows)
        lines.append(texts(row));
    // Gives {"results": {"header": [...], "rows": [[...], ...]}}, with every cell a string.
    return QJsonObject{{QStringLiteral("results"), QJsonObject{{QStringLiteral("header"), texts(header)},
                                                               {QStringLiteral("rows"), lines}}}};
}

QJsonObject stopResults(const std::string &message)
{
    return QJsonObject{{QStringLiteral("stop"), QString::fromStdString(message)}};
}

std::vector<ComputationLog::Appended> logComputations(const CliArgs &a, const std::vector<InputFacts> &inputs,
                                                      const std::vector<QJsonObject> &outcomes)
{
    std::vector<QJsonObject> entries;
    // Pairs go by index up to the shorter of the two vectors, so any extra inputs or outcomes get
    // no line.
    for (size_t i = 0; i < inputs.size() && i < outcomes.size(); ++i) {
        // A copy of the outcome, so the caller's object stays as it was while the common keys are
        // added.
        QJsonObject entry = outcomes[i];
        entry.insert(QStringLiteral("kind"), QStringLiteral("compute"));
        entry.insert(QStringLiteral("by"), QStringLiteral("vezcalc"));
        entry.insert(QStringLiteral("input"), inputs[i].json());
        // The settings as the window logs them, so that "Open again" recomputes this result.
        const bool csv = readsAsCsv(a, FileNames::toBytes(inputs[i].path).toStdString());
        entry.insert(QStringLiteral("settings"), logSettings(computationOf(a, csv)));
        entries.push_back(entry);
    }
    // All entries go to the log in one appendAll call.
    const std::vector<ComputationLog::Appended> appended = ComputationLog(logPath(a)).appendAll(entries);
    // Only the first result is looked at: its warning if it failed, else its notice. At most one
    // line goes to standard error, and the results are returned either way.
    if (!appended.empty() && !appended.front().ok)
        std::fprintf(stderr, "vezcalc: warning: %s\n", qPrintable(appended.front().warning));
    else if (!appended.empty() && !appended.front().notice.isEmpty())
        std::fprintf(stderr, "vezcalc: warning: %s\n", qPrintable(appended.front().notice));
    return appended;
}

ComputationLog::Appended logComputation(const CliArgs &a, const InputFacts &input, const QJsonObject &outcome)
{
    return logComputations(a, {input}, {outcome}).front();
}

int runVerifyLog(const CliArgs &a)
{
    // A FILE given to --verify-log wins; otherwise the log of the program folder is checked.
    const QString path = a.verifyLogFile.empty() ? logPath(a) : q(a.verifyLogFile);
    LogAnchor anchor;
    // A malformed --expect stops the run with status 2 before the log is touched.
    if (!a.expect.empty() && !LogAnchor::parse(q(a.expect), anchor)) {
        std::fprintf(stderr, "vezcalc: --expect %s is not SEQ:SHA256 (a sequence number, a colon, 64 hex digits)\n",
                     a.expect.c_str());
        return 2;
    }
    // What is wrong and what to give instead, in vezcalc's own words.
    const QString shown = QString::fromStdString(vez::shownText(FileNames::toBytes(path).toStdString()));
    // Missing paths and folders get a hint that names the log's file name; every other kind falls
    // through to the read, which reports its own failure.
    switch (PlatformFile::kindOf(path)) {
    case PlatformFile::Kind::Missing:
        std::fprintf(stderr, "vezcalc: --verify-log: there is no log %s: name the log file (%s)\n", qPrintable(shown),
                     qPrintable(ComputationLog::fileName));
        return 2;
    case PlatformFile::Kind::Folder:
        std::fprintf(stderr, "vezcalc: --verify-log: %s is a folder: name the log file in it (%s)\n", qPrintable(shown),
                     qPrintable(QDir::toNativeSeparators(QDir(path).filePath(ComputationLog::fileName))));
        return 2;
    default: break;
    }
    std::string content;
    try {
        content = WholeFile::read(path);
    } catch (const vez::VezError &e) {
        // A FileRefused carries its own reason; any other VezError is described by its number.
        const auto *refused = dynamic_cast<const vez::FileRefused *>(&e);
        std::fprintf(stderr, "vezcalc: --verify-log: cannot read %s: %s\n", qPrintable(shown),
                     refused ? refused->reason().c_str() : vez::errorDescription(e.number()));
        return 2;
    }
    // The anchor is passed only when --expect was given; a null pointer asks for the chain check
    // alone.
    const LogCheck check = checkLog(QByteArray::fromStdString(content), a.expect.empty() ? nullptr : &anchor);
    for (const QString &note : check.notes)
        std::printf("%s: %s\n", qPrintable(path), qPrintable(note));
    std::printf("%s: %s\n", qPrintable(path), qPrintable(check.text()));
    // The last entry is printed only for an unbroken log with at least one entry. Without --expect
    // a caveat follows; with it, the match line appears only when checkLog found no anchor
    // problem.
    if (check.brokenLine == 0 && check.lastSequence > 0) {
        std::printf("%s: last entry #%lld, SHA-256 %s\n", qPrintable(path), static_cast<long long>(check.lastSequence),
                    qPrintable(check.lastSha256));
        if (a.expect.empty())
            std::printf("%s: note: %s\n", qPrintable(path), qPrintable(lastEntryCaveat(check)));
        else if (check.anchorProblem.isEmpty())
            std::printf("%s: entry #%lld matches the anchor\n", qPrintable(path), static_cast<long long>(anchor.sequence));
    }
    return check.intact() ? 0 : 1;
}
