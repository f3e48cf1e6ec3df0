#pragma once
// The real dialogs: QMessageBox, QInputDialog and the in-app help window.
#include "app/dialogs.h"

#include <QPointer>
#include <QWidget>

class HelpWindow;
class QMessageBox;

class QtDialogs : public Dialogs {
public:
    // `programFolder` is where the help file is looked for (the executable's folder).
    explicit QtDialogs(const QString &programFolder);
    ~QtDialogs() override;
    QtDialogs(const QtDialogs &) = delete;
    QtDialogs &operator=(const QtDialogs &) = delete;

    // The window the boxes are centred on (the main window); the active window when unset.
    void setParentWindow(QWidget *window) { m_parent = window; }

    vez::MessageAnswer show(const vez::Message &message) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &initial) override;
    std::optional<QString> saveFileName(const QString &title, const QString &suggested,
                                        const QString &filters) override;
    void showHelpTopic(int topic) override;
    void beep() override;

    // The help window, once a topic has been opened.
    HelpWindow *helpWindow() const;

private:
    QWidget *boxParent() const;
    void openHelpOver(QMessageBox *box, int topic);
    void releaseHelpFrom(QMessageBox *box);

    QString m_programFolder;
    QPointer<QWidget> m_parent;
    QPointer<HelpWindow> m_help;
};
