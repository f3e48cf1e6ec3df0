#include "app/timeanalysiswindow.h"

#include "engine/computation.h"
#include "engine/csvlayout.h"
#include "engine/formula.h"
#include "engine/localzone.h"
#include "engine/parallel.h"
#include "engine/rowtimes.h"
#include "engine/series.h"
#include "engine/vezerror.h"
#include "graphs/timegraph.h"
#include "graphview/graphexport.h"
#include "graphview/qtcanvas.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>
#include <thread>

namespace {

const QSize kGraphPixels(960, 525);

std::string num(double x) { return std::isfinite(x) ? vez::formatGeneral(x) : std::string(); }

} // namespace

TimeAnalysisWindow::TimeAnalysisWindow(const vez::DataGrid &grid, const vez::CsvFormat &format, const QString &fileName,
                                       QWidget *parent)
    : QWidget(parent, Qt::Window), m_grid(grid), m_format(format)
{
    setObjectName(QStringLiteral("frmTimeAnalysis"));
    setWindowTitle(QStringLiteral("Time analysis - %1").arg(fileName));
    setAttribute(Qt::WA_DeleteOnClose);
    txtFrom = new QLineEdit(this);
    txtFrom->setObjectName(QStringLiteral("txtFrom"));
    txtFrom->setPlaceholderText(QStringLiteral("first reading"));
    txtTo = new QLineEdit(this);
    txtTo->setObjectName(QStringLiteral("txtTo"));
    txtTo->setPlaceholderText(QStringLiteral("after the last reading"));
    txtZone = new QLineEdit(this);
    txtZone->setObjectName(QStringLiteral("txtZone"));
    txtZone->setText(QString::fromStdString(vez::LocalZone().name()));
    txtWindow = new QLineEdit(QStringLiteral("30d"), this);
    txtWindow->setObjectName(QStringLiteral("txtWindow"));
    txtEnergy = new QLineEdit(QStringLiteral("83.144"), this);
    txtEnergy->setObjectName(QStringLiteral("txtEnergy"));
    cboLimits = new QComboBox(this);
    cboLimits->setObjectName(QStringLiteral("cboLimits"));
    cboLimits->setEditable(true);
    cboLimits->addItems({QString(), QStringLiteral("2:8"), QStringLiteral("15:25"), QStringLiteral("15:30"),
                         QStringLiteral("-25:-15")});
    cboLimits->setToolTip(QStringLiteral("Limits in \u00B0C as LOW:HIGH, a preset or typed; empty for none"));
    cboProbe = new QComboBox(this);
    cboProbe->setObjectName(QStringLiteral("cboProbe"));
    auto *cmdAnalyse = new QPushButton(QStringLiteral("Analyse"), this);
    cmdAnalyse->setObjectName(QStringLiteral("cmdAnalyse"));
    cmdAnalyse->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("From:"), txtFrom);
    form->addRow(QStringLiteral("To:"), txtTo);
    form->addRow(QStringLiteral("Time zone:"), txtZone);
    auto *form2 = new QFormLayout;
    form2->addRow(QStringLiteral("Rolling window:"), txtWindow);
    form2->addRow(QStringLiteral("Limits (\u00B0C):"), cboLimits);
    form2->addRow(QStringLiteral("Energy (kJ/mole):"), txtEnergy);
    auto *top = new QHBoxLayout;
    top->addLayout(form);
    top->addLayout(form2);
    auto *right = new QVBoxLayout;
    right->addWidget(cmdAnalyse);
    right->addStretch();
    right->addWidget(new QLabel(QStringLiteral("Graph of:"), this));
    right->addWidget(cboProbe);
    top->addLayout(right);

    grdStats = new QTableWidget(this);
    grdStats->setObjectName(QStringLiteral("grdStats"));
    grdStats->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdStats->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    picGraph = new QLabel(this);
    picGraph->setObjectName(QStringLiteral("picGraph"));
    picGraph->setFixedSize(kGraphPixels);
    picGraph->setContextMenuPolicy(Qt::CustomContextMenu);
    lblStatus = new QLabel(QStringLiteral("Analysing..."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdStats);
    layout->addWidget(picGraph, 0, Qt::AlignHCenter);
    layout->addWidget(lblStatus);

    m_canvas = std::make_unique<QtCanvas>(kGraphPixels);
    connect(cmdAnalyse, &QPushButton::clicked, this, [this] { analyse(); });
    connect(cboProbe, &QComboBox::currentIndexChanged, this, [this] { showGraph(); });
    connect(picGraph, &QLabel::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Copy graph"), this, &TimeAnalysisWindow::copyGraph)->setShortcut(QKeySequence::Copy);
        menu.addAction(QStringLiteral("Save graph as..."), this, [this] { saveGraph(); })->setShortcut(QKeySequence::Save);
        menu.exec(picGraph->mapToGlobal(pos));
    });
    askSaveFileName = [this](const QString &name) -> std::optional<QString> {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save graph as"), name, graphFileFilters());
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    };
}

TimeAnalysisWindow::~TimeAnalysisWindow() = default;

QString TimeAnalysisWindow::status() const { return lblStatus->text(); }
const QImage &TimeAnalysisWindow::graphImage() const { return m_canvas->image(); }

bool TimeAnalysisWindow::analyse()
{
    auto refuse = [this](const std::string &why) {
        lblStatus->setText(QString::fromStdString(why));
        return false;
    };
    try {
        const vez::LocalZone zone(txtZone->text().trimmed().toStdString());
        // The window's fields as a computation: the energy read by the program's energy rule,
        // the period, rolling window and limits by the parsers vezcalc's options use.
        vez::Computation c;
        c.energy = txtEnergy->text().trimmed().toStdString();
        if (!(vez::readActivationEnergy(c.energy, false).kJ > 0))
            return refuse("The activation energy must be a positive number.");
        c.from = txtFrom->text().trimmed().toStdString();
        c.to = txtTo->text().trimmed().toStdString();
        const std::optional<double> window = vez::parseDuration(txtWindow->text().toStdString());
        if (!window)
            return refuse("The rolling window takes days (30d) or hours (24h).");
        c.rollingSeconds = *window;
        if (!cboLimits->currentText().trimmed().isEmpty()) {
            c.limits = vez::parseLimits(cboLimits->currentText().toStdString());
            if (!c.limits)
                return refuse("Limits are LOW:HIGH in \u00B0C with LOW below HIGH, e.g. 2:8.");
        }
        vez::TimeAnalysisOptions o;
        try {
            o = vez::timeAnalysisOptions(c, zone, "\"From\"", "\"To\"");
        } catch (const std::invalid_argument &e) {
            return refuse(std::string("The period cannot be used: ") + e.what() + ".");
        }
        m_limits = c.limits;
        m_zone = zone.name();

        const int rows = m_grid.rowsInUse();
        const vez::RowTimes times = vez::rowTimes(m_grid, m_format, rows, zone);
        if (!m_format.hasTimes())
            return refuse("This file has no timestamp column: the analysis over time needs a date and time.");
        if (!times.ok())
            return refuse("Row " + std::to_string(times.badRow) + ": cannot read the time \"" + times.badText + "\".");
        if (!times.missingRows.empty() && o.series.badTimes == vez::BadTimeRule::Refuse)
            return refuse(times.missingText + ".");
        o.series.nominal = vez::nominalInterval(times.times);
        const int columns = vez::CsvLayout::dataColumnCount(m_grid, m_format);
        const int labels = vez::CsvLayout::detectExclusion(m_grid, m_format);
        vez::WorkerPool pool(int(std::max(1u, std::thread::hardware_concurrency())));
        if (m_probes.empty()) {
            const vez::SeriesContext ctx{m_grid, rows, m_format.inFahrenheit(false), m_format.numbers};
            const std::vector<vez::RowValues> values = vez::columnValues(ctx, labels + 1, columns - labels, pool);
            for (int p = 0; p < columns - labels; ++p) {
                Probe probe;
                probe.name = std::string(m_grid.cell(labels + 1 + p, 0));
                const std::vector<double> &v = values[size_t(p)].value;
                probe.values.assign(v.begin() + (v.empty() ? 0 : 1), v.end());
                m_probes.push_back(std::move(probe));
            }
        }
        pool.run(int(m_probes.size()), [&](int p) {
            m_probes[size_t(p)].analysis = vez::analyseProbe(times.times, m_probes[size_t(p)].values, o);
        });
        for (const Probe &p : m_probes) {
            if (p.analysis.series.refused())
                return refuse("Row " + std::to_string(p.analysis.series.backwardsRow) + ": the time goes backwards.");
            if (!p.analysis.hasReadings())
                return refuse(p.name + " has no reading in the period.");
        }
    } catch (const vez::VezError &e) {
        return refuse(e.detail().empty() ? vez::errorDescription(e.number()) : e.detail());
    }
    const vez::LocalZone zone(m_zone);
    auto when = [&](double t) { return vez::timestampText(t, zone); };
    QStringList header{"Probe", "Readings", "First", "Last", "Min \u00B0C", "Min at", "Max \u00B0C", "Max at",
                       "Mean \u00B0C", "Time-weighted mean \u00B0C", "SD \u00B0C", "VEZ \u00B0C", "VEZ \u00B0F", "Gaps",
                       "Gap h", "Highest rolling VEZ \u00B0C", "Window start", "Window end"};
    if (m_limits)
        header << "Below h" << "Above h" << "Excursions below" << "Excursions above";
    grdStats->clear();
    grdStats->setColumnCount(int(header.size()));
    grdStats->setHorizontalHeaderLabels(header);
    grdStats->setRowCount(int(m_probes.size()));
    for (size_t p = 0; p < m_probes.size(); ++p) {
        const vez::ProbeAnalysis &a = m_probes[p].analysis;
        const vez::ProbeStats &s = a.stats;
        std::vector<std::string> cells{m_probes[p].name, std::to_string(s.readings), when(s.firstTime),
                                       when(s.lastTime), num(s.min), when(s.minTime), num(s.max), when(s.maxTime),
                                       num(s.mean), num(s.timeWeightedMean), num(s.sd),
                                       num(vez::roundHalfUp(s.vez.celsius)), num(vez::roundHalfUp(s.vez.fahrenheit)),
                                       std::to_string(s.gaps), num(s.gapSeconds / 3600),
                                       num(vez::roundHalfUp(a.rolling.bestCelsius)), when(a.rolling.bestAfter),
                                       when(a.rolling.bestEnd)};
        if (a.limits)
            cells.insert(cells.end(), {num(a.limits->below.seconds / 3600), num(a.limits->above.seconds / 3600),
                                       std::to_string(a.limits->below.count), std::to_string(a.limits->above.count)});
        for (size_t k = 0; k < cells.size(); ++k)
            grdStats->setItem(int(p), int(k), new QTableWidgetItem(QString::fromStdString(cells[k])));
    }
    grdStats->resizeColumnsToContents();
    // Every probe's row in sight, up to a dozen.
    const int shown = std::min(12, grdStats->rowCount());
    grdStats->setFixedHeight(grdStats->horizontalHeader()->height() + shown * grdStats->verticalHeader()->defaultSectionSize()
                             + grdStats->horizontalScrollBar()->sizeHint().height() + 4);
    const QString chosen = cboProbe->currentText();
    {
        const QSignalBlocker quiet(cboProbe);
        cboProbe->clear();
        for (const Probe &p : m_probes)
            cboProbe->addItem(QString::fromStdString(p.name));
        cboProbe->setCurrentIndex(std::max(0, cboProbe->findText(chosen)));
    }
    showGraph();
    lblStatus->setText(QStringLiteral("%1 probes, zone %2").arg(m_probes.size()).arg(QString::fromStdString(m_zone)));
    return true;
}

void TimeAnalysisWindow::showGraph()
{
    const int p = cboProbe->currentIndex();
    if (p < 0 || size_t(p) >= m_probes.size() || !m_probes[size_t(p)].analysis.hasReadings())
        return;
    plot::TimeGraph g = plot::timeGraph(m_probes[size_t(p)].analysis, m_limits);
    const vez::LocalZone zone(m_zone);
    g.dateText = [zone](double t) { return vez::timestampText(t, zone).substr(0, 10); };
    g.title = m_probes[size_t(p)].name;
    auto fresh = std::make_unique<QtCanvas>(kGraphPixels);
    plot::drawTimeGraph(*fresh, g);
    m_canvas = std::move(fresh);
    picGraph->setPixmap(QPixmap::fromImage(m_canvas->image()));
}

void TimeAnalysisWindow::copyGraph()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(m_canvas->image());
}

bool TimeAnalysisWindow::saveGraph()
{
    if (!askSaveFileName)
        return true;
    const std::optional<QString> path = askSaveFileName(suggestedGraphFileName(QStringLiteral("VEZ time analysis")));
    if (!path || path->isEmpty())
        return true;
    if (exportPicture(*m_canvas, *path))
        return true;
    lblStatus->setText(QStringLiteral("The graph could not be saved as %1.").arg(*path));
    return false;
}

void TimeAnalysisWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copyGraph();
        return;
    }
    if (event->matches(QKeySequence::Save)) {
        saveGraph();
        return;
    }
    QWidget::keyPressEvent(event);
}
