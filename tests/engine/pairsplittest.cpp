// The one split of a low/high pair that lists, cells and files share.
#include "testregistry.h"

#include "engine/numbertext.h"

#include <QTest>

class PairSplitTest : public QObject {
    Q_OBJECT
private slots:
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parts");  // low|high, or "-" for no pair
        QTest::newRow("plain") << "20/30" << "20|30";
        QTest::newRow("blanks around") << " 20 / 30 " << "20|30";
        QTest::newRow("first slash splits") << "20/30/40" << "20|30/40";
        QTest::newRow("slash first") << "/25" << "|25";
        QTest::newRow("slash last") << "25 /" << "25|";
        QTest::newRow("single reading") << "25" << "-";
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QString, parts);
        const std::string t = text.toStdString();
        const std::optional<vez::PairTexts> p = vez::splitPair(t);
        const QString got = p ? QString::fromStdString(std::string(p->low) + "|" + std::string(p->high)) : QString("-");
        QCOMPARE(got, parts);
    }
};

VEZ_TEST(PairSplitTest)
#include "pairsplittest.moc"
