#include "app/windowrecords.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "engine/classicalfile.h"
#include "engine/formula.h"
#include "engine/showntext.h"
#include "engine/vezerror.h"
#include "records/computationsettings.h"
#include "session/windowsession.h"
#include "source/systemlocale.h"
#include "report/validationreport.h"
#include "results/resultfile.h"
#include "fileio/wholefile.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {

// A text of the log on screen: its controls and bidi marks escaped, whole.
QString shown(const QString &text) { return QString::fromStdString(vez::escapedText(text.toStdString())); }

vez::Message box(const QString &text, vez::MessageIcon icon = vez::MessageIcon::Exclamation)
{
    vez::Message m;
    m.icon = icon;
    for (const QString &line : text.split(QLatin1Char('\n')))
        m.lines.push_back(line.toStdString());
    return m;
}

QJsonObject outcomeOf(const WindowComputation &c)
{
    if (c.stopped)
        return QJsonObject{{QStringLiteral("stop"), c.stopMessage.isEmpty() ? QStringLiteral("the computation stopped")
                                                                             : c.stopMessage}};
    QJsonArray rows;
    for (const QStringList &r : c.rows)
        rows.append(QJsonArray::fromStringList(r));
    QJsonObject results{{QStringLiteral("header"), QJsonArray::fromStringList(c.header)}, {QStringLiteral("rows"), rows}};
    if (!c.vez.isEmpty())
        results.insert(QStringLiteral("vez"), c.vez + c.fahrenheit);
    return QJsonObject{{QStringLiteral("results"), results}};
}

// The result a history line shows: the single VEZ, else the first result of the table.
QString resultText(const QJsonObject &entry)
{
    if (entry.contains(QStringLiteral("stop")))
        return QStringLiteral("stopped");
    const QJsonObject results = entry.value(QStringLiteral("results")).toObject();
    if (results.contains(QStringLiteral("vez")))
        return results.value(QStringLiteral("vez")).toString().simplified();
    // The first result line of the table: the line naming the data set above it says little.
    for (const QJsonValue &row : results.value(QStringLiteral("rows")).toArray()) {
        const QJsonArray cells = row.toArray();
        if (cells.size() < 2 || cells.first().toString().startsWith(QLatin1String("Data set"))
            || cells.at(1).toString().trimmed().isEmpty())
            continue;
        return cells.first().toString().trimmed() + QStringLiteral(": ") + cells.at(1).toString().trimmed();
    }
    return QString();
}

// A reading list's figures: the list the window holds computed again, as long as it still
// gives the result shown.
void addListContent(RecordReport::FileRecord &file, const WindowComputation &c, const session::WindowSession &s)
{
    const vez::Computation &o = c.computation;
    const vez::ClassicalResult r = vez::computeClassical(s.data.readings.items(), s.shared.lowHighMode == 1, o.energy,
                                                         o.kcal(), o.sweep, SystemLocale::numbers());
    if (r.stop || QString::fromStdString(r.vezText).trimmed() != c.vez.trimmed())
        return;
    file.series = RecordReport::seriesTable(vez::readingListFigures(r.readings, r.result, o.sweep, r.sweepResults, r.sweep));
    // A single result has no result file in the window: its table as a result file lays it out.
    if (!o.sweep) {
        const vez::ClassicalTable table = vez::classicalTable(r, false);
        file.header.clear();
        for (const std::string &field : table.header)
            file.header << QString::fromStdString(field);
        file.rows.clear();
        for (const std::vector<std::string> &row : table.rows) {
            QStringList line;
            for (const std::string &cell : row)
                line << QString::fromStdString(cell);
            file.rows.push_back(line);
        }
    }
}

// The series' figures and the time analysis of a delimited file's computation: its request
// runs again over the rows it read (the period's, when it had one), as long as the session still holds that computation.
// A reading file's figures from the reading list.
void addSessionContent(RecordReport::FileRecord &file, const WindowComputation &c, const session::WindowSession &s)
{
    if (!c.computation.csv() && c.kind == QLatin1String("compute")) {
        addListContent(file, c, s);
        return;
    }
    const std::optional<session::LastOutcome> &last = s.lastOutcome();
    if (!c.outcomeTable || !last || last->request.grid != &s.computedGrid() || last->result.table != *c.outcomeTable)
        return;
    const vez::ComputeRequest &rq = last->request;
    try {
        const vez::ComputeOutcome out = RecordReport::addDelimitedContent(file, rq, s.computedFormat(), c.path.toStdString(),
                                                                          c.computation);
        // Another outcome than the one shown: its figures are not this computation's.
        if (out.table != *c.outcomeTable)
            file.series.clear();
    } catch (const std::exception &) {
        // The report still states the result as shown; the figures beside it are left out.
        file.series.clear();
    }
}

} // namespace

void takeResultLines(WindowComputation &c, const session::ShownResult &shown)
{
    const session::ResultTable &t = shown.table;
    std::vector<QStringList> lines{QString::fromStdString(ResultFile::headerLine(shown.header)).split(QLatin1Char('\t'))};
    for (const std::vector<std::string> &row : t.rows)
        lines.push_back(QString::fromStdString(ResultFile::line(row, t.columns, /*trim*/ !t.sweep)).split(QLatin1Char('\t')));
    qsizetype width = 1;  // the trailer's lines
    for (const QStringList &line : lines)
        width = std::max(width, line.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        QStringList &line = lines[i];
        if (line.join(QString()).trimmed().isEmpty())
            break;
        while (line.size() < width)
            line << QString();
        if (i == 0)
            c.header = std::move(line);
        else
            c.rows.push_back(std::move(line));
    }
}

WindowRecords::WindowRecords(AppContext &ctx, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_log(ComputationLog::defaultPath(QCoreApplication::arguments())),
      m_poll(new QTimer(this))
{
    // The written line is taken up once the thread is done, without waiting for it.
    m_poll->setInterval(50);
    // The first tick comes once the window has drawn what the computation shows: only then
    // does the line's work start, on a thread of its own, so that it never competes with the
    // graph; the later ticks take the written line up once it is done, without waiting.
    connect(m_poll, &QTimer::timeout, this, [this] {
        if (m_job) {
            m_pending = std::async(std::launch::async, std::move(m_job));
            m_job = nullptr;
        } else if (!m_pending.valid() || m_pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            flush();
        }
    });
}

WindowRecords::~WindowRecords()
{
    if (m_job || m_pending.valid())
        flush();  // the computation's line still goes into the log
}

InputFacts WindowRecords::factsOf(const QString &path)
{
    if (const std::optional<InputFacts> known = knownFacts(path))
        return *known;
    const InputFacts facts = InputFacts::of(path);
    m_facts.insert(path, facts);
    return facts;
}

std::optional<InputFacts> WindowRecords::knownFacts(const QString &path) const
{
    const QFileInfo info(path);
    const auto known = m_facts.constFind(path);
    if (known != m_facts.cend() && known->size == info.size() && known->modified == info.lastModified())
        return *known;
    return std::nullopt;
}

void WindowRecords::computed(WindowComputation c)
{
    // The lines go into the log in the order of the computations.
    flush();
    const std::optional<InputFacts> known = knownFacts(c.path);
    m_job = [c = std::move(c), known, log = m_log]() mutable {
        InputFacts input = known ? *known : InputFacts::of(c.path);
        Logged logged{std::move(c), std::move(input), {}};
        QJsonObject entry = outcomeOf(logged.computation);
        entry.insert(QStringLiteral("kind"), logged.computation.kind);
        entry.insert(QStringLiteral("by"), QStringLiteral("window"));
        entry.insert(QStringLiteral("input"), logged.input.json());
        entry.insert(QStringLiteral("settings"), logSettings(logged.computation.computation));
        logged.appended = log.append(entry);
        return logged;
    };
    m_poll->start();
}

void WindowRecords::flush()
{
    m_poll->stop();
    if (!m_job && !m_pending.valid())
        return;
    Logged logged = m_job ? m_job() : m_pending.get();
    m_job = nullptr;
    m_facts.insert(logged.computation.path, logged.input);
    // A log that cannot be written never stops the work; the window says so once per reason.
    if (!logged.appended.ok && logged.appended.warning != m_lastWarning) {
        m_lastWarning = logged.appended.warning;
        m_ctx.dialogs.show(box(QStringLiteral("The computation log cannot be written:\n%1").arg(logged.appended.warning)));
    } else if (logged.appended.ok && !logged.appended.notice.isEmpty() && logged.appended.notice != m_lastWarning) {
        m_lastWarning = logged.appended.notice;
        m_ctx.dialogs.show(box(logged.appended.notice));
    }
    m_last = std::move(logged);
}

void WindowRecords::messageShown(const vez::Message &message) { m_message = QString::fromStdString(message.text("\n")); }

QString WindowRecords::takeMessage() { return std::exchange(m_message, QString()); }

void WindowRecords::report(const std::function<std::vector<RecordReport::Graph>()> &graphs,
                           session::WindowSession &session)
{
    flush();
    if (!m_last) {
        m_ctx.dialogs.show(box(QStringLiteral("There is no computation to report yet.\nCompute a VEZ first, then "
                                              "write its report.")));
        return;
    }
    if (m_last->computation.stopped) {
        m_ctx.dialogs.show(box(QStringLiteral("The last computation stopped: there is no result to report.\nCompute "
                                              "again, then write its report.")));
        return;
    }
    const std::optional<QString> path = m_ctx.dialogs.saveFileName(
        QStringLiteral("Report of record"), m_ctx.programFolder.filePath(QStringLiteral("VEZ_Report.pdf")),
        QStringLiteral("PDF document (*.pdf)"));
    if (!path)
        return;
    // A year of readings takes some seconds to compute again, draw and write.
    session.setHourglass(true);
    const auto normal = qScopeGuard([&session] { session.setHourglass(false); });
    const WindowComputation &c = m_last->computation;
    RecordReport::Facts f;
    f.computed = m_last->appended.ok ? m_last->appended.time : QDateTime::currentDateTime();
    f.user = ComputationLog::userName();
    f.host = ComputationLog::hostName();
    f.settings = RecordReport::settingLines(c.computation);
    f.validation = ValidationReport::evaluate(ValidationReport::referenceCases());
    f.logFile = m_log.path();
    RecordReport::FileRecord file;
    file.input = m_last->input;
    file.header = c.header;
    file.rows = c.rows;
    file.format = c.format;
    addSessionContent(file, c, session);
    file.graphs = graphs();
    file.logSequence = m_last->appended.ok ? m_last->appended.sequence : 0;
    file.logSha256 = m_last->appended.sha256;
    file.logWarning = m_last->appended.warning;
    f.files.push_back(file);
    QByteArray bytes;
    try {
        bytes = RecordReport::write(*path, f);
    } catch (const vez::VezError &e) {
        m_ctx.dialogs.show(box(QStringLiteral("The report cannot be written:\n%1\n%2")
                                   .arg(QDir::toNativeSeparators(*path), QString::fromLatin1(vez::errorDescription(e.number())))));
        return;
    }
    const ComputationLog::Appended own = m_log.append(RecordReport::logEntry(f, *path, bytes, QStringLiteral("window")));
    if (!own.ok)
        m_ctx.dialogs.show(box(QStringLiteral("The report was written, but the computation log cannot be written:\n%1")
                                   .arg(own.warning)));
}

std::vector<LoggedComputation> WindowRecords::recent(int count) const
{
    std::vector<LoggedComputation> out;
    std::string content;
    try {
        content = WholeFile::read(m_log.path());
    } catch (const vez::VezError &) {
        return out;  // no log yet
    }
    const QList<QByteArray> lines = QByteArray::fromStdString(content).split('\n');
    for (auto line = lines.crbegin(); line != lines.crend() && int(out.size()) < count; ++line) {
        const QJsonObject entry = QJsonDocument::fromJson(*line).object();
        if (entry.value(QStringLiteral("kind")).toString() != QLatin1String("compute")
            && entry.value(QStringLiteral("kind")).toString() != QLatin1String("recalculate"))
            continue;
        const QJsonObject input = entry.value(QStringLiteral("input")).toObject();
        out.push_back({entry.value(QStringLiteral("seq")).toInteger(), entry.value(QStringLiteral("time")).toString(),
                       input.value(QStringLiteral("path")).toString(), input.value(QStringLiteral("sha256")).toString(),
                       resultText(entry), entry.value(QStringLiteral("settings")).toObject()});
    }
    return out;
}

// The file of a past computation: gone or moved, or changed since (another hash), is said
// before it opens; a changed file opens only when the user wants it.
bool WindowRecords::reopenChecks(const LoggedComputation &entry)
{
    if (!QFileInfo(entry.path).isFile()) {
        m_ctx.dialogs.show(box(QStringLiteral("The file of computation #%1 is no longer where it was logged; it has "
                                              "moved or is gone:\n%2")
                                   .arg(entry.sequence)
                                   .arg(shown(entry.path))));
        return false;
    }
    // The file as it is now, not as the last computation read it.
    const InputFacts now = InputFacts::onDisk(entry.path);
    if (!entry.sha256.isEmpty() && now.sha256 != entry.sha256) {
        vez::Message question = box(QStringLiteral("The file of computation #%1 has changed since it was logged: its "
                                                   "SHA-256 differs.\n%2\nlogged: %3\nnow: %4\nOpen it anyway?")
                                        .arg(entry.sequence)
                                        .arg(shown(entry.path), shown(entry.sha256), now.sha256.isEmpty() ? QStringLiteral("(unreadable)") : now.sha256));
        question.buttons = vez::MessageButtons::YesNo;
        question.defaultButton = vez::Message::Default::No;
        return m_ctx.dialogs.show(question) == vez::MessageAnswer::Yes;
    }
    return true;
}

vez::Computation WindowRecords::settingsOf(const LoggedComputation &entry)
{
    vez::ReadComputation read = readLogSettings(entry.settings);
    if (!read.dropped.empty()) {
        QStringList names;
        for (const std::string &name : read.dropped)
            names << shown(QString::fromStdString(name));
        m_ctx.dialogs.show(box(QStringLiteral("Computation #%1 was logged with settings this version does not know; "
                                              "it opens again without them:\n%2")
                                   .arg(entry.sequence)
                                   .arg(names.join(QStringLiteral(", ")))));
    }
    return std::move(read.computation);
}

std::optional<LoggedComputation> WindowRecords::showHistory(QWidget *parent)
{
    flush();
    const std::vector<LoggedComputation> entries = recent(50);
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmHistory"));
    dialog.setWindowTitle(QStringLiteral("Computation history"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("The latest computations of the log %1").arg(shown(QDir::toNativeSeparators(m_log.path())))));
    auto *table = new QTableWidget(int(entries.size()), 4, &dialog);
    table->setObjectName(QStringLiteral("grdHistory"));
    table->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("Time"), QStringLiteral("File"), QStringLiteral("Result")});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    for (int r = 0; r < int(entries.size()); ++r) {
        const LoggedComputation &e = entries[size_t(r)];
        // A name or header of the log is shown as everywhere else: controls and bidi marks as
        // escapes (the log keeps the real name, which "Open again" uses).
        const QStringList cells{QString::number(e.sequence), shown(e.time), shown(e.path), shown(e.result)};
        for (int c = 0; c < cells.size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    table->resizeColumnsToContents();
    if (!entries.empty())
        table->selectRow(0);
    layout->addWidget(table);
    auto *buttons = new QHBoxLayout;
    auto *open = new QPushButton(QStringLiteral("&Open again"), &dialog);
    open->setObjectName(QStringLiteral("cmdOpenAgain"));
    open->setEnabled(!entries.empty());
    auto *close = new QPushButton(QStringLiteral("Close"), &dialog);
    close->setObjectName(QStringLiteral("cmdCloseHistory"));
    buttons->addStretch();
    buttons->addWidget(open);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    connect(open, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(table, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);
    dialog.resize(760, 360);
    if (dialog.exec() != QDialog::Accepted || table->currentRow() < 0 || table->currentRow() >= int(entries.size()))
        return std::nullopt;
    const LoggedComputation &picked = entries[size_t(table->currentRow())];
    if (!reopenChecks(picked))
        return std::nullopt;
    return picked;
}
