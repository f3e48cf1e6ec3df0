#include "app/readinglistview.h"
#include "testregistry.h"

#include <QItemSelectionModel>
#include <QTest>

class ReadingListViewTest : public QObject {
    Q_OBJECT

    static QList<int> viewRows(const ReadingListView &v)
    {
        QList<int> rows;
        for (const QModelIndex &i : v.selectionModel()->selectedIndexes())
            rows << i.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }

private slots:
    void rowsFollowTheList()
    {
        ReadingListView v;
        v.list().add("1         20");
        v.list().add("2         21");
        QCOMPARE(v.model()->rowCount(), 2);
        QCOMPARE(v.model()->index(1, 0).data().toString(), QString("2         21"));
        v.list().setItem(1, "2         22");
        QCOMPARE(v.model()->index(1, 0).data().toString(), QString("2         22"));
        v.list().assign({"a", "b", "c"});
        QCOMPARE(v.model()->rowCount(), 3);
        v.list().clear();
        QCOMPARE(v.model()->rowCount(), 0);
    }

    void selectionFollowsBothWays()
    {
        ReadingListView v;
        v.list().assign({"a", "b", "c", "d", "e"});
        // Flags set by code reach the view once the handler is done (or on request).
        v.list().setSelected(1, true);
        v.list().setSelected(2, true);
        v.list().setSelected(4, true);
        QCoreApplication::processEvents();
        QCOMPARE(viewRows(v), QList<int>({1, 2, 4}));
        // A selection made in the view sets the flags at once.
        v.selectionModel()->select(v.model()->index(0, 0), QItemSelectionModel::Select);
        v.selectionModel()->select(v.model()->index(2, 0), QItemSelectionModel::Deselect);
        QVERIFY(v.list().selected(0));
        QVERIFY(!v.list().selected(2));
        v.list().selectNone();
        v.syncSelection();
        QVERIFY(viewRows(v).isEmpty());
        // A new list starts without a selection, in the view too.
        v.list().setSelected(3, true);
        v.list().assign({"x", "y"});
        QCoreApplication::processEvents();
        QVERIFY(viewRows(v).isEmpty());
    }
};

VEZ_TEST(ReadingListViewTest)
#include "readinglistviewtest.moc"
