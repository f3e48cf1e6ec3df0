#pragma once
// The main window: wiring over the window session (session/windowsession.h).
//
// How data flows: event -> session -> answer -> controls. A control's event runs its handler
// (named after control and event). The handler reads the event (which box, which entry, what
// was typed) and calls the session's command for it; the session decides with what it holds
// (the loaded file, the lists, the options as values, the shared values, the last outcome) and
// answers with ordered steps: controls or groups to show, hide or caption, boxes to set, lists
// to fill, messages, graphs to draw, files to load, a computation to run. apply() walks the
// steps. A box set by a step runs its own handler there and then (signals that fire on
// programmatic change), so option cascades run as the program has always run them; the options
// follow their controls into the session before any handler reads them (bindOptions). The
// compute command answers before and after the engine's run, recalculate and a reading file
// answer at once (an error inside is a step too, raised where it happened), a graph command
// gets a plan from the session and the window draws it, and a stop walks its row of the
// session's stop table. Busy is the session's state; the pointer shows it. The controls are
// plain members, found in tests by name, listed below by group with the role of each group.
//
// Files: start-up, activation, closing, the timer, the source type and °F here
// (frmmeankinetictemp.cpp); applying answers and binding the options (_answer.cpp); the
// controls and their layout (_controls.cpp); the data folder (_folder.cpp); the energy defaults
// (_energy.cpp) and input (_energyinput.cpp); loading a file (_load.cpp) and one from outside
// (_openfile.cpp); the compute command (_compute.cpp) and its stops (_stops.cpp); the options
// (_options.cpp); the graphs (_graphs.cpp, _plotmouse.cpp); recalculate (_recalc.cpp); reading
// files (_classical.cpp); the reading list and grids (_listgrid.cpp); the maker's links
// (_links.cpp).
#include "app/graphwindows.h"
#include "engine/series.h"
#include "graphs/plotframe.h"
#include "session/controlgroups.h"
#include "session/stopplan.h"
#include "session/windowsession.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

struct AppContext;
struct LoggedComputation;
class CsvFormatPanel;
class TimeAnalysisWindow;
class TimeChoicesPanel;
class EquationPicture;
class FrmChangePath;
class GridView;
class MakerLogo;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;
class ReadingListView;
class ReselectComboBox;
class ResultFile;
class WindowRecords;
namespace RecordReport {
struct Graph;
}
namespace vez {
struct ClassicalResult;
struct ComputeOutcome;
struct Message;
struct ComputeChoices;
struct ComputeRequest;
struct RecalcOutcome;
struct RecalcPart;
}

class FrmMeanKineticTemp : public QWidget {
    Q_OBJECT
public:
    explicit FrmMeanKineticTemp(AppContext &context, QWidget *parent = nullptr);
    ~FrmMeanKineticTemp() override;

    static const QString baseTitle; // "KALORIX  II - Mean Kinetic Temperature Calculation"
    // The size the layout is designed for; a smaller screen draws it smaller (Twips::scale).
    static constexpr double designWidthTwips = 20490, designHeightTwips = 10020;

    AppContext &context() { return m_ctx; }
    // What the window works on and decides: the loaded file, the lists, the options, the last
    // computation. Other windows build on it.
    session::WindowSession &session() { return m_session; }
    const session::WindowSession &session() const { return m_session; }
    GraphWindows &graphWindows() { return m_graphs; }

    // The window's size in twips for the layout rules ("the window's width/height"): the
    // client area, which is what the controls are placed in.
    double formWidth() const;
    double formHeight() const;

    // How the program ends when the main window closes (tests replace it).
    std::function<void()> endProgram;
    // The help file: the program's folder and VEZ.hlp (set at start-up).
    QString helpFile;
    // The program's own file: the validation report is made again when it is older.
    QString programFile = QCoreApplication::applicationFilePath();

    // Empties a drop-down list and fills it with `items`, leaving no entry chosen and running
    // no handler (a list that is only refilled loads nothing).
    static void fillList(QComboBox *box, const QStringList &items);

    // ---- Controls (object names as the program knows them), by group ----

    // The source: the kind of file (reading file or CSV), the data folder, the file list, °F.
    QGroupBox *Frame1;
    QRadioButton *optType(int index) const { return m_optType.at(size_t(index)); }
    QLabel *Label5;
    QLabel *lblCurrentPath;
    QPushButton *cmdChangePath;
    QPushButton *cmdRefresh;
    ReselectComboBox *cboData;
    QCheckBox *chkF;

    // The activation energy as typed, its unit, the default and the quarter-to-double sweep.
    QLabel *Label2;
    QLineEdit *txtActivationEnergy;
    QRadioButton *optUnit(int index) const { return m_optUnit.at(size_t(index)); }
    QPushButton *cmdDefault;
    QCheckBox *chkAE;

    // The single result (group Result) and the command that computes the list again.
    QLabel *Label3;
    QLineEdit *txtVEZ;
    QLabel *lblF;
    QPushButton *cmdRecalc;

    // The reading list with its count (group Count), the row averages, and its commands.
    QLabel *Label1;
    QLabel *lblNtemp;
    ReadingListView *lstTemp;
    ReadingListView *lstAverage;
    QPushButton *cmdFind;
    QPushButton *cmdGraph;
    QPushButton *cmdGraphSelected;
    QPushButton *cmdReport = nullptr;   // the report of record (frmmeankinetictemp_records.cpp)
    QPushButton *cmdHistory = nullptr;  // the computation history
    QCheckBox *chkPointOnly;

    // The loaded CSV file.
    GridView *fpVEZ;
    CsvFormatPanel *m_formatPanel;  // how the loaded CSV file was read, under fpVEZ
    TimeChoicesPanel *m_timeChoices;  // time rule, bad times and period, under the format line

    // The CSV frame: the choices (groups CsvChoices, CsvFrame), Get VEZ, the results grid
    // (the green box) and the status line over it.
    QGroupBox *fraCSV;
    QLabel *Label4;
    ReselectComboBox *cboColumn;
    QLabel *Label6;
    ReselectComboBox *cboDataSet;
    QCheckBox *chkExcludeColumn1;
    QCheckBox *chkAverages;
    QCheckBox *chkLowHigh;
    QCheckBox *chkAllDataSet;
    QCheckBox *chkUnequalTime;
    QPushButton *cmdComputeVEZ;
    QPushButton *cmdGraphAllCols;
    GridView *fpResult;
    QPushButton *cmdExpandGreenBox;
    QLabel *lblStatus;

    // The equation, the maker's lines and links, and the timer of the title colour.
    EquationPicture *picEquation;
    QLabel *lblProductName;
    QLabel *lblCopyright;
    QLabel *lblCompany;
    QLabel *lblROzir1;
    MakerLogo *picROzir2;
    QTimer *Timer1;

    // Other windows of the program, while they are open.
    QPointer<FrmChangePath> frmChangePath;
    QPointer<QWidget> frmJ2C;
    QPointer<TimeAnalysisWindow> frmTimeAnalysis;  // at most one, on the loaded file

    // ---- Start-up, activation, closing, timer, option state ----
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void Timer1_Timer();
    void optType_Click(int index);
    void chkF_Click();

    // ---- The data folder ----
    void cmdRefresh_Click();
    void cmdChangePath_Click();
    // Clears cboData and lists the files of the data folder matching `pattern`.
    void fillFileList(const QString &pattern, bool leaveOutResultFile = false);
    // The change-folder window took its folder: the window shows it and starts afresh.
    void takeChosenFolder();

    // ---- Activation energy ----
    // Back to 83.144 kJ/mole without the unit-change message (kcalUnit first, then the text,
    // then the unit button).
    void resetActivationEnergy();
    // The conversion hint in the tips of txtActivationEnergy and chkAE; `extraBlank` adds the
    // further blank that the change handler and the default command append.
    void updateConversionHint(bool extraBlank);

    // ---- Loading a source file and computing ----
    void cboData_Click();
    // The classical reading file's own road from the file selection.
    void processClassicalFile(const QString &path);
    void cmdComputeVEZ_Click();
    void chkAverages_Click();
    void chkLowHigh_Click();
    void chkExcludeColumn1_Click();
    void chkUnequalTime_Click();
    void chkAE_Click();
    void chkAllDataSet_Click();
    void cboColumn_Change();
    void cboColumn_Click();
    void cboDataSet_Change();
    void cboDataSet_Click();
    void timeChoices_Change(const session::TimeChoices &chosen);
    // The Time analysis window: opened on the loaded file, shown the choices again after the
    // time line changed them, given the next file picked (closed when it has no timestamps).
    void openTimeAnalysis();
    void timeAnalysisShowChoices();
    void timeAnalysisFollowFile();
    // Leading columns that take no part: 0 while chkExcludeColumn1 is clear, else the file's
    // label columns.
    int exclusionCount() const { return m_session.exclusionCount(); }

    // ---- Opening a file from outside (frmmeankinetictemp_openfile.cpp) ----
    // A file manager's "Open with" or a later start handing its file over: the file's folder
    // becomes the data folder and the file is picked as the user picks it. Waits while a
    // computation, a dialog or the change-folder window is open.
    void openFile(const QString &path);
    // The file named on the program's command line, absolute; empty without one.
    static QString fileArgument(const QStringList &arguments);

    // ---- The energy input, the commands, the list and grid handlers, the links ----
    void txtActivationEnergy_Change();
    // The typed character (8 for backspace, 13 for Enter ...); set it to 0 to discard the key.
    void txtActivationEnergy_KeyPress(int &keyAscii);
    // A key pressed in the box, before the key filter: navigation passes by, Enter runs the
    // command, a paste and select-all work; true when the key is taken or discarded.
    bool txtActivationEnergy_KeyDown(QKeyEvent *key);
    // A paste as typing: each character through the key filter, then the change handler once.
    void txtActivationEnergy_Paste(const QString &text);
    // The box's menu with its paste going through txtActivationEnergy_Paste (the caller owns it).
    QMenu *txtActivationEnergy_Menu();
    void txtActivationEnergy_ContextMenu(const QPoint &globalPos);
    void optUnit_Click(int index);
    void cmdDefault_Click();
    void Label2_DblClick();
    void cmdRecalc_Click();
    void cmdGraph_Click();
    void cmdGraphSelected_Click();
    void cmdGraphAllCols_Click();
    void cmdReport_Click();
    void cmdHistory_Click();
    // A computation of the log opened again: its file picked, its settings put back, computed.
    void openAgain(const LoggedComputation &entry);
    WindowRecords &records() { return *m_records; }
    void cmdFind_Click();
    void chkPointOnly_Click();
    void cmdExpandGreenBox_Click();
    void lstTemp_Click();
    void lstTemp_DblClick();
    void lstTemp_KeyUp(int key, Qt::KeyboardModifiers shift);
    void lstTemp_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void fpVEZ_DblClick(int col, int row);
    void fpResult_DblClick(int col, int row);
    // The grids' tip-fetch events: the tip text of a cell, or nothing for no tip.
    std::optional<QString> fpVEZ_TextTipFetch(int col, int row);
    std::optional<QString> fpResult_TextTipFetch(int col, int row);
    // The plot window's mouse, in the picture's user units (frmmeankinetictemp_plotmouse.cpp).
    void picPlot_MouseMove(double x, double y);
    void picPlot_MouseDown(double x, double y);
    void picPlot_MouseUp(double x, double y);
    void lblCopyright_DblClick();
    void lblROzir1_DblClick();
    void lblProductName_DblClick();
    void picEquation_DblClick();
    void picROzir2_DblClick();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void createControls();     // frmmeankinetictemp_controls.cpp
    void placeControls();      // frmmeankinetictemp_controls.cpp
    void setDesignTexts();     // frmmeankinetictemp_controls.cpp
    void setAccessibility();   // frmmeankinetictemp_controls.cpp
    void connectHandlers();
    // The options follow their controls into the session before any handler runs.
    void bindOptions();
    void syncChoice(const QComboBox *box);
    // Fills a list of choices as fillList does and tells the session.
    void fillChoices(QComboBox *box, const QStringList &items);
    // Walks a command's answer, step by step (frmmeankinetictemp_answer.cpp).
    void apply(const session::Answer &answer);
    void applyStep(const session::Step &step);
    QWidget *control(session::Control c) const;
    // The computation log, the report and the history (frmmeankinetictemp_records.cpp).
    void setUpRecords();
    void computationEnded(const QString &kind);
    // The file the window computes (the session's computedPath) is protected from the window's
    // own writes.
    void protectComputedFile();
    // The graphs of the report: the one the plot window last drew, drawn again from the session
    // onto the report's canvas (drawLastGraph), and the selected range while its window shows it.
    std::vector<RecordReport::Graph> reportGraphs();
    void drawLastGraph(Canvas &c);
    void setVisibleAll(std::initializer_list<QWidget *> widgets, bool visible);
    void showGroup(session::ControlGroup group, bool visible);
    // The session's busy state (WindowSession::busy).
    bool busy() const;

    // Loading (frmmeankinetictemp_load.cpp).
    void loadCsvFile(const QString &path);
    // The file's label columns, and the caption of chkExcludeColumn1 that names them.
    void setLabelColumns(int count);

    // The compute command (frmmeankinetictemp_compute.cpp).
    void computeRun();
    void prepareRequest(vez::ComputeRequest &request);
    void runUnequalTimeMode(vez::ComputeRequest &request);
    void runMainMode(vez::ComputeRequest &request);
    void openResultFile(const std::vector<std::string> &header);
    void startStatus(const QString &text, bool shown);
    void closeOpenFiles() noexcept;
    // Walks the stop's row of the stop table (frmmeankinetictemp_stops.cpp).
    void applyStop(session::Stop stop, const vez::Message *message, int errorNumber = 0,
                   const std::string &refusal = {});

    // The graphs (frmmeankinetictemp_graphs.cpp).
    struct AllColumnsUse {
        session::GraphUse kind = session::GraphUse::Command;
        std::optional<std::pair<size_t, size_t>> block;      // the selected-range window's block
        std::function<void(Canvas &, double scale)> afterBody;
    };
    vez::SeriesContext seriesContext() const;
    session::GraphTexts graphTexts() const;
    double drawInto(PlotWindow *w, const std::function<double(Canvas &)> &draw, bool focusGraph);
    bool drawProfileGraph(session::GraphUse use, const std::function<void(Canvas &, double)> &afterCaption);
    bool drawAllColumnsGraph(const AllColumnsUse &use);
    void drawSelectedGraph(const plot::Run &run, long readings, bool overlay);
    // The plot windows' wiring, readout and mouse (frmmeankinetictemp_plotmouse.cpp).
    void wirePlotWindow(PlotWindow &w);
    QString hoverReadout(const PlotWindow &w, double x, double y) const;
    bool plotMouseIgnored() const;
    // The recalculate command and the results table (frmmeankinetictemp_recalc.cpp).
    void markSelectedBlock();
    void showResultTable(const session::ResultTable &table);
    // The reading list and the grids (frmmeankinetictemp_listgrid.cpp).
    bool listSelectedRun(plot::Run &run) const;
    void markListBlock(const plot::Run &run);
    void redrawWithListBlock();
    void markFound();
    void offerToEditSource(bool fromList);
    // The green box's small height in twips; the window grows it to half its own height more.
    static constexpr double kSmallGreenBox = 1485;
    void sizeGreenBox(bool expand);

    // The option handlers (frmmeankinetictemp_options.cpp). An option handler that sets other
    // options from code runs their handlers too; the computation they all ask for runs once,
    // when the outermost handler is done.
    // An option handler: its command's answer applied, inside the option's re-entry rules.
    void runOptionCommand(const char *tag, const std::function<session::Answer()> &command);
    void recompute(bool honourSuppress = true);

    AppContext &m_ctx;
    session::WindowSession m_session;  // before the controls: the views show its data
    GraphWindows m_graphs;
    std::array<QRadioButton *, 2> m_optType{};
    std::array<QRadioButton *, 2> m_optUnit{};

    std::unique_ptr<ResultFile> m_resultFile;
    QString m_statusText;            // "Processing " and its dots
    bool m_statusShown = false;      // the status line shows its dots (not in the time-weighted mode)
    WindowRecords *m_records = nullptr;  // a child of the window
    // The graph the plot window last drew, and whether its command drew it (or a repaint), for
    // the report; while the report draws it again, the canvas it draws onto instead.
    enum class LastGraph { None, Profile, AllColumns } m_lastGraph = LastGraph::None;
    bool m_lastGraphByCommand = true;
    Canvas *m_reportCanvas = nullptr;
};
