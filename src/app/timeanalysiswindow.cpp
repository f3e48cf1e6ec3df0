/*
 * Runs a time analysis of the loaded file and shows it as a table with one row per probe and a
 * graph of the chosen probe. buildChoices lays out the time line and the window's own fields and
 * fills them from the shared options through showChoices. Any finished edit goes to choiceEdited,
 * which checks every field, writes them into the options and calls analyse. analyse fills
 * m_probes, then the table, the probe list and the graph. setFile only stores the file; an
 * analysis needs a later edit or a call to analyse.
 */
#include "app/timeanalysiswindow.h"

#include "app/timechoicespanel.h"
#include "engine/computation.h"
#include "engine/localzone.h"
#include "engine/numbertext.h"
#include "engine/rowtimes.h"
#include "engine/timeseries.h"
#include "engine/vezerror.h"
#include "graphs/timegraph.h"
#include "graphview/graphexport.h"
#include "graphview/graphkeeping.h"
#include "graphview/qtcanvas.h"
#include "report/computedfile.h"
#include "road/road.h"
#include "session/options.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// The graph in the 640 x 350 proportion, small enough for the window to fit a 1366 x 768 screen.
const QSize kGraphPixels(800, 438);
constexpr int kTableRows = 5;  // probes in sight before the table scrolls

// The storage classes offered in cboClass, in this order, each shown by its storageClassText.
const vez::StorageClassChoice kClasses[] = {vez::StorageClassChoice::None, vez::StorageClassChoice::Crt,
                                            vez::StorageClassChoice::Cct, vez::StorageClassChoice::CctSpikes};

// Keys whose values are timestamps: shownFigure cuts them to their first 16 characters.
bool isTime(const std::string &key)
{
    return key == "first" || key == "last" || key.ends_with("_time") || key == "max_rolling_after"
           || key == "max_rolling_end";
}

// Keys whose values are counts: shownFigure shows them as they come, not rounded to two decimals.
bool isCount(const std::string &key)
{
    return key == "readings" || key == "gaps" || key == "rolling_short" || key.starts_with("excursions_")
           || key == "class_excursions" || key == "class_outside";
}

// The table's headers: a figure that continues the one before it ("at", "after") names it.
QStringList headers(const std::vector<std::pair<std::string, std::string>> &fields)
{
    QStringList out;
    QString last;
    for (const auto &[key, value] : fields) {
        QString label = key == "probe" ? QStringLiteral("Probe") : RecordReport::timeLabel(key);
        // A label that starts in lower case continues the last capitalised one: after "Highest
        // (°C)", a label "at" becomes "Highest at", because section keeps only the text before the
        // first " (". Two continuations in a row both take the same name, since last changes only
        // in the else branch.
        if (!label.isEmpty() && label.front().isLower())
            label = last.section(QStringLiteral(" ("), 0, 0) + QLatin1Char(' ') + label;
        else
            last = label;
        out << label;
    }
    return out;
}

QLabel *caption(const QString &text, QWidget *parent) { return new QLabel(text, parent); }

} // namespace

TimeAnalysisWindow::TimeAnalysisWindow(session::Options &options, QWidget *parent)
    : QWidget(parent, Qt::Window), m_options(options)
{
    setObjectName(QStringLiteral("frmTimeAnalysis"));
    setWindowTitle(QStringLiteral("Time analysis"));
    // Closing, also by Esc in keyPressEvent, deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    buildChoices();

    grdStats = new QTableWidget(this);
    grdStats->setObjectName(QStringLiteral("grdStats"));
    grdStats->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows keep one height, so fillTable can size the table from defaultSectionSize.
    grdStats->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdStats->verticalHeader()->hide();
    picGraph = new QLabel(this);
    picGraph->setObjectName(QStringLiteral("picGraph"));
    picGraph->setFixedSize(kGraphPixels);
    picGraph->setContextMenuPolicy(Qt::CustomContextMenu);
    picGraph->setToolTip(QStringLiteral(" Ctrl+C to copy graph to Clipboard. Esc to close. "));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);

    // buildChoices has already set a QVBoxLayout on this widget; the table, graph and status go
    // below its choices.
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    layout->addWidget(grdStats);
    layout->addWidget(picGraph, 0, Qt::AlignHCenter);
    layout->addWidget(lblStatus);

    // GraphKeeping reads the canvas and its image through these lambdas, so it always sees the
    // canvas that showGraph last swapped in.
    m_canvas = std::make_unique<QtCanvas>(kGraphPixels);
    m_keeping = new GraphKeeping(
        this, [this]() -> const QtCanvas & { return *m_canvas; }, [this] { return m_canvas->image(); },
        QStringLiteral("VEZ time analysis"), askSaveFileName, onSaveFailed);
    connect(picGraph, &QLabel::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_keeping->showMenu(picGraph, pos); });
    askSaveFileName = [this](const QString &name) -> std::optional<QString> {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save graph as"), name, graphFileFilters());
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    };
    onSaveFailed = [this](const QString &path) {
        lblStatus->setText(QStringLiteral("The graph could not be saved as %1.").arg(path));
    };
    // A new probe choice only redraws the graph from m_probes; analyse blocks this signal while it
    // refills the list.
    connect(cboProbe, &QComboBox::currentIndexChanged, this, [this] { showGraph(); });
    // The whole window on the screen it opens on.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setMaximumSize(screen->availableGeometry().size());
}

TimeAnalysisWindow::~TimeAnalysisWindow() = default;

void TimeAnalysisWindow::buildChoices()
{
    // A change on the time line goes into the options and then through choiceEdited. So the
    // window's own fields are checked and written too, and the analysis runs again.
    m_timeLine = new TimeChoicesPanel(this, nullptr, m_options);
    m_timeLine->setObjectName(QStringLiteral("fraTimeAnalysisChoices"));
    // The window writes its own fields into the options, the time line's choices with them.
    m_timeLine->setChanged([this](const session::TimeChoices &chosen) {
        m_options.takeTimeChoices(chosen);
        choiceEdited();
    });
    txtZone = new QLineEdit(this);
    txtZone->setObjectName(QStringLiteral("txtZone"));
    // A blank field means this computer's zone, and the placeholder shows its name.
    txtZone->setPlaceholderText(QString::fromStdString(vez::LocalZone().name()));
    // Wide enough for a zone name of that length, plus 16 pixels of margin.
    txtZone->setMinimumWidth(txtZone->fontMetrics().horizontalAdvance(QStringLiteral("Europe/Berlin")) + 16);
    txtZone->setToolTip(QStringLiteral(" The zone the file's times are read in; blank: this computer's. "));
    txtWindow = new QLineEdit(this);
    txtWindow->setObjectName(QStringLiteral("txtWindow"));
    txtWindow->setToolTip(QStringLiteral(" The rolling VEZ's window: 30d, 24h, 90min. "));
    cboLimits = new QComboBox(this);
    cboLimits->setObjectName(QStringLiteral("cboLimits"));
    cboLimits->setEditable(true);
    cboLimits->addItems({QString(), QStringLiteral("2:8"), QStringLiteral("15:25"), QStringLiteral("15:30"),
                         QStringLiteral("-25:-15")});
    cboLimits->setToolTip(QStringLiteral("Limits in \u00B0C as LOW:HIGH, a preset or typed; empty for none"));
    cboClass = new QComboBox(this);
    cboClass->setObjectName(QStringLiteral("cboClass"));
    cboClass->setEditable(true);
    for (vez::StorageClassChoice c : kClasses)
        cboClass->addItem(QString::fromLatin1(vez::storageClassText(c)));
    cboClass->setToolTip(QStringLiteral(
        " The storage class the excursions are judged by: crt, cct, cct-spikes, or one of your own typed as "
        "range=2:8,allowed=0:15,spikes=25:24h,window=24h,vez=8 (spikes optional); empty for none. "));
    cboProbe = new QComboBox(this);
    cboProbe->setObjectName(QStringLiteral("cboProbe"));
    lblEnergy = new QLabel(this);
    lblEnergy->setObjectName(QStringLiteral("lblEnergy"));

    auto *row = new QHBoxLayout;
    const std::pair<QString, QWidget *> fields[] = {{QStringLiteral("Time zone:"), txtZone},
                                                    {QStringLiteral("Rolling window:"), txtWindow},
                                                    {QStringLiteral("Limits (\u00B0C):"), cboLimits},
                                                    {QStringLiteral("Class:"), cboClass},
                                                    {QStringLiteral("Graph of:"), cboProbe}};
    for (const auto &[text, field] : fields) {
        row->addWidget(caption(text, this));
        // The probe and zone fields take twice the stretch of the others.
        row->addWidget(field, field == cboProbe || field == txtZone ? 2 : 1);
        row->addSpacing(6);
    }
    row->addWidget(lblEnergy);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_timeLine);
    layout->addLayout(row);

    for (QLineEdit *box : {txtZone, txtWindow})
        connect(box, &QLineEdit::editingFinished, this, [this] { choiceEdited(); });
    // Editable combo boxes answer both a typed value (editingFinished on their line edit) and a
    // preset picked from the list (activated).
    connect(cboLimits->lineEdit(), &QLineEdit::editingFinished, this, [this] { choiceEdited(); });
    connect(cboLimits, &QComboBox::activated, this, [this] { choiceEdited(); });
    connect(cboClass, &QComboBox::activated, this, [this] { choiceEdited(); });
    connect(cboClass->lineEdit(), &QLineEdit::editingFinished, this, [this] { choiceEdited(); });
    // Setting the texts programmatically emits neither editingFinished nor activated, so building
    // the window runs no analysis.
    showChoices();
}

// Shows the options in the fields: limits as "low:high" through formatGeneral, or empty when there
// are none. The energy label is only shown here and is not edited in this window.
void TimeAnalysisWindow::showChoices()
{
    m_timeLine->showOptions();
    txtZone->setText(QString::fromStdString(m_options.zone));
    txtWindow->setText(QString::fromStdString(vez::durationInput(m_options.rollingSeconds)));
    cboLimits->setCurrentText(m_options.limits ? QStringLiteral("%1:%2")
                                                     .arg(QString::fromStdString(vez::formatGeneral(m_options.limits->low)),
                                                          QString::fromStdString(vez::formatGeneral(m_options.limits->high)))
                                               : QString());
    cboClass->setCurrentText(QString::fromStdString(vez::storageClassSetting(m_options.computation())));
    lblEnergy->setText(QStringLiteral("Energy %1 %2").arg(QString::fromStdString(m_options.energy),
                                                          QString::fromLatin1(vez::energyUnitText(m_options.unit))));
}

// The fields of this window written into the options; one the rules cannot read stops the
// analysis with its reason and leaves the options as they were.
void TimeAnalysisWindow::choiceEdited()
{
    // Checks run in order: window, limits, zone, class. The first one that fails refuses, and
    // nothing has been written yet.
    const std::string zone = txtZone->text().trimmed().toStdString();
    const std::optional<double> window = vez::parseDuration(txtWindow->text().toStdString());
    if (!window) {
        refuse("The rolling window takes days (30d), hours (24h) or minutes (90min).");
        return;
    }
    std::optional<vez::Limits> limits;
    // An empty limits box means no limits, not an error.
    if (!cboLimits->currentText().trimmed().isEmpty()) {
        limits = vez::parseLimits(cboLimits->currentText().toStdString());
        if (!limits) {
            refuse("Limits are LOW:HIGH in \u00B0C with LOW below HIGH, e.g. 2:8.");
            return;
        }
    }
    try {
        // A LocalZone is built only to test the name; its constructor throws VezError for a zone
        // it cannot use.
        vez::LocalZone{zone};
    } catch (const vez::VezError &e) {
        refuse(e.detail().empty() ? vez::errorDescription(e.number()) : e.detail());
        return;
    }
    // The class is parsed into a scratch Computation; only its storageClass and ownClass are
    // copied into the options below.
    vez::Computation storage;
    try {
        vez::setStorageClass(storage, cboClass->currentText().toStdString());
    } catch (const std::invalid_argument &e) {
        refuse(std::string("The class cannot be used: ") + e.what() + ".");
        return;
    }
    m_options.zone = zone;
    m_options.rollingSeconds = *window;
    m_options.limits = limits;
    m_options.storageClass = storage.storageClass;
    m_options.ownClass = storage.ownClass;
    // The owner is told before the analysis, so accepted options count even when analyse then
    // refuses.
    if (m_changed)
        m_changed();
    analyse();
}

// Keeps copies of the grid and format. It clears m_probes so that showGraph cannot draw the
// previous file's probes, but the table and probe list stay until the next analyse.
void TimeAnalysisWindow::setFile(const vez::DataGrid &grid, const vez::CsvFormat &format, const QString &fileName)
{
    m_grid = grid;
    m_format = format;
    m_fileName = fileName.toStdString();
    m_hasFile = true;
    m_probes.clear();
    setWindowTitle(QStringLiteral("Time analysis - %1").arg(fileName));
}

QString TimeAnalysisWindow::status() const { return lblStatus->text(); }
const QImage &TimeAnalysisWindow::graphImage() const { return m_canvas->image(); }

// Puts the reason in the status line and returns false, so callers can write "return refuse(...)".
// The table and graph are left as they were.
bool TimeAnalysisWindow::refuse(const std::string &why)
{
    lblStatus->setText(QString::fromStdString(why));
    return false;
}

bool TimeAnalysisWindow::analyse()
{
    if (!m_hasFile)
        return refuse("No file with timestamps is loaded in the main window.");
    vez::Computation c = m_options.computation();
    c.exclude.reset();  // the label columns as the load detects them
    try {
        const vez::LocalZone zone(c.zone);
        vez::TimeAnalysisOptions o;
        try {
            // A period the time line cannot read throws invalid_argument; periodRefusal turns it
            // into the user's message.
            o = vez::timeAnalysisOptions(c, zone, session::kFromName, session::kToName);
        } catch (const std::invalid_argument &e) {
            return refuse(vez::periodRefusal(session::kPeriodWords, {}, e.what()).text());
        }
        // Written as a negation so that a NaN energy is refused as well.
        if (!(o.eOverR > 0))
            return refuse("The activation energy must be a positive number.");
        vez::RoadOptions road;
        road.fromName = session::kFromName;
        road.toName = session::kToName;
        road.keepReadings = true;
        // m_analysed and m_zone change only after analyseTimes succeeds, so the table and graph
        // always use the options and zone of the last good analysis.
        m_probes = vez::analyseTimes(c, m_fileName, m_grid, m_format, zone, road);
        m_analysed = o;
        m_zone = zone.name();
    } catch (const vez::TimeStatsStop &stop) {
        m_probes.clear();
        return refuse(stop.what());
    } catch (const vez::VezError &e) {
        m_probes.clear();
        return refuse(e.detail().empty() ? vez::errorDescription(e.number()) : e.detail());
    }
    fillTable();
    // The probe shown before is kept by name. When it is gone, findText gives -1, which max turns
    // into the first probe. With signals blocked, showGraph runs once below and not once per added
    // item.
    const QString chosen = cboProbe->currentText();
    {
        const QSignalBlocker quiet(cboProbe);
        cboProbe->clear();
        for (const vez::ProbeTimes &p : m_probes)
            cboProbe->addItem(QString::fromStdString(p.name));
        cboProbe->setCurrentIndex(std::max(0, cboProbe->findText(chosen)));
    }
    showGraph();
    const vez::TimedSeries &s = m_probes.front().analysis.series;
    // The status gives the probe count, the zone, and the time step of the first probe's series
    // with the analysis's largest allowed gap.
    QString text = QStringLiteral("%1 probes, zone %2, %3").arg(m_probes.size()).arg(QString::fromStdString(m_zone),
                                                                QString::fromStdString(vez::stepsText(s.nominal, m_analysed.series.maxGap)));
    if (!s.skippedRows.empty()) {
        // Rows are skipped seldom: only then are the times read again to name each one's cause.
        const vez::RowTimes times = vez::rowTimes(m_grid, m_format, m_grid.rowsInUse(), vez::LocalZone(m_zone));
        const std::vector<size_t> missing(times.missingRows.begin(), times.missingRows.end());
        text += QStringLiteral("; ") + QString::fromStdString(vez::skippedRowsText(s.skippedRows, missing));
    }
    lblStatus->setText(text);
    return true;
}

QString TimeAnalysisWindow::shownFigure(const std::string &key, const std::string &value)
{
    // An empty value or a count is shown unchanged. A time keeps 16 characters. Anything else is
    // rounded to two decimals only when strtod reads the whole string: "3.14159" shows as "3.14",
    // while "12 h" stops at the space and is shown unchanged.
    if (value.empty() || isCount(key))
        return QString::fromStdString(value);
    if (isTime(key))
        return QString::fromStdString(value.substr(0, 16));
    char *end = nullptr;
    const double x = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || *end != '\0')
        return QString::fromStdString(value);
    return QString::asprintf("%.2f", x);
}

void TimeAnalysisWindow::fillTable()
{
    const vez::LocalZone zone(m_zone);
    grdStats->clear();
    grdStats->setRowCount(int(m_probes.size()));
    for (size_t p = 0; p < m_probes.size(); ++p) {
        // Headers and their tooltips, which show the raw keys, come from the first probe's fields
        // only.
        const auto fields = vez::probeFields(m_probes[p], m_analysed, zone);
        if (p == 0) {
            const QStringList names = headers(fields);
            grdStats->setColumnCount(int(names.size()));
            grdStats->setHorizontalHeaderLabels(names);
            for (int k = 0; k < int(fields.size()); ++k)
                grdStats->horizontalHeaderItem(k)->setToolTip(QString::fromStdString(fields[size_t(k)].first));
        }
        for (size_t k = 0; k < fields.size(); ++k)
            grdStats->setItem(int(p), int(k), new QTableWidgetItem(shownFigure(fields[k].first, fields[k].second)));
    }
    grdStats->resizeColumnsToContents();
    // The table shows 1 to kTableRows rows: 3 probes give 3 rows, 8 give 5 and a scroll bar, and 0
    // still leave room for one. The header, the horizontal scroll bar and 4 pixels are added on
    // top.
    const int shown = std::min(kTableRows, std::max(1, grdStats->rowCount()));
    grdStats->setFixedHeight(grdStats->horizontalHeader()->sizeHint().height()
                             + shown * grdStats->verticalHeader()->defaultSectionSize()
                             + grdStats->horizontalScrollBar()->sizeHint().height() + 4);
}

void TimeAnalysisWindow::showGraph()
{
    const int p = cboProbe->currentIndex();
    // With no choice, a stale index, or a probe without readings, nothing is drawn and the
    // previous picture stays.
    if (p < 0 || size_t(p) >= m_probes.size() || !m_probes[size_t(p)].analysis.hasReadings())
        return;
    const vez::LocalZone zone(m_zone);
    plot::TimeGraph g = plot::timeGraph(m_probes[size_t(p)].analysis, m_analysed.limits, zone);
    g.title = m_probes[size_t(p)].name;
    // The graph is drawn on a fresh canvas, and m_canvas is replaced only after drawing, so copy
    // and save never see a half-drawn graph.
    auto fresh = std::make_unique<QtCanvas>(kGraphPixels);
    plot::drawTimeGraph(*fresh, g);
    m_canvas = std::move(fresh);
    picGraph->setPixmap(QPixmap::fromImage(m_canvas->image()));
}

void TimeAnalysisWindow::copyGraph() { m_keeping->copyGraph(); }

// The graph is saved through GraphKeeping at printDpi; its result is returned unchanged.
bool TimeAnalysisWindow::saveGraph(double printDpi) { return m_keeping->saveGraph(printDpi); }

void TimeAnalysisWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc alone closes the window. Esc with a modifier, like every other key, goes first to
    // GraphKeeping (the tooltip's Ctrl+C), then to QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    if (m_keeping->keyPressed(event))
        return;
    QWidget::keyPressEvent(event);
}
