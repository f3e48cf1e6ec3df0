// The controls of the main window: creation, design texts and tips, and their places in twips.
// The window is laid out absolutely (no layouts), because the commands move and size controls
// by twips rules of their own.
#include "app/appcontext.h"
#include "app/csvformatpanel.h"
#include "app/dialogs.h"
#include "app/timechoicespanel.h"
#include "app/frmmeankinetictemp.h"

#include "app/equationpicture.h"
#include "app/gridview.h"
#include "app/makerlogo.h"
#include "app/makertexts.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "app/twips.h"
#include "engine/formula.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QRadioButton>
#include <QTimer>

namespace {

// The help file's topics F1 opens.
constexpr int kHelpStart = 1, kHelpSourceFiles = 2;

// Sets the Qt object name and returns the same pointer, so a control can be created and named in
// one expression.
template <class T>
T *named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The parent owns the new object and deletes it with itself. QTimer fits too, since only a QObject
// parent is needed.
template <class T>
T *make(QWidget *parent, const char *name)
{
    return named(new T(parent), name);
}

// The tip texts keep their surrounding blanks; setAccessibility trims them where it reuses a tip.
QString tip(const char *text) { return QString::fromUtf8(text); }

} // namespace

// Each control is created with its frame or the window as parent, and the twips in placeControls
// are measured from that parent. Siblings created later stack above earlier ones; the Tab order is
// set explicitly in setAccessibility.
void FrmMeanKineticTemp::createControls()
{
    Frame1 = make<QGroupBox>(this, "Frame1");
    m_optType[1] = make<QRadioButton>(Frame1, "optType_1");
    m_optType[0] = make<QRadioButton>(Frame1, "optType_0");
    // A QButtonGroup is exclusive by default, so at most one of the two source types is checked.
    // The ids match the array indexes that optType takes.
    auto *typeGroup = new QButtonGroup(this);
    typeGroup->addButton(m_optType[0], 0);
    typeGroup->addButton(m_optType[1], 1);
    // chkF belongs to the source frame, beside the type buttons.
    chkF = make<QCheckBox>(Frame1, "chkF");
    Label5 = make<QLabel>(Frame1, "Label5");
    lblCurrentPath = make<QLabel>(Frame1, "lblCurrentPath");
    cmdChangePath = make<QPushButton>(Frame1, "cmdChangePath");
    cmdRefresh = make<QPushButton>(Frame1, "cmdRefresh");
    cboData = make<ReselectComboBox>(Frame1, "cboData");

    Label2 = make<QLabel>(this, "Label2");
    txtActivationEnergy = make<QLineEdit>(this, "txtActivationEnergy");
    m_optUnit[0] = make<QRadioButton>(this, "optUnit_0");
    m_optUnit[1] = make<QRadioButton>(this, "optUnit_1");
    auto *unitGroup = new QButtonGroup(this);
    unitGroup->addButton(m_optUnit[0], 0);
    unitGroup->addButton(m_optUnit[1], 1);
    cmdDefault = make<QPushButton>(this, "cmdDefault");
    chkAE = make<QCheckBox>(this, "chkAE");

    Label3 = make<QLabel>(this, "Label3");
    txtVEZ = make<QLineEdit>(this, "txtVEZ");
    lblF = make<QLabel>(this, "lblF");
    Label1 = make<QLabel>(this, "Label1");
    lblNtemp = make<QLabel>(this, "lblNtemp");
    cmdRecalc = make<QPushButton>(this, "cmdRecalc");
    cmdFind = make<QPushButton>(this, "cmdFind");
    cmdGraph = make<QPushButton>(this, "cmdGraph");
    cmdGraphSelected = make<QPushButton>(this, "cmdGraphSelected");
    chkPointOnly = make<QCheckBox>(this, "chkPointOnly");

    // The list views are built over the session's reading and row-average data, so they show what
    // the session holds.
    lstTemp = named(new ReadingListView(m_session.data.readings, this), "lstTemp");
    lstAverage = named(new ReadingListView(m_session.data.rowAverages, this), "lstAverage");
    fpVEZ = named(new GridView(m_session.data.sourceGrid, this), "fpVEZ");
    // The format panel works on the source grid and the session's loaded file. Its reload runs the
    // file list's click handler again.
    m_formatPanel = new CsvFormatPanel(this, fpVEZ, m_session.loadedFile());
    m_formatPanel->setReload([this] { cboData_Click(); });
    m_formatPanel->setOpenTimeAnalysis([this] { openTimeAnalysis(); });
    // The time panel reads and writes the session's options directly.
    m_timeChoices = new TimeChoicesPanel(this, m_formatPanel, m_session.options);
    m_timeChoices->setChanged([this](const session::TimeChoices &chosen) {
        // The change handler runs before the choices are shown again.
        timeChoices_Change(chosen);
        timeAnalysisShowChoices();
    });

    fraCSV = make<QGroupBox>(this, "fraCSV");
    Label4 = make<QLabel>(fraCSV, "Label4");
    cboColumn = make<ReselectComboBox>(fraCSV, "cboColumn");
    Label6 = make<QLabel>(fraCSV, "Label6");
    cboDataSet = make<ReselectComboBox>(fraCSV, "cboDataSet");
    chkExcludeColumn1 = make<QCheckBox>(fraCSV, "chkExcludeColumn1");
    chkAverages = make<QCheckBox>(fraCSV, "chkAverages");
    chkLowHigh = make<QCheckBox>(fraCSV, "chkLowHigh");
    chkAllDataSet = make<QCheckBox>(fraCSV, "chkAllDataSet");
    chkUnequalTime = make<QCheckBox>(fraCSV, "chkUnequalTime");
    cmdComputeVEZ = make<QPushButton>(fraCSV, "cmdComputeVEZ");
    cmdGraphAllCols = make<QPushButton>(fraCSV, "cmdGraphAllCols");
    cmdExpandGreenBox = make<QPushButton>(fraCSV, "cmdExpandGreenBox");
    fpResult = make<GridView>(fraCSV, "fpResult");
    // The status label is a child of the CSV frame, so its twips are measured from the same corner
    // as the results grid's, as startStatus expects.
    lblStatus = make<QLabel>(fraCSV, "lblStatus");

    picEquation = make<EquationPicture>(this, "picEquation");
    picROzir2 = make<MakerLogo>(this, "picROzir2");
    lblProductName = make<QLabel>(this, "lblProductName");
    lblCompany = make<QLabel>(this, "lblCompany");
    lblROzir1 = make<QLabel>(this, "lblROzir1");
    lblCopyright = make<QLabel>(this, "lblCopyright");

    Timer1 = make<QTimer>(this, "Timer1");
    // 20000 ms, that is 20 seconds; the timer is not started here.
    Timer1->setInterval(20000);

    // The fixed-pitch reading list; the row-average list is data only and never shown.
    QFont courier(QStringLiteral("Courier New"));
    // 9 points, multiplied by the twips scale so the font grows with the rest of the window.
    courier.setPointSizeF(9 * Twips::scale());
    lstTemp->setFont(courier);
    lstAverage->hide();
    txtVEZ->setReadOnly(true);
    cmdGraph->hide(); // shown once there is a single profile to draw
    lblStatus->hide();
    lblCurrentPath->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblCurrentPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel *l : {lblProductName, lblCopyright}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
}

// Sets the captions and tips, then calls setAccessibility, which reads both, so the texts must be
// set first.
void FrmMeanKineticTemp::setDesignTexts()
{
    Frame1->setTitle(QStringLiteral("Source File"));
    m_optType[1]->setText(QStringLiteral("CSV"));
    m_optType[1]->setToolTip(tip(" Select this option if the source file is a Comma Separated Value file. "));
    m_optType[0]->setText(QStringLiteral("VEZ"));
    m_optType[0]->setToolTip(tip(" Select this option if the source file is a classical VEZ file. "));
    Label5->setText(QStringLiteral("Select a saved data set from the following folder:"));
    lblCurrentPath->setToolTip(tip(" The current folder for the source files. Click Change folder button to change. "));
    cmdChangePath->setText(QStringLiteral("Change folder"));
    cmdChangePath->setToolTip(tip(" Click to change path where VEZ files are stored. "));
    cmdRefresh->setText(QStringLiteral("Refresh"));
    cboData->setToolTip(tip(" Select a VEZ file from the list to compute VEZ. "));
    chkF->setText(QStringLiteral("Data in F"));
    chkF->setToolTip(tip(" Check this box if the source file contains temperature data in degree F. "));

    Label2->setText(QStringLiteral("Input Activation Energy:"));
    Label2->setToolTip(tip(" Double-click to display correlation tables between kJ/mole and kcal/mole. "));
    // The energy box starts from the engine's default text.
    txtActivationEnergy->setText(QString::fromLatin1(vez::kDefaultEnergyText));
    // One tip serves both unit buttons.
    const QString unitTip = tip(" kJ/mole = kcal/mole *  8.3144 / 1.987 ");
    m_optUnit[0]->setText(QStringLiteral("kJ/mole"));
    m_optUnit[0]->setToolTip(unitTip);
    m_optUnit[1]->setText(QStringLiteral("kcal/mole"));
    m_optUnit[1]->setToolTip(unitTip);
    // The & makes Alt+D the key; Recalculate, Find, Graph and Graph selected take Alt+R, Alt+F,
    // Alt+G and Alt+S the same way.
    cmdDefault->setText(QStringLiteral("Get &default value"));
    cmdDefault->setToolTip(tip(" Default value is 83.144 kJ/mole (or, 19.87 kcal/mole). "));
    chkAE->setText(QStringLiteral("AE, 1/4X --> 2X in 1/4X increment"));

    Label3->setText(QStringLiteral("Based on the data set, the VEZ is"));
    lblF->setToolTip(tip(" F = C * 9 / 5 +32 "));
    cmdRecalc->setText(QStringLiteral("&Recalculate"));
    cmdRecalc->setToolTip(tip(" Recalculate VEZ using current Activation Energy value. "));
    Label1->setText(QStringLiteral("Total # of temperature readings:"));
    cmdFind->setText(QStringLiteral("&Find"));
    cmdFind->setToolTip(tip(" Find something. All found values will be highlighted. "));
    cmdGraph->setText(QStringLiteral("&Graph"));
    cmdGraph->setToolTip(tip(" Generate a graph using the listed temperature readings. "));
    cmdGraphSelected->setText(QStringLiteral("Graph &selected"));
    cmdGraphSelected->setToolTip(tip(" Use the selected range to examine temperature profile. "));
    chkPointOnly->setText(QStringLiteral("Points only"));
    chkPointOnly->setToolTip(tip(" Check this box to plot data points only. Do not connect adjacent points by line. "));

    fraCSV->setTitle(QStringLiteral("Process CSV File"));
    Label4->setText(QStringLiteral("Select column:"));
    cboColumn->setToolTip(tip(" Select all columns or a specific column to process. "));
    Label6->setText(QStringLiteral("Select data:"));
    cboDataSet->setToolTip(tip(" Select all data or subset of data to process. "));
    chkExcludeColumn1->setText(QStringLiteral("Exclude column 1"));
    chkExcludeColumn1->setToolTip(tip(" Exclude column 1 information. "));
    chkAverages->setText(QStringLiteral("Use row average"));
    chkAverages->setToolTip(tip(" Compute row averages and use them to compute VEZ. "));
    chkLowHigh->setText(QStringLiteral("Use row low/high"));
    chkLowHigh->setToolTip(tip(" Determine row high/low values and use them to compute VEZ. "));
    chkAllDataSet->setText(QStringLiteral("All data sets"));
    chkAllDataSet->setToolTip(tip(" Compute VEZ using all options available in Select data box. "));
    chkUnequalTime->setText(QStringLiteral("Unequal time intervals"));
    cmdComputeVEZ->setText(QStringLiteral("Get VEZ"));
    cmdComputeVEZ->setToolTip(tip(" Click to compute VEZ. "));
    // Alt+G is "Graph"'s: the all-columns graph takes Alt+A.
    cmdGraphAllCols->setText(QStringLiteral("Graph &all columns"));
    cmdGraphAllCols->setToolTip(tip(" Generate a graph using the listed temperature readings. "));
    // "Expand" has no Alt key; setAccessibility gives it Ctrl+E, which setButtonCaption keeps when
    // the caption turns to Shrink.
    cmdExpandGreenBox->setText(QStringLiteral("Expand"));
    cmdExpandGreenBox->setToolTip(tip(" Expand the green box. "));
    lblStatus->setText(QStringLiteral("status"));

    lblProductName->setToolTip(tip(" Double-click to view validation information for KALORIX II. "));
    lblCopyright->setToolTip(MakerTexts::copyrightTip);
    lblCompany->setText(MakerTexts::productLine);
    lblROzir1->setText(MakerTexts::productAddress);
    picROzir2->setToolTip(MakerTexts::logoTip);
    // Must come last, since it reads the captions and tips set above.
    setAccessibility();
}

// Names for the controls that show no caption of their own (buttons and boxes are named by
// their captions), the keys of the main commands in their descriptions (the tips keep their
// texts), and the order in which Tab walks the window: the source, the energy, the CSV
// choices and Get VEZ with the results, the single result and the list commands, the list and
// the source grid.
void FrmMeanKineticTemp::setAccessibility()
{
    // Only controls without a caption of their own get a name here.
    const std::pair<QWidget *, const char *> names[] = {
        {txtActivationEnergy, "Input Activation Energy"},
        {txtVEZ, "Based on the data set, the VEZ is"},
        {lblF, "VEZ in degrees F"},
        {lblNtemp, "Total # of temperature readings"},
        {lblCurrentPath, "The current folder for the source files"},
        {cboData, "Source file"},
        {cboColumn, "Select column"},
        {cboDataSet, "Select data"},
        {lstTemp, "Temperature readings"},
        {fpVEZ, "Source data"},
        {fpResult, "Results (green box)"},
        {picEquation, "VEZ equation"},
        {picROzir2, "Maker logo"},
    };
    for (const auto &[w, name] : names)
        w->setAccessibleName(QString::fromUtf8(name));

    // Shortcuts beyond the captions' Alt keys, for the commands whose captions have none.
    const std::pair<QPushButton *, const char *> keys[] = {
        {cmdComputeVEZ, "F9"}, {cmdRefresh, "F5"}, {cmdChangePath, "Ctrl+O"}, {cmdExpandGreenBox, "Ctrl+E"},
    };
    // The explicit shortcuts; setButtonCaption keeps them through later caption changes.
    for (const auto &[button, key] : keys)
        button->setShortcut(QKeySequence(QString::fromLatin1(key)));
    // F1: the help at the focused control's topic where the help file has one (the source
    // controls: "Source files"), else at its start.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 on a control of the source list, or on anything inside the CSV frame (through
    // isAncestorOf), opens the source-files topic. chkF and the energy controls are not listed, so
    // they open the start topic.
    connect(help, &QShortcut::activated, this, [this] {
        const QWidget *focus = focusWidget();
        const QWidget *const source[] = {m_optType[0], m_optType[1], cmdChangePath, cmdRefresh, cboData, fraCSV};
        bool sourceTopic = false;
        for (const QWidget *w : source)
            sourceTopic = sourceTopic || (focus && w && (w == focus || w->isAncestorOf(focus)));
        m_ctx.dialogs.showHelpTopic(sourceTopic ? kHelpSourceFiles : kHelpStart);
    });
    // Covers every push button but no radio button or check box. An explicit shortcut comes first,
    // else the caption's Alt key: "&Recalculate" gets "Recalculate VEZ using current Activation
    // Energy value. Shortcut: Alt+R." in the platform's own key text.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        const QKeySequence key = button->shortcut().isEmpty() ? QKeySequence::mnemonic(button->text()) : button->shortcut();
        // A button with neither an explicit shortcut nor an Alt key gets no description.
        if (!key.isEmpty())
            button->setAccessibleDescription(button->toolTip().trimmed() + QStringLiteral(" Shortcut: ")
                                             + key.toString(QKeySequence::NativeText) + QLatin1Char('.'));
    }
    txtActivationEnergy->setAccessibleDescription(
        QStringLiteral("Enter runs Recalculate, or Get VEZ when a CSV file is loaded."));

    // Thirty widgets; lblF, lblNtemp, lstAverage and the pictures stay out of the chain.
    QWidget *const order[] = {
        m_optType[1], m_optType[0], chkF, cmdChangePath, cmdRefresh, cboData,
        txtActivationEnergy, m_optUnit[0], m_optUnit[1], cmdDefault, chkAE,
        cboColumn, cboDataSet, chkExcludeColumn1, chkAverages, chkLowHigh, chkAllDataSet, chkUnequalTime,
        cmdComputeVEZ, cmdGraphAllCols, cmdExpandGreenBox, fpResult,
        txtVEZ, cmdRecalc, cmdFind, cmdGraph, cmdGraphSelected, chkPointOnly, lstTemp, fpVEZ,
    };
    // Links each widget to the next, 29 calls for the 30 widgets.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Places in twips. The upper band holds the source frame and the energy input (left), the
// result display below them, and from 9450 at the right the CSV frame or the equation; the
// maker's lines sit under that. The lower band (reading list and source grid) starts at 4110.
void FrmMeanKineticTemp::placeControls()
{
    using Twips::setGeometry;
    // All values are in twips (left, top, width, height) and relative to the parent. The source
    // frame spans from 120 to 5520 across and from 60 to 2340 down.
    setGeometry(Frame1, 120, 60, 5400, 2280);
    setGeometry(m_optType[1], 150, 300, 900, 255);
    setGeometry(m_optType[0], 1100, 300, 900, 255);
    setGeometry(chkF, 2400, 300, 1900, 255);
    setGeometry(Label5, 150, 660, 5100, 255);
    setGeometry(lblCurrentPath, 150, 930, 5100, 300);
    setGeometry(cmdChangePath, 150, 1340, 1500, 375);
    setGeometry(cmdRefresh, 1750, 1340, 1200, 375);
    setGeometry(cboData, 150, 1830, 5100, 315);

    // The energy column starts at 5700, just right of the source frame's edge at 5520.
    setGeometry(Label2, 5700, 150, 2600, 255);
    setGeometry(txtActivationEnergy, 5700, 450, 1150, 315);
    setGeometry(m_optUnit[0], 6950, 480, 1100, 255);
    setGeometry(m_optUnit[1], 8050, 480, 1300, 255);
    setGeometry(cmdDefault, 5700, 870, 1900, 375);
    setGeometry(chkAE, 5700, 1320, 3650, 255);
    setGeometry(lblCopyright, 5700, 1700, 3650, 2340);

    // The result rows start at 2470, below the source frame's bottom at 2340.
    setGeometry(Label3, 120, 2470, 2850, 255);
    setGeometry(txtVEZ, 3000, 2430, 1150, 315);
    setGeometry(lblF, 4200, 2470, 1400, 255);
    setGeometry(Label1, 120, 2880, 2850, 255);
    setGeometry(lblNtemp, 3000, 2880, 1150, 255);
    setGeometry(cmdRecalc, 120, 3270, 1400, 375);
    setGeometry(cmdFind, 1620, 3270, 900, 375);
    setGeometry(cmdGraph, 2620, 3270, 900, 375);
    setGeometry(cmdGraphSelected, 3620, 3270, 1500, 375);
    setGeometry(chkPointOnly, 120, 3760, 1800, 255);

    setGeometry(lstTemp, 120, 4110, 4500, 5000);
    // Same box as the reading list; it stays hidden.
    setGeometry(lstAverage, 120, 4110, 4500, 5000);
    // 4740 = 120 + 4500 + 120, one gap right of the reading list.
    setGeometry(fpVEZ, 4740, 4110, 10000, 5000);

    // From 9450 for 10000 twips; SweepFrame later widens it to the window's right edge less 200.
    setGeometry(fraCSV, 9450, 60, 10000, 3225);
    // The controls from here to lblStatus are measured from the CSV frame's corner.
    setGeometry(Label4, 150, 320, 1300, 255);
    setGeometry(cboColumn, 1450, 280, 3000, 315);
    setGeometry(Label6, 150, 700, 1300, 255);
    setGeometry(cboDataSet, 1450, 660, 3000, 315);
    setGeometry(chkExcludeColumn1, 4700, 300, 2400, 255);
    setGeometry(chkAverages, 4700, 570, 2400, 255);
    setGeometry(chkLowHigh, 4700, 840, 2400, 255);
    setGeometry(chkAllDataSet, 7200, 300, 2400, 255);
    setGeometry(chkUnequalTime, 7200, 570, 2400, 255);
    setGeometry(cmdComputeVEZ, 150, 1110, 1300, 375);
    setGeometry(cmdGraphAllCols, 1550, 1110, 2000, 375);
    setGeometry(cmdExpandGreenBox, 3650, 1110, 1100, 375);
    // 9750 = 10000 - 250, the same rule SweepFrame keeps for the grid.
    setGeometry(fpResult, 120, 1620, 9750, 1485);
    // 220, 2120 is the grid's corner plus 100 and 500, the place startStatus also gives it.
    setGeometry(lblStatus, 220, 2120, 4000, 255);

    // The equation's design place, which PlaceEquation restores; it shares the right band with the
    // CSV frame.
    setGeometry(picEquation, 9885, 360, 9000, 2250);
    // The maker's lines sit at 3360, below the CSV frame's bottom edge at 3285.
    setGeometry(picROzir2, 9450, 3360, 900, 690);
    setGeometry(lblProductName, 10500, 3360, 5000, 700);
    setGeometry(lblCompany, 15600, 3380, 4600, 255);
    setGeometry(lblROzir1, 15600, 3700, 4600, 255);
}
