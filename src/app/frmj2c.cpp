#include "app/frmj2c.h"

#include "app/gridview.h"
#include "app/twips.h"
#include "engine/datagrid.h"
#include "engine/formula.h"
#include "engine/numbertext.h"
#include "source/systemlocale.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

FrmJ2C::FrmJ2C(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmJ2C"));
    setWindowTitle(QStringLiteral("Correlation tables between kJ/mole and kcal/mole"));
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = new QLabel(QStringLiteral("Conversion equation: kJ/mole = 8.3144 / 1.987 kcal/mole"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("83.144 kJ/mole = 19.87 kcal/mole"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    fpJ2C = new GridView(this);
    fpJ2C->setObjectName(QStringLiteral("fpJ2C"));
    fpC2J = new GridView(this);
    fpC2J->setObjectName(QStringLiteral("fpC2J"));

    Twips::setGeometry(Label1, 240, 120, 5400, 255);
    Twips::setGeometry(Label2, 240, 420, 5400, 255);
    Twips::setGeometry(fpJ2C, 240, 780, 2700, 5400);
    Twips::setGeometry(fpC2J, 3120, 780, 2700, 5400);
    Twips::resize(this, 6060, 6420);
}

void FrmJ2C::fillTables()
{
    fillTable(fpJ2C->grid(), "kJ/mole", "kcal/mole", 50, 3000, vez::kJToKcal);
    fillTable(fpC2J->grid(), "kcal/mole", "kJ/mole", 50, 500, vez::kcalToKJ);
    fitToColumns();
}

namespace {

// What a table needs to show its columns whole: row numbers, columns, frame and the vertical
// scroll bar its rows always need.
int widthForColumns(const GridView *g)
{
    return g->verticalHeader()->sizeHint().width() + g->horizontalHeader()->length() + 2 * g->frameWidth()
           + g->verticalScrollBar()->sizeHint().width();
}

} // namespace

// The twips layout of the design, widened where the tables' columns need more room (the
// column widths follow the font, so the window cannot know them before the tables are
// filled): no horizontal scroll bar, no cut column.
void FrmJ2C::fitToColumns()
{
    const int gap = Twips::toPixels(180);
    const int left = fpJ2C->x();
    fpJ2C->resize(std::max(fpJ2C->width(), widthForColumns(fpJ2C)), fpJ2C->height());
    fpC2J->move(std::max(fpC2J->x(), left + fpJ2C->width() + gap), fpC2J->y());
    fpC2J->resize(std::max(fpC2J->width(), widthForColumns(fpC2J)), fpC2J->height());
    const int right = fpC2J->x() + fpC2J->width() + left;
    resize(std::max({width(), right, Label1->x() + Label1->sizeHint().width() + left}), height());
}

void FrmJ2C::fillTable(vez::DataGrid &target, const char *fromUnit, const char *toUnit, int fromTenths, int toTenths,
                       double (*convert)(double))
{
    // Built apart and handed over at once: a view refreshing after each of 9000 cells is slow.
    const vez::NumberLocale locale = SystemLocale::numbers();
    vez::DataGrid g;
    g.setCell(1, 0, fromUnit);
    g.setCell(2, 0, toUnit);
    for (int n = fromTenths, r = 1; n <= toTenths; ++n, ++r) {
        g.setRowCount(r);
        const double value = std::floor(n / 10.0 * 10 + 0.5) / 10;
        const double converted = std::floor(convert(value) * 100 + 0.5) / 100;
        g.setCell(1, r, vez::formatGeneral(value, locale));
        g.setCell(2, r, vez::formatGeneral(converted, locale));
    }
    g.setColumnWidth(1, 8); // both columns in sight beside the row numbers
    g.setColumnWidth(2, 8);
    g.setActiveCol(-1);
    g.setActiveRow(-1);
    g.setStatic(true);
    g.setFontName("Arial");
    g.setDisplaySetting(2);
    target = std::move(g);
}
