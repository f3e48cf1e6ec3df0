#include "app/gridview.h"

#include "app/gridmodel.h"
#include "app/twips.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const int tipDelayMs = 250;
const int widthPadding = 8;  // pixels beside the characters of a column

// Tips wake up after a quarter of a second instead of the style's default.
class TipDelayStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return tipDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The tip delay is asked of the application style; wrap it once, keeping its look.
void installTipDelayStyle()
{
    QStyle *current = QApplication::style();
    if (current->styleHint(QStyle::SH_ToolTip_WakeUpDelay) == tipDelayMs)
        return;
    QApplication::setStyle(new TipDelayStyle(QStyleFactory::create(current->name())));
}

// The tip look: "MS Sans Serif" 8 points, black on light yellow (0xC0FFFF).
const char *tipStyleSheet =
    "QToolTip { font-family: \"MS Sans Serif\"; font-size: 8pt; font-weight: normal;"
    " font-style: normal; color: #000000; background-color: #FFFFC0;"
    " border: 1px solid #000000; }";

// Merges [first, last] intervals into sorted, disjoint ones.
std::vector<std::pair<int, int>> merged(std::vector<std::pair<int, int>> spans)
{
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> out;
    for (const auto &span : spans) {
        if (!out.empty() && span.first <= out.back().second + 1)
            out.back().second = std::max(out.back().second, span.second);
        else
            out.push_back(span);
    }
    return out;
}

} // namespace

GridView::GridView(QWidget *parent) : GridView(*new vez::DataGrid, parent)
{
    m_own.reset(&m_grid);
}

GridView::GridView(vez::DataGrid &grid, QWidget *parent)
    : QTableView(parent), m_grid(grid), m_model(new GridModel(m_grid, this))
{
    installTipDelayStyle();
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    // Tab leaves the grid for the next control, as it does everywhere in the window; the arrow
    // keys move between the cells.
    setTabKeyNavigation(false);
    // Fixed row heights: a view over half a million rows never measures its rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    viewport()->setStyleSheet(QString::fromLatin1(tipStyleSheet));
    m_grid.setChangeListener([this] { gridChanged(); });
}

GridView::~GridView()
{
    // The model reads the grid, which goes before the view's base classes do.
    m_grid.setChangeListener(nullptr);
    setModel(nullptr);
    delete m_model;
}

void GridView::gridChanged()
{
    ++m_refreshCount;
    m_model->refresh();
    applyColumnWidths();
}

int GridView::pixelsForChars(int col, double chars) const
{
    if (chars < 0)
        return horizontalHeader()->defaultSectionSize();
    if (chars == 0)
        return 0;  // a column of width 0 is out of sight, as on a spreadsheet
    return int(std::lround(chars * charUnit(col))) + widthPadding;
}

// A character is measured in the column's own font: the data are mostly digits, which are wider
// than the font's average character. Measured once per font, not once per column.
int GridView::charUnit(int col) const
{
    const vez::CellStyle style = m_grid.styleAt(col, -1);
    const std::string key = font().key().toStdString() + '\1' + style.fontName.value_or(std::string())
                            + (style.bold.value_or(false) ? "\1b" : "\1");
    const auto it = m_charUnits.find(key);
    if (it != m_charUnits.end())
        return it->second;
    QFont cellFont = font();
    if (style.fontName)
        cellFont.setFamily(QString::fromStdString(*style.fontName));
    if (style.bold)
        cellFont.setBold(*style.bold);
    const QFontMetrics metrics(cellFont);
    const int unit = std::max(metrics.averageCharWidth(), metrics.horizontalAdvance(QLatin1Char('0')));
    m_charUnits.emplace(key, unit);
    return unit;
}

void GridView::applyColumnWidths()
{
    // All widths in one pass with the header's updates held, so the view lays itself out once
    // rather than once per column.
    QHeaderView *header = horizontalHeader();
    const int columns = m_model->columnCount();
    bool held = false;
    for (int c = 0; c < columns; ++c) {
        const int px = pixelsForChars(c + 1, m_grid.columnWidth(c + 1));
        if (header->sectionSize(c) == px)
            continue;
        if (!held) {
            header->setUpdatesEnabled(false);
            held = true;
        }
        header->resizeSection(c, px);
    }
    if (held)
        header->setUpdatesEnabled(true);
    const double rowNumberChars = m_grid.columnWidth(0);
    verticalHeader()->setMinimumWidth(rowNumberChars > 0 ? pixelsForChars(0, rowNumberChars) : 0);
}

void GridView::setTwipsGeometry(double left, double top, double width, double height)
{
    Twips::setGeometry(this, left, top, width, height);
}

void GridView::bringToFront() { raise(); }

QString GridView::selectionText() const
{
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty())
        return {};
    // Walk the ranges, not selectedIndexes(): a select-all of a big grid stays one range.
    std::vector<std::pair<int, int>> rowSpans, colSpans;
    for (const QItemSelectionRange &range : selection) {
        rowSpans.emplace_back(range.top(), range.bottom());
        colSpans.emplace_back(range.left(), range.right());
    }
    const auto rows = merged(rowSpans);
    const auto cols = merged(colSpans);
    auto isSelected = [&](int r, int c) {
        if (selection.size() == 1)
            return true;
        for (const QItemSelectionRange &range : selection)
            if (range.contains(r, c, QModelIndex()))
                return true;
        return false;
    };
    QString text;
    bool firstLine = true;
    for (const auto &[top, bottom] : rows) {
        for (int r = top; r <= bottom; ++r) {
            if (!firstLine)
                text += QLatin1Char('\n');
            firstLine = false;
            bool firstCell = true;
            for (const auto &[left, right] : cols) {
                for (int c = left; c <= right; ++c) {
                    if (!firstCell)
                        text += QLatin1Char('\t');
                    firstCell = false;
                    if (isSelected(r, c)) {
                        const std::string_view cell = m_grid.cell(c + 1, r + 1);
                        text += QString::fromUtf8(cell.data(), qsizetype(cell.size()));
                    }
                }
            }
        }
    }
    return text;
}

bool GridView::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    // The tip-fetch event: only while the grid has the focus, and only over a cell.
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    std::optional<QString> tip;
    if (hasFocus() && index.isValid() && m_tipFetch)
        tip = m_tipFetch(index.column() + 1, index.row() + 1);
    if (tip && !tip->isEmpty())
        QToolTip::showText(help->globalPos(), *tip, viewport(), visualRect(index));
    else
        QToolTip::hideText();
    return true;
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(selectionText());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && m_doubleClick)
        m_doubleClick(index.column() + 1, index.row() + 1);
}

void GridView::focusOutEvent(QFocusEvent *event)
{
    QToolTip::hideText();
    QTableView::focusOutEvent(event);
}
