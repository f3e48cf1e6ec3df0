#pragma once
// The time analysis of the loaded logger file: the statistics of every probe over its
// timestamps, and one probe's readings over time with its limits, excursions and rolling VEZ.
// The period, the zone, the window of the rolling VEZ and the limits are chosen here.
// Ctrl+C copies the graph, Ctrl+S and the graph's context menu save it, as in the graph windows.
#include "engine/csvformat.h"
#include "engine/datagrid.h"
#include "engine/timeanalysis.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QtCanvas;

class TimeAnalysisWindow : public QWidget {
    Q_OBJECT
public:
    // Copies what it needs of `grid` and `format`: the main window may load another file.
    TimeAnalysisWindow(const vez::DataGrid &grid, const vez::CsvFormat &format, const QString &fileName,
                       QWidget *parent = nullptr);
    ~TimeAnalysisWindow() override;

    // Analyses every probe under the chosen settings and shows the table and the graph; false
    // (with the reason in the status line) when the settings or the file do not allow it.
    bool analyse();
    void copyGraph();
    bool saveGraph();
    // The save dialog: the chosen path, or nothing when cancelled (tests answer it).
    std::function<std::optional<QString>(const QString &suggestedName)> askSaveFileName;

    QString status() const;
    const QImage &graphImage() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showGraph();
    struct Probe {
        std::string name;
        std::vector<double> values;  // by row, row r at index r - 1 (NaN: no reading)
        vez::ProbeAnalysis analysis;
    };
    vez::DataGrid m_grid;
    vez::CsvFormat m_format;
    std::vector<Probe> m_probes;
    std::optional<vez::Limits> m_limits;
    std::string m_zone;
    QLineEdit *txtFrom, *txtTo, *txtZone, *txtWindow, *txtEnergy;
    QComboBox *cboLimits, *cboProbe;
    QTableWidget *grdStats;
    QLabel *picGraph, *lblStatus;
    std::unique_ptr<QtCanvas> m_canvas;
};
