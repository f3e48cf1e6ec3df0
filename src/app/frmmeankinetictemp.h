#pragma once
// The main window.
//
// How data flows: a control's event runs its handler (named after control and event); the
// handler reads the event, asks the layers below for the decision (the engine's request
// builder and runs, the session's stop table, control groups and label columns), and applies
// the answer to the controls: what to show, hide or caption, the messages, the graphs to draw
// and the result file. Every user action and every programmatic change of a control runs the
// same handler (signals that fire on programmatic change are used), so option cascades run as
// the program has always run them. The controls are plain members, found in tests by name.
//
// The handlers live in several files: start-up, activation, closing, the timer and the option
// state here (frmmeankinetictemp.cpp), the controls and their layout in
// frmmeankinetictemp_controls.cpp, the data folder in frmmeankinetictemp_folder.cpp, the
// activation-energy defaults in frmmeankinetictemp_energy.cpp, loading a source file in
// frmmeankinetictemp_load.cpp, the compute command in frmmeankinetictemp_compute.cpp and the
// options that shape the series in frmmeankinetictemp_options.cpp, the energy input in
// frmmeankinetictemp_energyinput.cpp, the graphs in frmmeankinetictemp_graphs.cpp and
// frmmeankinetictemp_plotmouse.cpp, the recalculate command in frmmeankinetictemp_recalc.cpp,
// classical reading files in frmmeankinetictemp_classical.cpp, the reading list and the grids
// in frmmeankinetictemp_listgrid.cpp, and the maker's links in frmmeankinetictemp_links.cpp.
#include "app/graphwindows.h"
#include "engine/series.h"
#include "graphs/plotframe.h"
#include "session/controlgroups.h"
#include "session/windowdata.h"
#include "session/stopplan.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

struct AppContext;
class CsvFormatPanel;
class EquationPicture;
class FrmChangePath;
class GridView;
class MakerLogo;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class ReadingListView;
class ReselectComboBox;
class ResultFile;
class WindowRecords;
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

    AppContext &context() { return m_ctx; }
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
    // The list for the selected source type: "*.VEZ" for classical files, else "*.CSV".
    void fillFileListForSourceType();
    // dataFolder = the trimmed caption of lblCurrentPath, or the default folder (shown) when empty.
    void takeDataFolderFromPath();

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
    // Leading columns that take no part: 0 while chkExcludeColumn1 is clear, else the file's
    // label columns.
    int exclusionCount() const;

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
    void optUnit_Click(int index);
    void cmdDefault_Click();
    void Label2_DblClick();
    void cmdRecalc_Click();
    void cmdGraph_Click();
    void cmdGraphSelected_Click();
    void cmdGraphAllCols_Click();
    void cmdReport_Click();
    void cmdHistory_Click();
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
    void connectHandlers();
    // The computation log, the report and the history (frmmeankinetictemp_records.cpp).
    void setUpRecords();
    void computationEnded(const QString &kind);
    void setVisibleAll(std::initializer_list<QWidget *> widgets, bool visible);
    void showGroup(session::ControlGroup group, bool visible);
    // The busy state the handlers respect: the hourglass, or a computation that has not shown
    // it yet.
    bool busy() const;

    // Loading (frmmeankinetictemp_load.cpp).
    void loadCsvFile(const QString &path);
    // The file's label columns, and the caption of chkExcludeColumn1 that names them.
    void setLabelColumns(int count);
    void measureSourceColumns();
    void markLabelColumn(int col);

    // The compute command (frmmeankinetictemp_compute.cpp).
    void computeRun();
    vez::ComputeChoices computeChoices() const;
    void prepareRequest(vez::ComputeRequest &request);
    void runUnequalTimeMode(vez::ComputeRequest &request);
    void runMainMode(vez::ComputeRequest &request);
    void openResultFile(const std::vector<std::string> &header);
    void showMainOutcome(vez::ComputeOutcome &outcome);  // takes the outcome's lists
    void stopRun(const vez::ComputeOutcome &outcome);
    void showResults(const vez::ComputeOutcome &outcome);
    void finishRun();
    void closeOpenFiles() noexcept;
    // Walks the stop's row of the stop table (frmmeankinetictemp_stops.cpp).
    void applyStop(session::Stop stop, const vez::Message *message, int errorNumber = 0);

    // The graphs (frmmeankinetictemp_graphs.cpp).
    enum class ProfileUse { Command, Repaint };
    struct AllColumnsUse {
        enum Kind { Command, Repaint } kind = Command;
        std::optional<std::pair<size_t, size_t>> block;      // the selected-range window's block
        std::function<void(Canvas &, double scale)> afterBody;
    };
    vez::SeriesContext seriesContext() const;
    const vez::PlotColumn &plotColumnsFrom(int first, int last, int col);
    plot::ReadingRange gridRangeScan();
    plot::SeriesValues listValues(size_t first, size_t count) const;
    plot::ReadingRange listRangeScan(const plot::SeriesValues &v) const;
    void keepRange(const plot::ReadingRange &r);
    plot::ReadingRange keptRange() const;
    bool decimalCommaStop(const plot::ReadingRange &r, int blankLines);
    plot::Captions baseCaptions() const;
    std::string vezCaptionLine(long readings) const;
    std::vector<double> averageValues(size_t first = 0, size_t count = SIZE_MAX) const;
    double drawInto(PlotWindow *w, const std::function<double(Canvas &)> &draw, bool focusGraph);
    bool profilePairCheck();
    bool drawProfileGraph(ProfileUse use, const std::function<void(Canvas &, double)> &afterCaption);
    bool drawAllColumnsGraph(const AllColumnsUse &use);
    void drawSelectedGraph(const plot::Run &run, long readings, bool overlay);
    // The plot windows' wiring, readout and mouse (frmmeankinetictemp_plotmouse.cpp).
    void wirePlotWindow(PlotWindow &w);
    QString hoverReadout(const PlotWindow &w, double x, double y) const;
    bool plotMouseIgnored() const;
    // The recalculate command (frmmeankinetictemp_recalc.cpp).
    void recalcRun();
    void recalcStop(const vez::RecalcPart &part);
    void markSelectedBlock();
    void recalcSweep(const vez::RecalcOutcome &out);
    void showSweepTable(const std::vector<std::vector<std::string>> &rows);
    // Classical reading files (frmmeankinetictemp_classical.cpp).
    void classicalRun(const QString &path);
    void classicalListStop(const vez::Message &message);
    void classicalGuardStop(const vez::ClassicalResult &result);
    void classicalSweep(const vez::ClassicalResult &result, double step);
    // The reading list and the grids (frmmeankinetictemp_listgrid.cpp).
    bool listSelectedRun(plot::Run &run) const;
    void markListBlock(const plot::Run &run);
    void redrawWithListBlock();
    void offerToEditSource(bool fromList);

    // The option handlers (frmmeankinetictemp_options.cpp). An option handler that sets other
    // options from code runs their handlers too; the computation they all ask for runs once,
    // when the outermost handler is done.
    void runOption(const char *tag, const std::function<void()> &body);
    // A typed change and a pick of the data set do the same.
    void dataSetChanged(const char *tag);
    void recompute(bool honourSuppress = true);
    void resetResultsDisplay();

    AppContext &m_ctx;
    session::WindowData m_data;  // before the controls: the views show it
    GraphWindows m_graphs;
    std::array<QRadioButton *, 2> m_optType{};
    std::array<QRadioButton *, 2> m_optUnit{};

    std::unique_ptr<ResultFile> m_resultFile;
    bool m_computing = false;        // the compute command is running (also before the hourglass shows)
    int m_optionDepth = 0;           // option handlers running, the outermost first
    bool m_recomputePending = false; // an option handler asked for a computation
    QString m_statusText;            // "Processing " and its dots
    bool m_pressInDrawing = false;   // a press marked a block start on the graph now shown
    long m_selectedFirst = 0;        // the selected-range window's first reading and scale
    double m_selectedScale = 0;
    bool m_statusShown = false;      // the status line shows its dots (not in the time-weighted mode)
    WindowRecords *m_records = nullptr;  // a child of the window
};
