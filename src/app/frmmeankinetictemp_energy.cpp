// The activation-energy defaults the window's resets share: back to 83.144 kJ/mole, and the
// conversion hint kept in the tips.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "engine/formula.h"
#include "engine/numbertext.h"
#include "source/systemlocale.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

void FrmMeanKineticTemp::resetActivationEnergy()
{
    // kcalUnit first, so that choosing kJ/mole below is no change of unit (no message).
    m_ctx.shared.kcalUnit = 0;
    txtActivationEnergy->setText(QString::fromLatin1(vez::kDefaultEnergyText));
    optUnit(0)->setChecked(true);
}

void FrmMeanKineticTemp::updateConversionHint(bool extraBlank)
{
    const QString text = txtActivationEnergy->text();
    const double v = vez::leadingNumber(text.toStdString());
    const bool kJ = optUnit(0)->isChecked();
    double x = kJ ? vez::kJToKcal(v) : vez::kcalToKJ(v);
    x = std::floor(x * 1000 + 0.5) / 1000;
    const QString own = kJ ? QStringLiteral(" kJ/mole ") : QStringLiteral(" kcal/mole ");
    const QString other = kJ ? QStringLiteral(" kcal/mole ") : QStringLiteral(" kJ/mole ");
    txtActivationEnergy->setToolTip(QStringLiteral(" Or, ")
                                    + QString::fromStdString(vez::formatGeneral(x, SystemLocale::numbers())) + other);
    chkAE->setToolTip(QStringLiteral(" X = ") + text + QStringLiteral(" ") + own
                      + (extraBlank ? QStringLiteral(" ") : QString()));
}
