#pragma once
// The line under the source grid that says how the loaded CSV file was read ("semicolon-
// separated, decimal comma, 3 preamble lines ..."), with the button to the dialog that
// overrides it for this file. It loads the file, keeps what was found, and the overrides the
// user chose for each file of this run.
#include "engine/csvformat.h"
#include "engine/datagrid.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

class FollowBelow;
class FormatDialogs;
class QLabel;
class QPushButton;

class CsvFormatPanel : public QWidget {
    Q_OBJECT
public:
    // Sits under `grid` and follows it: its place, its width, shown or hidden.
    CsvFormatPanel(QWidget *parent, QWidget *grid);
    ~CsvFormatPanel() override;
    void setDialogs(FormatDialogs *dialogs) { m_dialogs = dialogs; }
    // Run after the dialog changed how the file is read (the window picks the file again).
    void setReload(std::function<void()> reload) { m_reload = std::move(reload); }
    // Run by the "Time analysis..." button (the window opens the analysis of its file).
    void setOpenTimeAnalysis(std::function<void()> open) { m_openTimeAnalysis = std::move(open); }

    // Loads a CSV file under the overrides kept for it (loadCsvSource): false when it cannot
    // be opened; raises vez::ReadRefusal (naming the file) for content it cannot read for sure.
    bool load(vez::DataGrid &grid, const QString &path);
    const vez::CsvFormat &format() const { return m_format; }
    const QString &path() const { return m_path; }
    // The grid the last load filled (null before one).
    const vez::DataGrid *loadedGrid() const { return m_loadedGrid; }
    // What the loaded file's cells are read with.
    vez::NumberLocale cellNumbers() const;
    // Degrees F: as the headers name it, else as the box says.
    bool dataInF(bool box) const;
    // Each column's own unit where the headers give columns units of their own (see CsvFormat).
    std::vector<vez::TempUnit> columnUnits(bool box) const;
    QString text() const;

    // The buttons beside the line.
    void cmdFormat_Click();
    // Opens the time analysis of the loaded file (shown for a file with timestamps).
    void cmdTimeAnalysis_Click();

private:
    void follow();
    QWidget *m_grid;
    FollowBelow *m_follow;
    QLabel *lblFormat;
    QPushButton *cmdFormat;
    QPushButton *cmdTimeAnalysis;
    const vez::DataGrid *m_loadedGrid = nullptr;
    std::unique_ptr<FormatDialogs> m_own;
    FormatDialogs *m_dialogs;
    std::function<void()> m_reload;
    std::function<void()> m_openTimeAnalysis;
    vez::CsvFormat m_format;
    QString m_path;
    bool m_loaded = false;
    std::map<QString, vez::CsvOverrides> m_overrides;
};
