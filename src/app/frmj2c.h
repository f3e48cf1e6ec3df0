#pragma once
// "Correlation tables between kJ/mole and kcal/mole": the conversion equation and two tables,
// kJ/mole to kcal/mole from 5 to 300 and kcal/mole to kJ/mole from 5 to 50, in steps of 0.1.
// Not modal; the main window closes it when it becomes active again.
#include <QWidget>

class GridView;
class QLabel;
namespace vez {
class DataGrid;
}

class FrmJ2C : public QWidget {
    Q_OBJECT
public:
    explicit FrmJ2C(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    GridView *fpJ2C;
    GridView *fpC2J;

    // Fills both tables (again), as every double-click on the main window's label does.
    void fillTables();

    // One table: header texts, then a row per tenth from `fromTenths` to `toTenths` with the
    // value and its conversion by `factor`, rounded to two decimals. Rows are counted with
    // integers so the table ends exactly on its last value.
    // Widens the tables and the window to the tables' columns.
    void fitToColumns();

    static void fillTable(vez::DataGrid &grid, const char *fromUnit, const char *toUnit, int fromTenths,
                          int toTenths, double (*convert)(double));
};
