// The keys of the energy box before its filter, Enter's command, and when "Graph" shows.
#include "testregistry.h"

#include "session/energykeys.h"
#include "session/graphcommand.h"

#include <QTest>

// Registering both enums as metatypes lets them serve as QTest data columns, through addColumn<K>
// and QFETCH, in the table-driven slots below.
Q_DECLARE_METATYPE(session::EnergyKey)
Q_DECLARE_METATYPE(session::EnterCommand)

class EnergyKeysTest : public QObject {
    Q_OBJECT
private slots:
    // The paste and selectAll flags are passed beside the key rather than worked out from it, so
    // each row sets them to match its chord: true only for Ctrl+V or Shift+Insert, and for Ctrl+A.
    void keyKinds_data()
    {
        using K = session::EnergyKey;
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<K>("kind");
        // Modifiers are kept as a plain int column and turned back into Qt::KeyboardModifiers at
        // the comparison; a zero means no modifier.
        QTest::newRow("tab") << int(Qt::Key_Tab) << 0 << false << false << K::PassBy;
        QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false << false << K::PassBy;
        QTest::newRow("left") << int(Qt::Key_Left) << 0 << false << false << K::PassBy;
        QTest::newRow("shift+end") << int(Qt::Key_End) << int(Qt::ShiftModifier) << false << false << K::PassBy;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << false << false << K::PassBy;
        // Return and keypad Enter, with its KeypadModifier, both give Enter, while Escape is
        // ignored and Delete counts as typed, like a digit.
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << false << false << K::Enter;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << false << K::Enter;
        QTest::newRow("esc") << int(Qt::Key_Escape) << 0 << false << false << K::Ignored;
        QTest::newRow("ctrl+v") << int(Qt::Key_V) << int(Qt::ControlModifier) << true << false << K::Paste;
        QTest::newRow("shift+insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << true << false << K::Paste;
        QTest::newRow("ctrl+a") << int(Qt::Key_A) << int(Qt::ControlModifier) << false << true << K::SelectAll;
        QTest::newRow("digit") << int(Qt::Key_5) << 0 << false << false << K::Typed;
        QTest::newRow("letter") << int(Qt::Key_X) << 0 << false << false << K::Typed;
        QTest::newRow("delete") << int(Qt::Key_Delete) << 0 << false << false << K::Typed;
    }
    void keyKinds()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, paste);
        QFETCH(bool, selectAll);
        QFETCH(session::EnergyKey, kind);
        QCOMPARE(session::energyKey(key, Qt::KeyboardModifiers(modifiers), paste, selectAll), kind);
    }

    // A shown Recalculate command takes Enter even when a CSV file is loaded too; a CSV file alone
    // gives ComputeVez, and neither gives no command.
    void enterRunsTheCommandOnShow_data()
    {
        using C = session::EnterCommand;
        QTest::addColumn<bool>("recalculateShown");
        QTest::addColumn<bool>("csvLoaded");
        QTest::addColumn<C>("command");
        QTest::newRow("reading file") << true << false << C::Recalculate;
        QTest::newRow("both") << true << true << C::Recalculate;
        QTest::newRow("csv file") << false << true << C::ComputeVez;
        QTest::newRow("nothing loaded") << false << false << C::None;
    }
    void enterRunsTheCommandOnShow()
    {
        QFETCH(bool, recalculateShown);
        QFETCH(bool, csvLoaded);
        QFETCH(session::EnterCommand, command);
        QCOMPARE(session::enterCommand(recalculateShown, csvLoaded), command);
    }

    // Digits, the point, the comma and 8 (backspace) pass, while signs, letters, blanks, control
    // codes, DEL and non-ASCII digits such as superscript two or Arabic one fail, so the check is
    // narrower than any Unicode digit class.
    void acceptedCharacters()
    {
        for (int c : std::initializer_list<int>{'0', '9', '.', ',', 8})
            QVERIFY(session::energyCharacterAccepted(c));
        for (int c : std::initializer_list<int>{0, 'a', '-', '+', ' ', '\t', '\r', 0x16, 0x7F, 0xB2 /* superscript two */, 0x0661 /* Arabic one */})
            QVERIFY2(!session::energyCharacterAccepted(c), qPrintable(QString::number(c)));
    }

    // In these rows "Graph" shows only when there are two readings or more and the view is either
    // a single column or a reading file; the all-columns view with no readings hides it.
    void graphShows_data()
    {
        QTest::addColumn<bool>("singleColumn");
        QTest::addColumn<bool>("classical");
        QTest::addColumn<int>("readings");
        QTest::addColumn<bool>("shown");
        QTest::newRow("one column") << true << false << 3 << true;
        QTest::newRow("one column, one reading") << true << false << 1 << false;
        QTest::newRow("all columns") << false << false << 0 << false;
        QTest::newRow("reading file of two") << false << true << 2 << true;
        QTest::newRow("reading file of one") << false << true << 1 << false;
        QTest::newRow("nothing listed") << false << true << 0 << false;
    }
    void graphShows()
    {
        QFETCH(bool, singleColumn);
        QFETCH(bool, classical);
        QFETCH(int, readings);
        QFETCH(bool, shown);
        // The reading count goes in as size_t, so the int column is cast.
        QCOMPARE(session::graphCommandShown(singleColumn, classical, size_t(readings)), shown);
    }
};

VEZ_TEST(EnergyKeysTest)
#include "energykeystest.moc"
