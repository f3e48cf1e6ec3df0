#pragma once
// The time analysis of the main window's file: the statistics of every probe over its
// timestamps, and one probe's readings over time with its limits, excursions and rolling VEZ.
// Its choices are the session's own (the time line the main window shows, and the zone, rolling
// window, limits and storage class the main window has no control for): a change here is a
// change of the main window's computation, and the other way round. It follows the main
// window's file. Esc closes it; its graph is copied and saved as the graph windows' are.
#include "engine/csvformat.h"
#include "engine/datagrid.h"
#include "engine/probetimes.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace session {
struct Options;
}
class GraphKeeping;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QtCanvas;
class TimeChoicesPanel;

class TimeAnalysisWindow : public QWidget {
    Q_OBJECT
public:
    explicit TimeAnalysisWindow(session::Options &options, QWidget *parent = nullptr);
    ~TimeAnalysisWindow() override;

    // The file to analyse; copies what it needs of `grid` and `format`.
    void setFile(const vez::DataGrid &grid, const vez::CsvFormat &format, const QString &fileName);
    // Run after a choice changed here (the options hold it already).
    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }
    // The options shown again, after the main window changed them.
    void showChoices();

    // Analyses every probe under the session's choices and shows the table and the graph; false
    // (with the reason in the status line) when the choices or the file do not allow it.
    bool analyse();
    void copyGraph();
    bool saveGraph(double printDpi = 0);
    // The save dialog: the chosen path, or nothing when cancelled (tests answer it).
    std::function<std::optional<QString>(const QString &suggestedName)> askSaveFileName;
    std::function<void(const QString &path)> onSaveFailed;

    QString status() const;
    const QImage &graphImage() const;
    // A figure as the table shows it: two decimals, times to the minute, counts and words as
    // they are. `key` is the figure's name in the statistics.
    static QString shownFigure(const std::string &key, const std::string &value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildChoices();
    void choiceEdited();
    void fillTable();
    void showGraph();
    bool refuse(const std::string &why);

    session::Options &m_options;
    std::function<void()> m_changed;
    vez::DataGrid m_grid;
    vez::CsvFormat m_format;
    std::string m_fileName;
    bool m_hasFile = false;
    std::vector<vez::ProbeTimes> m_probes;
    vez::TimeAnalysisOptions m_analysed;
    std::string m_zone;
    TimeChoicesPanel *m_timeLine;
    QLineEdit *txtZone, *txtWindow;
    QComboBox *cboLimits, *cboClass, *cboProbe;
    QLabel *lblEnergy;
    QTableWidget *grdStats;
    QLabel *picGraph, *lblStatus;
    std::unique_ptr<QtCanvas> m_canvas;
    GraphKeeping *m_keeping;
};
