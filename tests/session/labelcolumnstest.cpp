// The label columns as a number: the caption and the exclusion follow from it.
#include "testregistry.h"

#include "session/labelcolumns.h"

#include <QTest>

class LabelColumnsTest : public QObject {
    Q_OBJECT
private slots:
    // The caption names every column from 1 up to the count whether or not the box is ticked; only
    // the exclusion depends on it, giving the count when ticked and zero when cleared.
    void captionAndExclusion_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("excluded");
        QTest::newRow("one, ticked") << 1 << true << "Exclude column 1" << 1;
        QTest::newRow("two, ticked") << 2 << true << "Exclude columns 1, 2" << 2;
        QTest::newRow("two, cleared") << 2 << false << "Exclude columns 1, 2" << 0;
    }
    void captionAndExclusion()
    {
        QFETCH(int, count);
        QFETCH(bool, ticked);
        QFETCH(QString, caption);
        QFETCH(int, excluded);
        const session::LabelColumns labels{count};
        // The caption is read as Latin-1 before comparing with the expected QString.
        QCOMPARE(QString::fromLatin1(labels.caption()), caption);
        QCOMPARE(labels.excluded(ticked), excluded);
    }
};

VEZ_TEST(LabelColumnsTest)
#include "labelcolumnstest.moc"
