// The activation-energy input: the key filter, the change of the text, the change of unit, the
// default value and the correlation tables.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "app/energyinputtexts.h"
#include "app/frmj2c.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "session/energykeys.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>
#include <memory>

void FrmMeanKineticTemp::txtActivationEnergy_KeyPress(int &keyAscii)
{
    m_ctx.errors.run("vez21", [this, &keyAscii] {
        // A key typed while a run goes would show an energy the results were not computed with.
        if (busy()) {
            keyAscii = 0;
            return;
        }
        apply(m_session.energyTyped());
        if (!session::energyCharacterAccepted(keyAscii))
            keyAscii = 0;
    });
}

bool FrmMeanKineticTemp::txtActivationEnergy_KeyDown(QKeyEvent *key)
{
    using session::EnergyKey;
    switch (session::energyKey(key->key(), key->modifiers(), key->matches(QKeySequence::Paste),
                               key->matches(QKeySequence::SelectAll))) {
    case EnergyKey::PassBy:
        return false;
    case EnergyKey::Ignored:
        return true;
    case EnergyKey::SelectAll:
        txtActivationEnergy->selectAll();
        return true;
    case EnergyKey::Paste:
        txtActivationEnergy_Paste(QGuiApplication::clipboard()->text());
        return true;
    case EnergyKey::Enter:
        switch (session::enterCommand(m_session.recalcOffered(), m_session.csvLoaded())) {
        case session::EnterCommand::Recalculate: cmdRecalc_Click(); break;
        case session::EnterCommand::ComputeVez: cmdComputeVEZ_Click(); break;
        case session::EnterCommand::None: break;
        }
        return true;
    case EnergyKey::Typed:
        break;
    }
    // Delete arrives with the text 0x7F under X11 but is an editing key, not a typed character:
    // it reaches the box unfiltered, as the keys without text do.
    if (key->text().isEmpty() || key->text().at(0) == QChar(0x7F))
        return false;
    int keyAscii = key->text().at(0).unicode();
    txtActivationEnergy_KeyPress(keyAscii);
    return keyAscii == 0;
}

void FrmMeanKineticTemp::txtActivationEnergy_Paste(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        int keyAscii = c.unicode();
        if (keyAscii == 8)
            continue; // a backspace in a text is no key stroke
        txtActivationEnergy_KeyPress(keyAscii);
        if (keyAscii != 0)
            kept += QChar(keyAscii);
    }
    if (kept.isEmpty())
        return;
    const QString before = txtActivationEnergy->text();
    {
        const QSignalBlocker block(txtActivationEnergy);
        txtActivationEnergy->insert(kept);
    }
    m_session.options.energy = txtActivationEnergy->text().toStdString(); // the blocked signal's binding
    if (txtActivationEnergy->text() != before)
        txtActivationEnergy_Change();
}

QMenu *FrmMeanKineticTemp::txtActivationEnergy_Menu()
{
    QMenu *menu = txtActivationEnergy->createStandardContextMenu();
    // The menu's Paste is the action wired to the box's own paste slot (Qt names no action and
    // connects it by signature).
    for (QAction *action : menu->actions()) {
        if (!disconnect(action, SIGNAL(triggered()), txtActivationEnergy, SLOT(paste())))
            continue;
        action->setObjectName(QStringLiteral("edit-paste"));
        connect(action, &QAction::triggered, this,
                [this] { txtActivationEnergy_Paste(QGuiApplication::clipboard()->text()); });
    }
    return menu;
}

void FrmMeanKineticTemp::txtActivationEnergy_ContextMenu(const QPoint &globalPos)
{
    const std::unique_ptr<QMenu> menu(txtActivationEnergy_Menu());
    menu->exec(globalPos);
}

void FrmMeanKineticTemp::txtActivationEnergy_Change()
{
    m_ctx.errors.run("vez20", [this] {
        m_graphs.ClosePlot();
        lblF->clear();
        m_session.fahrenheitCleared();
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
        apply(m_session.unitChanging());
        m_ctx.dialogs.show(EnergyInputTexts::unitChanged(m_session.readingsListed()));
        txtActivationEnergy->clear();
        apply(m_session.unitChanged());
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
        apply(m_session.energyDefaulted());
        apply(m_session.defaultComputes());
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
