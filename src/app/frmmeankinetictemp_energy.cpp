// The activation-energy defaults the window's resets share: back to 83.144 kJ/mole, and the
// conversion hint kept in the tips.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "engine/formula.h"
#include "source/systemlocale.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

void FrmMeanKineticTemp::resetActivationEnergy()
{
    // kcalUnit first, so that choosing kJ/mole below is no change of unit (no message).
    m_ctx.shared.kcalUnit = 0;
    txtActivationEnergy->setText(QString::fromLatin1(vez::kDefaultEnergyText));
    optUnit(0)->setChecked(true);
}

void FrmMeanKineticTemp::updateConversionHint(bool extraBlank)
{
    const session::ConversionHint hint = m_session.conversionHint(extraBlank, SystemLocale::numbers());
    txtActivationEnergy->setToolTip(QString::fromStdString(hint.energyTip));
    chkAE->setToolTip(QString::fromStdString(hint.sweepTip));
}
