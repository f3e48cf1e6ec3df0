#pragma once
// The line under the source grid that says how the loaded CSV file was read ("semicolon-
// separated, decimal comma, 3 preamble lines ..."), with the button to the dialog that
// overrides it for this file. It loads the file into the session's loaded file (what was
// found, and the overrides the user chose for each file of this run) and shows it.
#include "engine/datagrid.h"
#include "session/loadedfile.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class FollowBelow;
class FormatDialogs;
class QLabel;
class QPushButton;

class CsvFormatPanel : public QWidget {
    Q_OBJECT
public:
    // Sits under `grid` and follows it: its place, its width, shown or hidden. Loads into `file`.
    CsvFormatPanel(QWidget *parent, QWidget *grid, session::LoadedFile &file);
    ~CsvFormatPanel() override;
    void setDialogs(FormatDialogs *dialogs) { m_dialogs = dialogs; }
    // Run after the dialog changed how the file is read (the window picks the file again).
    void setReload(std::function<void()> reload) { m_reload = std::move(reload); }
    // Run by the "Time analysis..." button (the window opens the analysis of its file).
    void setOpenTimeAnalysis(std::function<void()> open) { m_openTimeAnalysis = std::move(open); }

    // Loads a CSV file under the overrides kept for it (loadCsvSource): false when it cannot
    // be opened; raises vez::ReadRefusal (naming the file) for content it cannot read for sure.
    bool load(vez::DataGrid &grid, const QString &path);
    QString text() const;
    // The line as the session states it (the outage threshold now chosen).
    void showLine(const QString &line);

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
    session::LoadedFile &m_file;
    std::unique_ptr<FormatDialogs> m_own;
    FormatDialogs *m_dialogs;
    std::function<void()> m_reload;
    std::function<void()> m_openTimeAnalysis;
};
