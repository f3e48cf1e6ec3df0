#include "app/readinglistview.h"
#include "testregistry.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSignalSpy>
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

    // The user's selection changes, keyboard included, are the list's clicks; code's are not.
    void userSelectionChangesAreSignalled()
    {
        ReadingListView v;
        v.list().assign({"a", "b", "c", "d"});
        v.show();
        QSignalSpy clicks(&v, &ReadingListView::selectionChangedByUser);
        v.list().setSelected(2, true);
        v.syncSelection();
        QCOMPARE(clicks.count(), 0);
        v.setCurrentIndex(v.model()->index(0, 0));
        clicks.clear();
        QTest::keyClick(&v, Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(clicks.count() >= 1);
        QVERIFY(v.list().selected(0) && v.list().selected(1));
    }

    // A click inside a selection keeps only the clicked item, which the view does on release:
    // the release signal sees the selection that results.
    void mouseReleaseComesAfterTheViewAppliedTheClick()
    {
        ReadingListView v;
        v.list().assign({"a", "b", "c", "d", "e"});
        v.resize(200, 200);
        v.show();
        for (size_t i = 1; i <= 3; ++i)
            v.list().setSelected(i, true);
        v.syncSelection();
        std::vector<size_t> seen;
        connect(&v, &ReadingListView::mouseReleased, this, [&] {
            seen.clear();
            for (size_t i = 0; i < v.list().count(); ++i)
                if (v.list().selected(i))
                    seen.push_back(i);
        });
        QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, v.visualRect(v.model()->index(2, 0)).center());
        QCOMPARE(seen, (std::vector<size_t>{2}));
    }

    // Holding a key repeats press and release; only the real release counts, and releases
    // that pile up before the program gets to them come as one.
    void heldKeyReleasesAreFolded()
    {
        ReadingListView v;
        v.list().assign({"a", "b", "c"});
        QSignalSpy releases(&v, &ReadingListView::keyReleased);
        auto send = [&v](QEvent::Type type, bool repeat) {
            QKeyEvent e(type, Qt::Key_Down, Qt::NoModifier, QString(), repeat);
            QCoreApplication::sendEvent(&v, &e);
        };
        send(QEvent::KeyPress, false);
        for (int i = 0; i < 50; ++i) {
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
            QCoreApplication::processEvents();  // the program keeps up with the repeats
        }
        QCOMPARE(releases.count(), 0);
        send(QEvent::KeyRelease, false);
        send(QEvent::KeyPress, false);  // two quick presses before the program got to them
        send(QEvent::KeyRelease, false);
        QCOMPARE(releases.count(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(releases.count(), 1);
        QCOMPARE(releases.at(0).at(0).toInt(), int(Qt::Key_Down));
        send(QEvent::KeyPress, false);
        send(QEvent::KeyRelease, false);
        QCoreApplication::processEvents();
        QCOMPARE(releases.count(), 2);
    }

    // The Esc that closes a graph window is pressed there and released over the list: the
    // list must not take it for its own key (its handler would draw the graph again).
    void aReleaseWithoutItsPressIsDropped()
    {
        ReadingListView v;
        v.list().assign({"a", "b"});
        QSignalSpy releases(&v, &ReadingListView::keyReleased);
        QTest::sendKeyEvent(QTest::Release, &v, Qt::Key_Escape, QString(), Qt::NoModifier);
        QCoreApplication::processEvents();
        QCOMPARE(releases.count(), 0);
        QTest::sendKeyEvent(QTest::Press, &v, Qt::Key_Escape, QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, &v, Qt::Key_Escape, QString(), Qt::NoModifier);
        QCoreApplication::processEvents();
        QCOMPARE(releases.count(), 1);
        QTest::sendKeyEvent(QTest::Release, &v, Qt::Key_Escape, QString(), Qt::NoModifier);  // a second release
        QCoreApplication::processEvents();
        QCOMPARE(releases.count(), 1);
    }
};

VEZ_TEST(ReadingListViewTest)
#include "readinglistviewtest.moc"
