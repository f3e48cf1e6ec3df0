// The activation-energy input: the key filter, the change of the text, the change of unit, the
// default value and the correlation tables.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/busypointer.h"
#include "app/dialogs.h"
#include "app/energyinputtexts.h"
#include "app/frmj2c.h"
#include "app/gridview.h"
#include "app/readinglistview.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <cstring>

void FrmMeanKineticTemp::txtActivationEnergy_KeyPress(int &keyAscii)
{
    m_ctx.errors.run("vez21", [this, &keyAscii] {
        // A key typed while a run goes would show an energy the results were not computed with.
        if (busy()) {
            keyAscii = 0;
            return;
        }
        m_graphs.ClosePlot();
        txtVEZ->clear();
        lblF->clear();
        fpResult->hide();
        const bool accepted = keyAscii == 8 || (keyAscii > 0 && keyAscii < 128 && std::strchr("0123456789.,", keyAscii));
        if (!accepted)
            keyAscii = 0;
    });
}

void FrmMeanKineticTemp::txtActivationEnergy_Change()
{
    m_ctx.errors.run("vez20", [this] {
        m_graphs.ClosePlot();
        lblF->clear();
        updateConversionHint(true);
    });
}

void FrmMeanKineticTemp::optUnit_Click(int index)
{
    m_ctx.errors.run("vez22", [this, index] {
        SharedValues &sh = m_ctx.shared;
        if (index == sh.kcalUnit)
            return;
        if (busy()) {
            // The run reads the number in the unit it started with: the button goes back to it.
            const QSignalBlocker b0(m_optUnit[0]), b1(m_optUnit[1]);
            optUnit(sh.kcalUnit == 1 ? 1 : 0)->setChecked(true);
            return;
        }
        fpResult->hide();
        BusyPointer::setNormal();
        m_ctx.dialogs.show(EnergyInputTexts::unitChanged(lstTemp->list().count() > 0));
        txtActivationEnergy->clear();
        txtVEZ->clear();
        lblF->clear();
        txtActivationEnergy->setFocus();
        sh.kcalUnit = int16_t(index);
    });
}

void FrmMeanKineticTemp::cmdDefault_Click()
{
    m_ctx.errors.run("vez23", [this] {
        if (busy())
            return;
        if (m_ctx.dialogs.show(EnergyInputTexts::resetToDefaultQuestion()) != vez::MessageAnswer::Yes)
            return;
        resetActivationEnergy();
        updateConversionHint(true);
        const QString own = optUnit(0)->isChecked() ? QStringLiteral(" kJ/mole ") : QStringLiteral(" kcal/mole ");
        m_ctx.shared.activationEnergyText = txtActivationEnergy->text() + QStringLiteral(" ") + own + QStringLiteral(" ");
        m_graphs.ClosePlot();
        txtVEZ->clear();
        lblF->clear();
        if (lstTemp->list().count() > 0)
            cmdRecalc_Click();
        if (optType(1)->isChecked() && !fraCSV->isHidden()) // the frame is shown when a CSV file is loaded
            cmdComputeVEZ_Click();
    });
}

void FrmMeanKineticTemp::Label2_DblClick()
{
    m_ctx.errors.run("vez400", [this] {
        auto *tables = qobject_cast<FrmJ2C *>(frmJ2C.data());
        if (!tables) {
            tables = new FrmJ2C(this);
            frmJ2C = tables;
        }
        tables->fillTables();
        tables->show();
        tables->raise();
    });
}
