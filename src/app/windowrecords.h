#pragma once
// The window's records: a line in the computation log for every computation the window runs,
// the report of record of the last one, and the recent entries of the log, from which a past
// file opens again with its settings.
#include "engine/computation.h"
#include "records/computationlog.h"
#include "records/inputfacts.h"
#include "report/computedfile.h"
#include "report/recordreport.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <functional>
#include <future>
#include <optional>
#include <utility>
#include <vector>

struct AppContext;
class QWidget;
namespace session {
class WindowSession;
struct ShownResult;
}

// What the window shows when a computation ends.
struct WindowComputation {
    QString kind = QStringLiteral("compute");  // or "recalculate"
    QString path;                                // the input file, absolute
    vez::Computation computation;                // the settings: logged, reported, opened again
    std::vector<std::pair<QString, QString>> format;        // how a CSV file was read
    bool stopped = false;
    QString stopMessage;                         // what the stop said
    QStringList header;                          // the result table as the result file holds it
    std::vector<QStringList> rows;
    QString vez, fahrenheit;                     // the single result shown, if any
    // The results table of the session's last outcome, when this computation is that outcome
    // (a delimited file's): the report runs its request again for the series' figures.
    std::optional<std::vector<std::vector<std::string>>> outcomeTable;
};

// The result file's lines as the results grid holds them, into `c`: the header line, then the
// rows down to the first empty line, each cell as the file has it, every line as wide as the
// file's widest.
void takeResultLines(WindowComputation &c, const session::ShownResult &shown);

// A past computation of the log, as the history shows it.
struct LoggedComputation {
    qint64 sequence = 0;
    QString time, path, sha256, result;
    QJsonObject settings;
};

class WindowRecords : public QObject {
public:
    explicit WindowRecords(AppContext &ctx, QObject *parent = nullptr);
    ~WindowRecords() override;

    QString logPath() const { return m_log.path(); }
    void setLogPath(const QString &path) { m_log = ComputationLog(path); }

    // A computation ended. Its line is appended beside the window's work, on a thread of its
    // own, so that hashing the input and syncing the log never delay the graph; the input is
    // hashed once per load (path, size and time unchanged).
    void computed(WindowComputation c);
    // Waits for the pending line to be written, and takes its outcome.
    void flush();

    bool hasComputation() const { return m_last.has_value(); }
    // The report of the last computation, with the window's graphs (drawn by `graphs` once the
    // file is chosen), to a file the user picks; says why when there is nothing to report or
    // it cannot be written. A delimited file's series and time analysis come from `session`,
    // while it still holds that computation; the session is busy while it is written.
    void report(const std::function<std::vector<RecordReport::Graph>()> &graphs, session::WindowSession &session);

    // A message the window showed; the last one before a computation ends is its stop's.
    void messageShown(const vez::Message &message);
    // ... and taken (and forgotten) when it ends.
    QString takeMessage();

    // The last `count` computations of the log, the newest first.
    std::vector<LoggedComputation> recent(int count) const;
    // The history window; the computation picked to open again (after the checks of its file
    // passed or the user chose to go on), or none.
    std::optional<LoggedComputation> showHistory(QWidget *parent);

    // The facts of a file, hashed once per load.
    InputFacts factsOf(const QString &path);
    // Whether a logged file may open again: a file gone or moved is said, a changed one (its
    // hash differs) asked about.
    bool reopenChecks(const LoggedComputation &entry);
    // The settings of a past computation, as far as this version knows them (a line written
    // before they had a version too); the settings another version wrote that are left out
    // are said.
    vez::Computation settingsOf(const LoggedComputation &entry);

private:
    struct Logged {
        WindowComputation computation;
        InputFacts input;
        ComputationLog::Appended appended;
    };
    std::optional<InputFacts> knownFacts(const QString &path) const;

    AppContext &m_ctx;
    ComputationLog m_log;
    std::function<Logged()> m_job;  // the line of the last computation, not started yet
    std::future<Logged> m_pending;  // ... or being written
    QTimer *m_poll;
    std::optional<Logged> m_last;
    QHash<QString, InputFacts> m_facts;
    QString m_lastWarning;
    QString m_message;
};
