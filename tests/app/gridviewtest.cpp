/*
 * Tests the grid view and its model over a vez::DataGrid. It checks that the grid's headers,
 * cells, fonts and colors reach the model's data roles, and that the model's row and column counts
 * follow the grid as it grows and clears. It also checks that widths set in characters become
 * pixel widths, and that double-click, Ctrl+C and tool tips hand out grid coordinates and text.
 * Each test builds its own GridView, fills its grid through fill, and reads the result back
 * through the model or the widget.
 */
#include "app/gridmodel.h"
#include "app/gridview.h"
#include "testregistry.h"

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QFont>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QStyle>
#include <QTest>
#include <QToolTip>

namespace {

// A small sheet: header "Probe" over column 1, column 2 without a header, three data rows.
void fill(vez::DataGrid &grid)
{
    // Grid cells are addressed column first, then row, both counting from 1; row 0 holds headers,
    // so column 1 is headed "Probe" while column 2's header stays empty and the model shows its
    // letter B instead.
    grid.setCell(1, 0, "Probe");
    const char *cells[3][2] = {{"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            grid.setCell(c + 1, r + 1, cells[r][c]);
}

// Finds the visible top-level widget with the object name Qt uses for its tool tip label; a hidden
// label from an earlier tip is passed over, and nullptr means no tip is showing yet.
QWidget *tipLabel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class GridViewTest : public QObject {
    Q_OBJECT
private slots:
    void modelShowsHeadersAndCells();
    void modelShowsFormatting();
    void modelFollowsGridSize();
    void columnWidthsInCharacters();
    void doubleClickGivesGridCoordinates();
    void ctrlCCopiesSelection();
    void tipsOnlyWithFocus();
};

void GridViewTest::modelShowsHeadersAndCells()
{
    GridView view;
    fill(view.grid());
    QAbstractItemModel *m = view.model();
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->columnCount(), 2);
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QString("Probe"));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QString("B"));
    QCOMPARE(m->headerData(2, Qt::Vertical).toString(), QString("3"));
    // The model counts from 0 where the grid counts from 1: model index (2, 1) is grid column 2,
    // row 3.
    QCOMPARE(m->data(m->index(2, 1)).toString(), QString("b3"));
    QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));
    QCOMPARE(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);

    // Letters count from 1 in base 26 with no zero digit: 26 is Z, 27 is AA, and 703 = 26 + 676 +
    // 1 is the first three-letter name.
    QCOMPARE(GridModel::columnLetters(1), QString("A"));
    QCOMPARE(GridModel::columnLetters(26), QString("Z"));
    QCOMPARE(GridModel::columnLetters(27), QString("AA"));
    QCOMPARE(GridModel::columnLetters(703), QString("AAA"));
}

void GridViewTest::modelShowsFormatting()
{
    GridView view;
    vez::DataGrid &grid = view.grid();
    fill(grid);
    // An active column or row of -1 means every column or every row, so the font below reaches the
    // whole sheet, the red bold only column 1 and the green only row 2.
    grid.setActiveCol(-1);
    grid.setActiveRow(-1);
    grid.setFontName("Arial");
    grid.setActiveCol(1);
    grid.setForeColor(255);  // red in 0x00BBGGRR
    grid.setBold(true);
    grid.setActiveCol(-1);
    grid.setActiveRow(2);
    grid.setBackColor(0xC0FFC0);  // light green

    QAbstractItemModel *m = view.model();
    const QFont labelFont = m->data(m->index(0, 0), Qt::FontRole).value<QFont>();
    QCOMPARE(labelFont.family(), QString("Arial"));
    QVERIFY(labelFont.bold());
    QVERIFY(!m->data(m->index(0, 1), Qt::FontRole).value<QFont>().bold());
    QCOMPARE(m->data(m->index(0, 0), Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    QCOMPARE(m->data(m->index(1, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(192, 255, 192));
    QVERIFY(!m->data(m->index(0, 1), Qt::BackgroundRole).isValid());
    // Low byte is red: 0x563412 splits into red 0x12, green 0x34, blue 0x56.
    QCOMPARE(GridModel::color(0x563412), QColor(0x12, 0x34, 0x56));
}

void GridViewTest::modelFollowsGridSize()
{
    GridView view;
    QAbstractItemModel *m = view.model();
    QCOMPARE(m->rowCount(), 0);
    QCOMPARE(m->columnCount(), 1);  // an empty grid still shows column A
    view.grid().setRowCount(4);
    QCOMPARE(m->rowCount(), 4);
    fill(view.grid());
    // Filling three rows does not shrink a grid already set to four rows.
    QCOMPARE(m->rowCount(), 4);
    view.grid().setCell(3, 6, "x");
    // Writing cell (3, 6) grows the model to six rows and three columns at once.
    QCOMPARE(m->rowCount(), 6);
    QCOMPARE(m->columnCount(), 3);
    view.grid().clear();
    QCOMPARE(m->rowCount(), 0);
    QCOMPARE(m->columnCount(), 1);
}

void GridViewTest::columnWidthsInCharacters()
{
    GridView view;
    vez::DataGrid &grid = view.grid();
    fill(grid);
    grid.setActiveCol(1);  // a label column in bold Arial, as after a load
    grid.setActiveRow(-1);
    grid.setFontName("Arial");
    grid.setBold(true);
    grid.setColumnWidth(1, 10);
    grid.setColumnWidth(2, 0);

    // Ten characters of the column's own font fit, without a wide margin.
    QFont labelFont = view.font();
    labelFont.setFamily("Arial");
    labelFont.setBold(true);
    // The upper bound of one and a half times the text width rules out a wide margin around the
    // ten characters.
    const int text = QFontMetrics(labelFont).horizontalAdvance("12/31/2026");
    QVERIFY2(view.columnWidth(0) >= text && view.columnWidth(0) < text * 3 / 2,
             qPrintable(QString("%1 px for %2 px of text").arg(view.columnWidth(0)).arg(text)));
    // A width of 0 characters gives a column of 0 pixels.
    QCOMPARE(view.columnWidth(1), 0);

    const int before = view.columnWidth(0);
    grid.setCell(3, 1, "c1");  // a new column: the default width; the others keep theirs
    QCOMPARE(view.columnWidth(2), view.horizontalHeader()->defaultSectionSize());
    QCOMPARE(view.columnWidth(0), before);
}

void GridViewTest::doubleClickGivesGridCoordinates()
{
    GridView view;
    fill(view.grid());
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    int col = 0, row = 0;
    view.setDoubleClick([&](int c, int r) { col = c; row = r; });
    // Model index (2, 1) should come back from the callback as grid column 2, row 3.
    const QPoint at = view.visualRect(view.model()->index(2, 1)).center();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(col, 2);
    QCOMPARE(row, 3);
}

void GridViewTest::ctrlCCopiesSelection()
{
    GridView view;
    fill(view.grid());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QAbstractItemModel *m = view.model();
    QItemSelectionModel *sel = view.selectionModel();
    // The copy joins cells with tabs and rows with newlines, with no newline after the last row.
    sel->select(QItemSelection(m->index(0, 0), m->index(1, 1)), QItemSelectionModel::Select);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("a1\tb1\na2\tb2"));

    // Two separate cells: only their rows and columns, the unselected cell left empty.
    sel->clearSelection();
    sel->select(m->index(0, 0), QItemSelectionModel::Select);
    sel->select(m->index(2, 1), QItemSelectionModel::Select);
    // The copied block spans the rows and columns of all selected cells; a cell inside that block
    // but not selected is written as an empty field.
    QCOMPARE(view.selectionText(), QString("a1\t\n\tb3"));
}

void GridViewTest::tipsOnlyWithFocus()
{
    // The tip timing below relies on the style's 250 ms wake-up delay, so it is checked first.
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 250);

    QWidget window;
    auto *view = new GridView(&window);
    auto *other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    view->setGeometry(0, 0, 300, 200);
    other->setGeometry(0, 210, 50, 20);
    fill(view->grid());
    QList<QPair<int, int>> asked;
    view->setTipFetch([&](int c, int r) -> std::optional<QString> {
        asked.append({c, r});
        return QString(" Double-click to load. ");
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QPoint at = view->visualRect(view->model()->index(1, 0)).center();
    auto askTip = [&] {
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &help);
    };

    other->setFocus();
    askTip();
    // While another widget holds focus, the fetch callback is never called.
    QVERIFY(asked.isEmpty());

    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    askTip();
    // Model index (1, 0) reaches the fetch as grid column 1, row 2.
    QCOMPARE(asked, (QList<QPair<int, int>>{{1, 2}}));
    QWidget *label = nullptr;
    QTRY_VERIFY((label = tipLabel()) != nullptr);
    QCOMPARE(static_cast<QLabel *>(label)->text(), QString(" Double-click to load. "));
    QCOMPARE(label->font().family(), QString("MS Sans Serif"));
    QCOMPARE(label->font().pointSize(), 8);
    const QImage shot = label->grab().toImage();
    // A pixel two rows below the label's top edge, in the middle of its width, must show the pale
    // yellow tip background.
    QCOMPARE(QColor(shot.pixel(shot.width() / 2, 2)), QColor(0xFF, 0xFF, 0xC0));
    QToolTip::hideText();
}

VEZ_TEST(GridViewTest)
#include "gridviewtest.moc"
