// A classical reading file picked in the file list: its lines into the reading list, the VEZ
// of the list at once, the profile graph, and with the energy sweep the sweep's result file and
// grid. The reading and the arithmetic are the engine's; this file decides what the window
// shows at each step and how each stop leaves it.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/busypointer.h"
#include "app/dialogs.h"
#include "app/equationpicture.h"
#include "app/gridview.h"
#include "app/listgridtexts.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "app/twips.h"
#include "engine/classicalfile.h"
#include "engine/formula.h"
#include "results/resultfile.h"
#include "source/systemlocale.h"
#include "source/textlines.h"
#include "session/graphcommand.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

void FrmMeanKineticTemp::processClassicalFile(const QString &path)
{
    // Its own error exit: the open files and the graph windows close, and no table of an older
    // run stays on display as if it belonged to this file.
    m_ctx.errors.run("vez16", [this, &path] { classicalRun(path); }, [this] {
        closeOpenFiles();
        m_graphs.ClosePlot();
        cmdGraphSelected->hide();
        fpResult->hide();
    });
    computationEnded(QStringLiteral("compute"));
}

void FrmMeanKineticTemp::classicalRun(const QString &path)
{
    SharedValues &sh = m_ctx.shared;
    if (cboData->currentText().isEmpty())
        return;

    BusyPointer::setBusy();
    lstAverage->list().clear();
    showGroup(session::ControlGroup::Result, true);
    txtVEZ->clear();
    lblF->clear();  // Label3 keeps its caption
    lblNtemp->clear();
    lstTemp->list().clear();

    // The reading list down the whole height of the window; no source grid for this kind.
    const QRectF list = Twips::geometry(lstTemp);
    Twips::setGeometry(lstTemp, list.left(), list.top(), 4500, formHeight() - list.top() - 500);
    lstTemp->show();
    fpVEZ->hide();
    setVisibleAll({Label1, lblNtemp}, true);

    sh.dataInF = chkF->isChecked() ? 1 : 0;
    sh.lowHighMode = 0;
    sh.sourceFilePath = QDir::toNativeSeparators(path);
    const vez::NumberLocale locale = SystemLocale::numbers();
    vez::ClassicalList read = vez::readClassicalLines(TextLines::read(path), sh.dataInF != 0, locale);
    if (read.stop) {
        classicalListStop(*read.stop);
        return;
    }
    sh.lowHighMode = read.lowHighMode ? 1 : 0;
    lblNtemp->setText(QString::number(read.countShown()));
    // The list holds the entries from here on; the computation reads them there.
    lstTemp->list().assign(std::move(read.entries));
    lstTemp->list().selectNone();
    setVisibleAll({cmdRecalc, cmdFind}, true);
    lstTemp->setToolTip(ListGridTexts::listTipLoaded);

    const std::string typed = txtActivationEnergy->text().toStdString();
    const bool kcal = optUnit(1)->isChecked();
    const vez::ActivationEnergy energy = vez::readActivationEnergy(typed, kcal);
    sh.kcalUnit = energy.kcalUnit;
    sh.activationEnergyText = QString::fromStdString(vez::typedEnergyText(typed, energy.unitWord, locale));

    const bool sweep = chkAE->isChecked();
    vez::ClassicalResult result =
        vez::computeClassical(lstTemp->list().items(), read.lowHighMode, typed, kcal, sweep, locale);
    if (read.lowHighMode)
        lstAverage->list().assign(std::move(result.averages));
    if (result.stop && !result.sweepStopped) {
        classicalGuardStop(result);
        return;
    }
    txtVEZ->setText(QString::fromStdString(result.vezText));
    lblF->setText(QString::fromStdString(result.fahrenheitText));

    cmdGraph->setVisible(session::graphCommandShown(false, true, lstTemp->list().count()));
    if (!txtVEZ->text().trimmed().isEmpty()) {
        cmdGraphSelected->hide();
        cmdGraph_Click();
    }
    if (!sweep) {
        BusyPointer::setNormal();
        return;
    }
    classicalSweep(result, energy.kJ / 4);
}

// Message A or B: nothing of the file stays listed.
void FrmMeanKineticTemp::classicalListStop(const vez::Message &message)
{
    applyStop(session::Stop::ClassicalList, &message);
}

// The guards of the single result. The list stays after the logarithm guard; after the
// decimal-separator guard it goes, since its readings were most likely misread.
void FrmMeanKineticTemp::classicalGuardStop(const vez::ClassicalResult &result)
{
    applyStop(result.plausibilityStop ? session::Stop::ClassicalPlausibility : session::Stop::ClassicalLogGuard,
              &*result.stop);
}

void FrmMeanKineticTemp::classicalSweep(const vez::ClassicalResult &result, double step)
{
    SharedValues &sh = m_ctx.shared;
    fraCSV->setTitle(QStringLiteral("Process VEZ file"));
    fraCSV->show();
    picEquation->hide();
    showGroup(session::ControlGroup::CsvFrame, false);
    // A reading file has no columns: the all-columns graph would draw whatever CSV file the
    // source grid still holds, or end in the error report. The CSV source type shows it again.
    cmdGraphAllCols->hide();

    openResultFile({"Activation Energy", "VEZ (C)"});
    const vez::NumberLocale locale = SystemLocale::numbers();
    // The energy text follows the sweep to where it ended.
    const int last = int(result.sweep.size()) + (result.sweepStopped ? 1 : 0);
    sh.activationEnergyText = QString::fromStdString(vez::energyText(last, step, optUnit(1)->isChecked(), locale));
    if (result.sweepStopped) {
        applyStop(session::Stop::ClassicalSweep, &*result.stop);  // no older run's table stays shown
        return;
    }
    showSweepTable(result.sweep);
    BusyPointer::setNormal();
}
