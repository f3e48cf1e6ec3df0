#pragma once
// The in-app help viewer: shows the numbered topics of VEZ.hlp, a list of the topics on the
// left and the chosen topic on the right. One window, reused for every topic.
#include "app/helpdocument.h"

#include <QWidget>

class QListWidget;
class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QString &programFolder, QWidget *parent = nullptr);

    // Where the help file is: in the program folder when one is there, else where the
    // program's read-only files are (beside the executable, in the installed data folder),
    // whatever folder the settings and results are kept in.
    static QString helpFilePath(const QString &programFolder, const QString &executableFolder);

    // Reads the help file again and shows the topic. A missing file or topic shows a short
    // note in the window instead. Returns whether the topic was found.
    bool showTopic(int topic);
    // Where the shipped files are looked for (the executable's folder; tests name another).
    void setExecutableFolder(const QString &folder) { m_executableFolder = folder; }
    int currentTopic() const { return m_current; }
    // The page as the user reads it (for tests and for copying).
    QString shownText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override; // Esc closes the window

private:
    bool showLoadedTopic(int topic);
    void fillTopicList();
    void showNote(const QString &text);

    QString m_programFolder;
    QString m_executableFolder;
    HelpDocument m_document;
    QListWidget *m_list = nullptr;
    QTextBrowser *m_browser = nullptr;
    int m_current = 0;
};
