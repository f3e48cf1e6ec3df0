// The main window: construction and wiring, start-up, activation, closing, the timer, the
// source-type switch and "Data in °F".
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/busypointer.h"
#include "app/clock.h"
#include "app/equationpicture.h"
#include "app/frmchangepath.h"
#include "app/gridview.h"
#include "app/listgridtexts.h"
#include "app/makerlogo.h"
#include "app/makertexts.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "app/twips.h"
#include "graphview/bgrcolor.h"
#include "results/resultfile.h"
#include "source/firststart.h"
#include "source/programfolder.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

// Built once from the session's base title, read as Latin-1 bytes; the window title starts from it
// and the session's answers caption it again later.
const QString FrmMeanKineticTemp::baseTitle = QString::fromLatin1(session::kBaseTitle);

namespace {

// The faces the window asks for, mapped onto the metric-compatible ones of this system.
void installFontSubstitutes()
{
    // Qt uses a substitute only when the asked-for family is missing, so these must be in place
    // before the first setFont below resolves the face.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

} // namespace

// The members are initialised in declaration order: the session and the graph windows take their
// parts of the shared context, and the result file is owned here for the window's life.
FrmMeanKineticTemp::FrmMeanKineticTemp(AppContext &context, QWidget *parent)
    : QWidget(parent), m_ctx(context), m_session(context.shared), m_graphs(context.errors),
      m_resultFile(std::make_unique<ResultFile>())
{
    setObjectName(QStringLiteral("frmMeanKineticTemp"));
    setWindowTitle(baseTitle);
    installFontSubstitutes();
    QFont f(QStringLiteral("MS Sans Serif"));
    // Scaled with the layout. For example, a scale of 0.75 gives 6 points instead of 8.
    f.setPointSizeF(8 * Twips::scale()); // smaller with the whole window on a smaller screen
    setFont(f);

    // The controls must exist before their texts and twips positions are set; placement follows
    // the texts.
    createControls();
    setDesignTexts();
    placeControls();
    // The design state: CSV and kJ/mole chosen, the default energy typed.
    m_optType[1]->setChecked(true);
    m_optUnit[0]->setChecked(true);
    Twips::resize(this, designWidthTwips, designHeightTwips);

    // From here on the error runner can refer to this window.
    m_ctx.errors.setMainWindow(this);
    // Each plot window the graph windows create gets the mouse and readout wiring of this window.
    m_graphs.onCreated = [this](PlotWindow &w) { wirePlotWindow(w); };
    endProgram = [] { QCoreApplication::quit(); };
    connectHandlers();
    // The pointer shows the session's busy state; whoever puts it back, the session hears it.
    m_session.showPointerWith([](bool on) { on ? BusyPointer::setBusy() : BusyPointer::setNormal(); });
    // Runs the other way round: when the pointer is changed elsewhere, the session's hourglass
    // flag is updated so the two stay in step.
    BusyPointer::follow(this, [this](bool on) { m_session.hourglass = on; });
    setUpRecords();
    Timer1->start();
}

FrmMeanKineticTemp::~FrmMeanKineticTemp()
{
    // Stop following first, so the callback that writes m_session.hourglass cannot run while the
    // window is being torn down.
    BusyPointer::stopFollowing(this);
    // QPointer gives null when the dialog is already gone, and deleting null does nothing.
    delete frmChangePath.data();
    // The views of the window's data go while it is still there (children outlive members).
    delete lstTemp;
    delete lstAverage;
    delete fpVEZ;
}

// The client area's pixel size turned into twips, so layout rules can compare it with twips
// positions.
double FrmMeanKineticTemp::formWidth() const { return Twips::fromPixels(width()); }
double FrmMeanKineticTemp::formHeight() const { return Twips::fromPixels(height()); }

bool FrmMeanKineticTemp::busy() const { return m_session.busy(); }

void FrmMeanKineticTemp::setVisibleAll(std::initializer_list<QWidget *> widgets, bool visible)
{
    for (QWidget *w : widgets)
        w->setVisible(visible);
}

void FrmMeanKineticTemp::showGroup(session::ControlGroup group, bool visible)
{
    using G = session::ControlGroup;
    switch (group) {
    // Each case lists the widgets of one group from session::ControlGroup.
    case G::Count: setVisibleAll({Label1, lblNtemp, cmdFind}, visible); break;
    case G::Result: setVisibleAll({Label3, txtVEZ, lblF}, visible); break;
    case G::CsvChoices:
        setVisibleAll({Label4, Label6, cboColumn, chkAverages, chkLowHigh, cboDataSet, chkAllDataSet}, visible);
        break;
    case G::CsvFrame:
        // CsvFrame is the choices plus three more controls, so the choices are shown or hidden
        // through their own case first.
        showGroup(G::CsvChoices, visible);
        setVisibleAll({chkExcludeColumn1, cmdComputeVEZ, chkUnequalTime}, visible);
        break;
    }
}

void FrmMeanKineticTemp::fillList(QComboBox *box, const QStringList &items)
{
    // While the blocker lives, clear, addItems and setCurrentIndex emit nothing, so no click
    // handler runs; signals are unblocked when the function returns.
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
}

void FrmMeanKineticTemp::connectHandlers()
{
    // Qt calls slots in the order they were connected, so the option bindings made here run before
    // every handler connected below.
    bindOptions();
    for (int i = 0; i < 2; ++i) {
        connect(m_optType[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled fires for the button turned off as well as the one turned on; only the one
            // turned on runs the handler, so a click runs it once.
            if (on)
                optType_Click(i);
        });
        connect(m_optUnit[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on)
                return;
            optUnit_Click(i);
            // During a run the button goes back silently: the session keeps the unit shown.
            m_session.options.unit = optUnit(1)->isChecked() ? vez::EnergyUnit::Kcal : vez::EnergyUnit::KJ;
        });
    }
    connect(chkF, &QCheckBox::toggled, this, &FrmMeanKineticTemp::chkF_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &FrmMeanKineticTemp::cmdRefresh_Click);
    connect(cmdChangePath, &QPushButton::clicked, this, &FrmMeanKineticTemp::cmdChangePath_Click);

    // A pick in a list runs its click handler: a different entry (by the user or by code) and
    // the same entry picked again alike. Clearing or refilling a list (fillList) runs nothing.
    auto onPick = [this](ReselectComboBox *box, void (FrmMeanKineticTemp::*handler)()) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, handler](int index) {
            // Index -1 comes only from clearing or emptying a list, which must not count as a
            // pick.
            if (index >= 0)
                (this->*handler)();
        });
        // ReselectComboBox emits reselected when the same entry is picked again; Qt's
        // currentIndexChanged does not fire then.
        connect(box, &ReselectComboBox::reselected, this, [this, handler](int) { (this->*handler)(); });
    };
    onPick(cboData, &FrmMeanKineticTemp::cboData_Click);
    onPick(cboColumn, &FrmMeanKineticTemp::cboColumn_Click);
    onPick(cboDataSet, &FrmMeanKineticTemp::cboDataSet_Click);
    // A typed change (only an editable list can have one).
    connect(cboColumn, &QComboBox::editTextChanged, this, &FrmMeanKineticTemp::cboColumn_Change);
    connect(cboDataSet, &QComboBox::editTextChanged, this, &FrmMeanKineticTemp::cboDataSet_Change);

    connect(txtActivationEnergy, &QLineEdit::textChanged, this, &FrmMeanKineticTemp::txtActivationEnergy_Change);
    // Key presses and the context menu of the energy box come through eventFilter below.
    txtActivationEnergy->installEventFilter(this);
    connect(cmdDefault, &QPushButton::clicked, this, &FrmMeanKineticTemp::cmdDefault_Click);
    connect(chkAE, &QCheckBox::toggled, this, &FrmMeanKineticTemp::chkAE_Click);

    connect(cmdRecalc, &QPushButton::clicked, this, &FrmMeanKineticTemp::cmdRecalc_Click);
    connect(cmdFind, &QPushButton::clicked, this, &FrmMeanKineticTemp::cmdFind_Click);
    connect(cmdGraph, &QPushButton::clicked, this, &FrmMeanKineticTemp::cmdGraph_Click);
    connect(cmdGraphSelected, &QPushButton::clicked, this, &FrmMeanKineticTemp::cmdGraphSelected_Click);
    connect(chkPointOnly, &QCheckBox::toggled, this, &FrmMeanKineticTemp::chkPointOnly_Click);

    connect(chkExcludeColumn1, &QCheckBox::toggled, this, &FrmMeanKineticTemp::chkExcludeColumn1_Click);
    connect(chkAverages, &QCheckBox::toggled, this, &FrmMeanKineticTemp::chkAverages_Click);
    connect(chkLowHigh, &QCheckBox::toggled, this, &FrmMeanKineticTemp::chkLowHigh_Click);
    connect(chkAllDataSet, &QCheckBox::toggled, this, &FrmMeanKineticTemp::chkAllDataSet_Click);
    connect(chkUnequalTime, &QCheckBox::toggled, this, &FrmMeanKineticTemp::chkUnequalTime_Click);
    connect(cmdComputeVEZ, &QPushButton::clicked, this, &FrmMeanKineticTemp::cmdComputeVEZ_Click);
    connect(cmdGraphAllCols, &QPushButton::clicked, this, &FrmMeanKineticTemp::cmdGraphAllCols_Click);
    connect(cmdExpandGreenBox, &QPushButton::clicked, this, &FrmMeanKineticTemp::cmdExpandGreenBox_Click);

    // The list's click is any selection change the user makes, keyboard included; its mouse
    // release comes once the view has applied the click.
    connect(lstTemp, &ReadingListView::selectionChangedByUser, this, &FrmMeanKineticTemp::lstTemp_Click);
    connect(lstTemp, &QListView::doubleClicked, this, &FrmMeanKineticTemp::lstTemp_DblClick);
    connect(lstTemp, &ReadingListView::keyReleased, this, &FrmMeanKineticTemp::lstTemp_KeyUp);
    connect(lstTemp, &ReadingListView::mouseReleased, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
                lstTemp_MouseUp(button, modifiers, Twips::fromPixels(at.x()), Twips::fromPixels(at.y()));
            });
    fpVEZ->setDoubleClick([this](int col, int row) { fpVEZ_DblClick(col, row); });
    fpResult->setDoubleClick([this](int col, int row) { fpResult_DblClick(col, row); });

    // These widgets have no double-click signal, so their double-clicks arrive through
    // eventFilter.
    for (QWidget *w : std::initializer_list<QWidget *>{Label2, lblCopyright, lblROzir1, lblProductName, picEquation, picROzir2})
        w->installEventFilter(this);

    connect(Timer1, &QTimer::timeout, this, &FrmMeanKineticTemp::Timer1_Timer);
}

bool FrmMeanKineticTemp::eventFilter(QObject *watched, QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonDblClick:
        if (watched == Label2)
            Label2_DblClick();
        else if (watched == lblCopyright)
            lblCopyright_DblClick();
        else if (watched == lblROzir1)
            lblROzir1_DblClick();
        else if (watched == lblProductName)
            lblProductName_DblClick();
        else if (watched == picEquation)
            picEquation_DblClick();
        else if (watched == picROzir2)
            picROzir2_DblClick();
        break;
    case QEvent::KeyPress:
        // Returning true consumes the key, so QLineEdit never sees a key the handler took or
        // discarded.
        if (watched == txtActivationEnergy && txtActivationEnergy_KeyDown(static_cast<QKeyEvent *>(e)))
            return true; // the key is taken or discarded
        break;
    case QEvent::ContextMenu:
        if (watched == txtActivationEnergy) {
            txtActivationEnergy_ContextMenu(static_cast<QContextMenuEvent *>(e)->globalPos());
            // Consumed so the line edit's own menu is not shown as well.
            return true;
        }
        break;
    default:
        break;
    }
    // Every other event and widget keeps its normal handling.
    return QWidget::eventFilter(watched, e);
}

bool FrmMeanKineticTemp::event(QEvent *e)
{
    // The base class handles the event first; Form_Activate only adds to it and does not change
    // the result.
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void FrmMeanKineticTemp::closeEvent(QCloseEvent *e)
{
    // Form_Unload ends the program through endProgram; the close is accepted whatever the cleanup
    // did.
    Form_Unload();
    e->accept();
}

void FrmMeanKineticTemp::Form_Load()
{
    m_ctx.errors.run("vez02", [this] {
        SharedValues &sh = m_ctx.shared;
        helpFile = m_ctx.programFolder.filePath(QStringLiteral("VEZ.hlp"));
        // A second running copy is refused before the window exists (main.cpp).

        fpVEZ->hide();
        lstTemp->hide();
        Twips::move(picEquation, 9885, 360);
        picEquation->show();
        fraCSV->hide();
        Label1->hide();
        chkF->setText(QStringLiteral("Data in °F"));

        const vez::ProgramFolder &folder = m_ctx.programFolder;
        // On a first start a data folder is chosen and written. Either way it is then read back
        // from the settings, so the folder shown is the one stored.
        if (!folder.settingsFileExists()) {
            sh.dataFolder = vez::FirstStart::dataFolder(QCoreApplication::applicationDirPath());
            folder.writeDataFolder(sh.dataFolder);
        }
        sh.dataFolder = folder.readDataFolder();
        if (sh.dataFolder.trimmed().isEmpty()) // an unreadable or overlong line: no folder
            sh.dataFolder = vez::ProgramFolder::defaultDataFolder();
        lblCurrentPath->setText(sh.dataFolder);

        lblProductName->setText(MakerTexts::productName());
        lblCopyright->setText(MakerTexts::promotion());

        // Called directly because the type button was checked before its handler was connected.
        optType_Click(1);
        lstTemp->setToolTip(QStringLiteral(" Select a saved VEZ file to load data. "));
        sh.kcalUnit = 0;
        updateConversionHint(false);
    });
}

void FrmMeanKineticTemp::Form_Activate()
{
    m_ctx.errors.run("vez01", [this] {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, colorFromBgr(0xE0E0E0));
        setPalette(pal);
        setAutoFillBackground(true);
        // The conversion tables close whenever the main window becomes active again.
        if (frmJ2C && frmJ2C->isVisible())
            frmJ2C->close();

        // Full screen width, screen height less 1500 twips; the top stays where it is. The
        // frame (when there is a window manager) counts in the window's size.
        const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
        const QRect area = s->geometry();
        const QSize frameExtra = frameGeometry().size() - size();
        // Worked in twips: the screen height less 1500 twips, turned back into pixels, is the
        // outer height.
        const int outerHeight = Twips::toPixels(Twips::fromPixels(area.height()) - 1500);
        // The left edge goes to the screen's edge; the current top of the frame is kept.
        move(area.x(), frameGeometry().y());
        // The frame's extra size is taken off, so the outer window fills the width and the
        // computed height.
        resize(area.width() - frameExtra.width(), outerHeight - frameExtra.height());
        show();
    });
}

void FrmMeanKineticTemp::Form_Unload()
{
    m_ctx.errors.runUntagged([this] {
        // Closing the plot and the side windows is guarded by the error runner; endProgram is
        // called after it, outside that guard.
        m_graphs.ClosePlot();
        if (frmChangePath) {
            frmChangePath->hide();
            // Hidden at once, but deleted later from the event loop rather than straight away.
            frmChangePath->deleteLater();
        }
        if (frmJ2C)
            frmJ2C->close();
    });
    if (endProgram)
        endProgram();
}

void FrmMeanKineticTemp::Timer1_Timer()
{
    m_ctx.errors.runUntagged([this] {
        // Lets pending events through on each tick.
        QCoreApplication::processEvents();
        // This gives 1 to 5 as long as random() is in [0, 1). For example, 0.35 gives 2.75, which
        // truncates to 2, so the text is blue.
        const int r = int(m_ctx.clock.random() * 5 + 1);
        unsigned colour = 0x0000FF; // red for 1, 3 and 5
        if (r == 2)
            colour = 0xFF0000; // blue
        else if (r == 4)
            colour = 0xFF00FF; // magenta
        QPalette pal = lblProductName->palette();
        pal.setColor(QPalette::WindowText, colorFromBgr(colour));
        lblProductName->setPalette(pal);
    });
}

void FrmMeanKineticTemp::optType_Click(int index)
{
    // The radio index is taken as the session's SourceType, and the session's answer is applied as
    // steps.
    m_ctx.errors.run("vez12", [this, index] { apply(m_session.sourceTypeChosen(session::SourceType(index))); });
}

void FrmMeanKineticTemp::chkF_Click()
{
    // The current hourglass state goes with the °F change, so the session can take account of a
    // run in progress.
    m_ctx.errors.run("vez15", [this] { apply(m_session.dataInFChanged(m_session.hourglass)); });
}
