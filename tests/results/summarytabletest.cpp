#include "results/summarytable.h"
#include "testregistry.h"

#include <QTest>

// The cells of vezcalc's comma-separated tables: quoted where RFC 4180 wants it, and text that
// a spreadsheet would run as a formula kept as text.
class SummaryTableTest : public QObject {
    Q_OBJECT
private slots:
    void textCells_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("cell");
        QTest::newRow("plain") << QByteArray("Probe 1") << QByteArray("Probe 1");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("equals") << QByteArray("=cmd|' /C calc'!A0") << QByteArray("'=cmd|' /C calc'!A0");
        QTest::newRow("plus") << QByteArray("+41") << QByteArray("'+41");
        QTest::newRow("minus") << QByteArray("-5") << QByteArray("'-5");
        QTest::newRow("at") << QByteArray("@SUM(A1)") << QByteArray("'@SUM(A1)");
        QTest::newRow("tab") << QByteArray("\t=1") << QByteArray("'\t=1");
        QTest::newRow("carriage return") << QByteArray("\r=1") << QByteArray("\"'\r=1\"");
        QTest::newRow("formula with a comma") << QByteArray("=A1,B1") << QByteArray("\"'=A1,B1\"");
        QTest::newRow("quote") << QByteArray("a\"b") << QByteArray("\"a\"\"b\"");
        QTest::newRow("sign inside") << QByteArray("a=b-c") << QByteArray("a=b-c");
    }
    void textCells()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, cell);
        QCOMPARE(QByteArray::fromStdString(SummaryTable::textCell(text.toStdString())), cell);
    }

    // Numbers are never touched; a stop line has no count; the stop text is a text cell; the
    // time columns follow the format, their times as texts.
    void rows()
    {
        SummaryTable::Line t{"t.csv", "P1", 2, "5", "41", "4", "6", "5", "", "f",
                             {"2026-01-01 00:00:00+00:00", "=2026", "0.5", "0", "-1", "3", "6.1", "+x", "0.25"},
                             "9f2c", "61", "412"};
        QCOMPARE(QByteArray::fromStdString(SummaryTable::row(t)),
                 QByteArray("t.csv,P1,2,5,41,4,6,5,,f,2026-01-01 00:00:00+00:00,'=2026,0.5,0,-1,3,6.1,'+x,0.25,9f2c,61,412\r\n"));
        SummaryTable::Line l{"-x.csv", "=P1", 3, "-5", "23", "-7.5", "-2", "-5", "", "", {"", "", "", "", "", "", "", ""}};
        QCOMPARE(QByteArray::fromStdString(SummaryTable::row(l)), QByteArray("'-x.csv,'=P1,3,-5,23,-7.5,-2,-5,,,,,,,,,,,,,,\r\n"));
        SummaryTable::Line stop{"a.csv", "", 0, "", "", "", "", "", "=1+1", "", {"", "", "", "", "", "", "", ""}};
        QCOMPARE(QByteArray::fromStdString(SummaryTable::row(stop)), QByteArray("a.csv,,,,,,,,'=1+1,,,,,,,,,,,,,\r\n"));
    }
};

VEZ_TEST(SummaryTableTest)
#include "summarytabletest.moc"
