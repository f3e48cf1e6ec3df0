// The one routine that carries out a session's answer on the controls, and the options that
// follow the controls into the session.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/csvformatpanel.h"
#include "app/dialogs.h"
#include "app/windowrecords.h"
#include "app/equationpicture.h"
#include "app/gridview.h"
#include "app/launches.h"
#include "app/listgridtexts.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "app/twips.h"
#include "fileio/filenames.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A new caption brings its own Alt key and drops the key the button had: a shortcut given
// beyond the caption (Ctrl+E of Expand, which turns into Shrink) is kept.
void setButtonCaption(QAbstractButton *button, const QString &text)
{
    // The shortcut is read before the new caption is set, because setText replaces the button's
    // shortcut with the mnemonic of the new text, or with none. For example, Expand with Ctrl+E:
    // "Expand" has no mnemonic, so Ctrl+E differs from it, counts as the button's own, and is put
    // back after the caption changes.
    const QKeySequence key = button->shortcut();
    // A shortcut that equals the current caption's Alt key (Alt+R of "&Recalculate") is not kept,
    // so the new caption's Alt key, or the lack of one, stands.
    const bool own = !key.isEmpty() && key != QKeySequence::mnemonic(button->text());
    button->setText(text);
    if (own)
        button->setShortcut(key);
}

} // namespace

// Maps a session control to the window's widget. Acts that use the widget look it up here, while
// acts with no control of their own ignore the result.
QWidget *FrmMeanKineticTemp::control(session::Control c) const
{
    using C = session::Control;
    switch (c) {
    case C::fpResult: return fpResult;
    case C::fpVEZ: return fpVEZ;
    case C::lstTemp: return lstTemp;
    case C::Label1: return Label1;
    case C::lblNtemp: return lblNtemp;
    case C::lblCurrentPath: return lblCurrentPath;
    case C::picEquation: return picEquation;
    case C::fraCSV: return fraCSV;
    case C::cmdRecalc: return cmdRecalc;
    case C::cmdFind: return cmdFind;
    case C::cmdGraph: return cmdGraph;
    case C::cmdGraphSelected: return cmdGraphSelected;
    case C::cmdGraphAllCols: return cmdGraphAllCols;
    case C::cmdComputeVEZ: return cmdComputeVEZ;
    case C::cmdRefresh: return cmdRefresh;
    case C::cmdExpandGreenBox: return cmdExpandGreenBox;
    case C::chkExcludeColumn1: return chkExcludeColumn1;
    case C::chkAverages: return chkAverages;
    case C::chkLowHigh: return chkLowHigh;
    case C::chkAllDataSet: return chkAllDataSet;
    case C::chkUnequalTime: return chkUnequalTime;
    case C::chkAE: return chkAE;
    case C::chkF: return chkF;
    case C::cboData: return cboData;
    case C::cboColumn: return cboColumn;
    case C::cboDataSet: return cboDataSet;
    }
    // Reached only for a value outside the enumerators listed in the switch.
    return nullptr;
}

// Steps run in order. A control changed by a step sends its own signals (the bindings of
// bindOptions among them) before the session hears of the step through applied.
void FrmMeanKineticTemp::apply(const session::Answer &answer)
{
    for (const session::Step &step : answer.steps) {
        applyStep(step);
        m_session.applied(step);
    }
}

void FrmMeanKineticTemp::applyStep(const session::Step &s)
{
    using session::Act;
    // Looked up for every step, but only acts that work on a control use it.
    QWidget *const w = control(s.control);
    const QString text = FileNames::fromBytes(s.text);  // a path keeps its bytes
    switch (s.act) {
    case Act::Show: w->show(); break;
    case Act::Hide: w->hide(); break;
    case Act::ShowGroup: showGroup(s.group, true); break;
    case Act::HideGroup: showGroup(s.group, false); break;
    // The cast relies on the step naming a checkable button, a check box or a radio button.
    case Act::Check: static_cast<QAbstractButton *>(w)->setChecked(true); break;
    case Act::Uncheck: static_cast<QAbstractButton *>(w)->setChecked(false); break;
    // Changing the index sends currentIndexChanged, which bindOptions routes to syncChoice.
    case Act::Pick: static_cast<QComboBox *>(w)->setCurrentIndex(s.value); break;
    case Act::FillChoices: {
        QStringList items;
        for (const std::string &item : s.items)
            items << QString::fromStdString(item);
        // fillChoices syncs the options after filling, so they match the new current item even
        // when the fill itself sends no change.
        fillChoices(static_cast<QComboBox *>(w), items);
        break;
    }
    // The empty list leaves cboData with no current text, and syncChoice reports that to the
    // session through fileListed.
    case Act::ClearFileList: fillChoices(cboData, {}); break;
    case Act::FillFileList: fillFileList(text, s.value != 0); break;
    case Act::SelectSourceType:
        // Checking a radio button that is already checked changes nothing and sends no toggled
        // signal, so the click handler is called directly; otherwise the change of state sets off
        // the button's signals.
        if (optType(s.value)->isChecked())
            optType_Click(s.value);
        else
            optType(s.value)->setChecked(true);
        break;
    case Act::PickFile: {
        // findText matches the whole text, case-sensitively, by default.
        int index = cboData->findText(text);
        if (index < 0) {
            // A name the folder's pattern does not list ("data.csv " with its blank) is still
            // the file asked for: it joins the list for this pick.
            cboData->addItem(text);
            // The added item is the last one, so its index is count() - 1.
            index = cboData->count() - 1;
        }
        cboData->setCurrentIndex(index);
        break;
    }
    case Act::ClearResult:
        txtVEZ->clear();
        lblF->clear();
        break;
    // Clears the items behind the reading list's view, not only the view.
    case Act::ClearReadingList: lstTemp->list().clear(); break;
    case Act::ClosePlot: m_graphs.ClosePlot(); break;
    case Act::CloseGraphSelected: m_graphs.CloseGraphSelected(); break;
    case Act::FrameTitle: fraCSV->setTitle(text); break;
    case Act::Tip: w->setToolTip(text); break;
    case Act::EmptyListTip: lstTemp->setToolTip(ListGridTexts::listTipEmpty); break;
    case Act::Caption:
        // A label takes the text as it is. Any other control is treated as a button, so that a
        // shortcut beyond its caption survives the change.
        if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(text);
        else
            setButtonCaption(static_cast<QAbstractButton *>(w), text);
        break;
    case Act::WindowTitle: setWindowTitle(text); break;
    case Act::FormatLine: m_formatPanel->showLine(text); break;
    // Back to the equation's place as placeControls first sets it.
    case Act::PlaceEquation: Twips::move(picEquation, 9885, 360); break;
    case Act::ResetEnergy: resetActivationEnergy(); break;
    case Act::EnergyTips: updateConversionHint(true); break;
    case Act::NormalPointer: m_session.setHourglass(false); break;
    case Act::Beep: m_ctx.dialogs.beep(); break;
    case Act::Message:
        // The message is recorded first, when a record is kept, then shown.
        if (m_records)
            m_records->messageShown(s.message);
        m_ctx.dialogs.show(s.message);
        break;
    case Act::LabelColumns: setLabelColumns(s.value); break;
    case Act::AskToClear:
        // Only a Yes unchecks the box. Its toggled signal then clears the bound option as well.
        if (m_ctx.dialogs.show(s.message) == vez::MessageAnswer::Yes)
            static_cast<QAbstractButton *>(w)->setChecked(false);
        break;
    case Act::RunCompute: cmdComputeVEZ_Click(); break;
    case Act::Recalculate: cmdRecalc_Click(); break;
    case Act::Compute: recompute(); break;
    case Act::ComputeAlways: recompute(/*honourSuppress*/ false); break;
    case Act::DrawProfile: cmdGraph_Click(); break;
    case Act::ActivateWindow: activateWindow(); break;
    case Act::LoadCsv: loadCsvFile(text); break;
    case Act::LoadClassical: processClassicalFile(text); break;
    case Act::Busy: m_session.setHourglass(true); break;
    case Act::ResultText:
        txtVEZ->setText(text);
        // The Fahrenheit text travels as the step's first item; at() throws std::out_of_range if
        // the step has no items.
        lblF->setText(QString::fromStdString(s.items.at(0)));
        break;
    case Act::LoadedListTip: lstTemp->setToolTip(ListGridTexts::listTipLoaded); break;
    case Act::FullHeightList: {
        const QRectF list = Twips::geometry(lstTemp);
        // Keeps the list's left and top edges and its 4500-twip width, and ends 500 twips above
        // the window's bottom. With top 4110 and a window 9600 high, the height is 4990.
        Twips::setGeometry(lstTemp, list.left(), list.top(), 4500, formHeight() - list.top() - 500);
        break;
    }
    case Act::SweepFrame:
        // The frame reaches near the window's right edge, the results grid a little narrower.
        Twips::setWidth(fraCSV, formWidth() - Twips::geometry(fraCSV).left() - 200);
        // Reads the frame's geometry after it has been resized, so the grid follows the new width.
        // With a window 19800 wide and the frame's left edge at 9450, the frame becomes 10150 wide
        // and the grid 9900.
        Twips::setWidth(fpResult, Twips::geometry(fraCSV).width() - 250);
        break;
    case Act::OpenResultFile: openResultFile(s.items); break;
    case Act::ShowResultTable: showResultTable(m_session.resultTable()); break;
    case Act::StatusStart: startStatus(text, s.value != 0); break;
    case Act::StatusDone:
        // Pending events run before the status label is cleared and hidden.
        QCoreApplication::processEvents();
        lblStatus->clear();
        lblStatus->hide();
        break;
    case Act::EnergyText: m_ctx.shared.activationEnergyText = text; break;
    case Act::MarkBlock: markSelectedBlock(); break;
    case Act::DrawAllColumns: cmdGraphAllCols_Click(); break;
    case Act::Stop:
        // The message is passed only when it has lines; otherwise applyStop gets nullptr.
        applyStop(session::Stop(s.value), s.message.lines.empty() ? nullptr : &s.message, s.number, s.text);
        break;
    // Leaves apply at once: this step never reaches m_session.applied, and the steps after it do
    // not run.
    case Act::Raise: std::rethrow_exception(s.error);
    case Act::MarkFound: markFound(); break;
    case Act::AskToEdit:
        // Any answer but No goes on, and a negative value skips the launch. The program's file
        // argument comes from the step's first item, which at() requires to be present.
        if (m_ctx.dialogs.show(s.message) != vez::MessageAnswer::No && s.value >= 0)
            Launches::runProgram(m_ctx, QString::fromLatin1(session::editProgramName(session::EditProgram(s.value))), text,
                                 QString::fromStdString(s.items.at(0)));
        break;
    case Act::GreenBoxSize: sizeGreenBox(s.value != 0); break;
    }
}

void FrmMeanKineticTemp::syncChoice(const QComboBox *box)
{
    // The file list reports to the session; the column and data-set boxes write into the options.
    if (box == cboData) {
        m_session.fileListed(box->currentText());
        return;
    }
    session::Options &o = m_session.options;
    // Only the column box keeps its index as well.
    if (box == cboColumn)
        o.columnIndex = box->currentIndex();
    (box == cboColumn ? o.column : o.dataSet) = box->currentText().toStdString();
}

void FrmMeanKineticTemp::fillChoices(QComboBox *box, const QStringList &items)
{
    // The list is filled first, so the sync reads the box's new current item.
    fillList(box, items);
    syncChoice(box);
}

// Connected before the handlers, so that a handler (and every handler it sets off) reads the
// options as the controls now show them.
void FrmMeanKineticTemp::bindOptions()
{
    // The lambdas below hold references into m_session.options, so each signal writes straight
    // into the session's options.
    session::Options &o = m_session.options;
    // A button's setting follows it from here on, and takes its state now.
    const auto follow = [this](QAbstractButton *box, const std::function<void(bool)> &set) {
        // The option takes the button's current state at once, so the options agree with the
        // controls before any handler runs.
        connect(box, &QAbstractButton::toggled, this, set);
        set(box->isChecked());
    };
    // Each check box is bound to one bool in the options. The toggled signal fires on both
    // checking and unchecking, so the bool tracks every change.
    const auto bind = [&follow](QAbstractButton *box, bool &value) { follow(box, [&value](bool on) { value = on; }); };
    bind(chkF, o.fahrenheit);
    bind(chkExcludeColumn1, o.excludeLabels);
    bind(chkAverages, o.rowAverage);
    bind(chkLowHigh, o.rowLowHigh);
    bind(chkAllDataSet, o.allDataSets);
    bind(chkUnequalTime, o.unequalTime);
    bind(chkAE, o.sweep);
    bind(chkPointOnly, o.pointsOnly);
    // Only the kcal button is watched: the two unit buttons share an exclusive group, so its state
    // alone decides the unit.
    follow(optUnit(1), [&o](bool on) { o.unit = on ? vez::EnergyUnit::Kcal : vez::EnergyUnit::KJ; });
    // In the same way, the CSV radio button alone decides the source type.
    follow(optType(1), [&o](bool on) { o.type = on ? vez::SourceType::Csv : vez::SourceType::ReadingList; });
    // Edits made from code (setText) send textChanged as well, so the energy text follows them
    // too.
    connect(txtActivationEnergy, &QLineEdit::textChanged, this, [&o](const QString &t) { o.energy = t.toStdString(); });
    o.energy = txtActivationEnergy->text().toStdString();
    // The file list follows only index changes.
    connect(cboData, &QComboBox::currentIndexChanged, this, [this] { syncChoice(cboData); });
    syncChoice(cboData);
    for (ReselectComboBox *box : {cboColumn, cboDataSet}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] { syncChoice(box); });
        // Text typed into the edit field updates the option even when it selects no item.
        connect(box, &QComboBox::editTextChanged, this, [this, box] { syncChoice(box); });
        // Synced at once, like the buttons above.
        syncChoice(box);
    }
}
