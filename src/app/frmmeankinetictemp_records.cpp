// The window's records: a line in the computation log when a computation ends, the "Report..."
// button for the report of record of the last one, and the history of the log, from which a
// past file opens again with its settings. The logic is WindowRecords'; this is the wiring.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/gridview.h"
#include "app/timechoicespanel.h"
#include "app/reselectcombobox.h"
#include "app/twips.h"
#include "app/windowrecords.h"
#include "graphview/plotwindow.h"
#include "fileio/wholefile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <stdexcept>

void FrmMeanKineticTemp::setUpRecords()
{
    m_records = new WindowRecords(m_ctx, this);
    cmdReport = new QPushButton(QStringLiteral("Re&port..."), this);
    cmdReport->setObjectName(QStringLiteral("cmdReport"));
    cmdReport->setToolTip(QStringLiteral(" Write the report of record of the last computation (PDF). "));
    // Right of "Points only", above the reading list: the row of Recalculate and Find is full.
    Twips::setGeometry(cmdReport, 2020, 3700, 1100, 375);
    cmdReport->hide();  // shown after a computation
    cmdHistory = new QPushButton(QStringLiteral("&History..."), this);
    cmdHistory->setObjectName(QStringLiteral("cmdHistory"));
    cmdHistory->setToolTip(QStringLiteral(" The latest computations of the log; open a past file again. "));
    Twips::setGeometry(cmdHistory, 3220, 3700, 1100, 375);
    // What a stop says goes into the log with it.
    m_ctx.errors.onShown = [this](const vez::Message &m) { m_records->messageShown(m); };
    connect(cmdReport, &QPushButton::clicked, this, &FrmMeanKineticTemp::cmdReport_Click);
    connect(cmdHistory, &QPushButton::clicked, this, &FrmMeanKineticTemp::cmdHistory_Click);
}

void FrmMeanKineticTemp::protectComputedFile()
{
    // The result file, a report or any other file the window writes never lands on the file
    // it computes (the program folder may be the data folder; a link may lead there).
    WholeFile::protectOnly(m_session.listedFile().trimmed().isEmpty() ? QString() : m_session.computedPath(),
                           QStringLiteral("the file being computed"));
}

// What the window shows at the end of a computation, for the log. A computation that found no
// file to work on is none.
void FrmMeanKineticTemp::computationEnded(const QString &kind)
{
    // The last message shown in the computation is its stop's; none outlives it.
    const QString said = m_records->takeMessage();
    if (m_session.listedFile().trimmed().isEmpty())
        return;
    const bool csv = m_session.options.csv();
    WindowComputation c;
    c.kind = kind;
    c.path = m_session.computedPath();
    c.computation = m_session.computation();
    if (csv) {
        c.format = RecordReport::formatLines(m_session.loadedFormat());
        if (kind == QLatin1String("compute") && m_session.lastOutcome())
            c.outcomeTable = m_session.lastOutcome()->result.table;
    }
    // The results as the results grid shows the result file: its header line, then its rows
    // down to the trailer, whose empty line starts what the log and the report state apart
    // (the file and the day); else the single result.
    const session::ShownResult &shown = m_session.shownResult();
    if (m_session.resultShown())
        takeResultLines(c, shown);
    if (shown.vezShown && !QString::fromStdString(shown.vez).trimmed().isEmpty()) {
        c.vez = QString::fromStdString(shown.vez);
        c.fahrenheit = QString::fromStdString(shown.fahrenheit);
        if (c.header.isEmpty()) {
            c.header = {QStringLiteral("VEZ")};
            c.rows.push_back({c.vez + c.fahrenheit});
        }
    }
    c.stopped = c.rows.empty();
    if (c.stopped)
        c.stopMessage = said;
    m_records->computed(std::move(c));
    cmdReport->show();
}

// The graph the plot window last drew, drawn again from the session's data at the report's
// size (whether or not that window is still open), and the selected range while its window
// shows it.
void FrmMeanKineticTemp::cmdReport_Click()
{
    if (busy())
        return;
    m_records->report([this] { return reportGraphs(); }, m_session);
}

std::vector<RecordReport::Graph> FrmMeanKineticTemp::reportGraphs()
{
    std::vector<RecordReport::Graph> graphs;
    if (m_lastGraph != LastGraph::None) {
        const QString title = m_lastGraph == LastGraph::Profile ? QStringLiteral("Temperature profile")
                                                                : QStringLiteral("All columns");
        try {
            graphs.push_back(RecordReport::graph(title, [this](Canvas &c) { drawLastGraph(c); }));
        } catch (const std::exception &e) {
            graphs.push_back({title, nullptr, QStringLiteral("The graph cannot be drawn: ") + QString::fromUtf8(e.what())});
        }
    }
    const PlotWindow *selected = m_graphs.frmGraphSelected;
    if (selected && selected->isVisible() && selected->drawing().operationCount() > 0)
        graphs.push_back(RecordReport::graph(QStringLiteral("Selected range"),
                                             [selected](Canvas &c) { selected->drawing().replay(c); }));
    return graphs;
}

void FrmMeanKineticTemp::drawLastGraph(Canvas &c)
{
    m_reportCanvas = &c;
    const auto back = qScopeGuard([this] { m_reportCanvas = nullptr; });
    AllColumnsUse columns;
    columns.kind = m_lastGraphByCommand ? session::GraphUse::Command : session::GraphUse::Repaint;
    const bool drawn =
        m_lastGraph == LastGraph::Profile
            ? drawProfileGraph(m_lastGraphByCommand ? session::GraphUse::Command : session::GraphUse::Repaint, {})
            : drawAllColumnsGraph(columns);
    if (!drawn)
        throw std::runtime_error("the readings stopped it");
}

// A past computation opened again: its file picked, then its settings put back, and computed.
void FrmMeanKineticTemp::cmdHistory_Click()
{
    if (busy())
        return;
    if (const std::optional<LoggedComputation> picked = m_records->showHistory(this))
        openAgain(*picked);
}

void FrmMeanKineticTemp::openAgain(const LoggedComputation &entry)
{
    // Written by this version, an earlier one (version 0: before the settings had one) or a
    // later one, whose settings unknown here are said and left out.
    const vez::Computation c = m_records->settingsOf(entry);
    m_session.options.keepUncontrolled(c);
    // "Data in °F" lets go of the picked file and a new unit clears the energy: both before.
    chkF->setChecked(c.fahrenheit);
    optUnit(c.kcal() ? 1 : 0)->setChecked(true);
    // The energy goes back before the file is picked: the pick must not find the box the unit
    // change left empty.
    txtActivationEnergy->setText(QString::fromStdString(c.energy));
    openFile(entry.path);
    chkAE->setChecked(c.sweep);
    if (optType(1)->isChecked()) {
        for (auto [box, text] : {std::pair{cboColumn, &c.column}, std::pair{cboDataSet, &c.dataSet}}) {
            const int index = box->findText(QString::fromStdString(*text));
            if (index >= 0)
                box->setCurrentIndex(index);
        }
        chkAverages->setChecked(c.rowAverage);
        chkLowHigh->setChecked(c.rowLowHigh);
        chkAllDataSet->setChecked(c.allDataSets);
        chkUnequalTime->setChecked(c.unequalTime);
        // "detected" is the box as the load left it; none left out clears it.
        if (c.exclude == 0)
            chkExcludeColumn1->setChecked(false);
        m_session.options.takeTimeChoices(session::timeChoicesOf(c));
        m_timeChoices->showOptions();
    }
    cmdComputeVEZ_Click();
}
