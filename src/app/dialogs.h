#pragma once
// Every message box, question, input box and help topic goes through this seam, so the
// program can be driven headless in tests (see FakeDialogs in the tests).
#include "engine/message.h"

#include <QString>
#include <optional>

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows a modal box and returns the button that closed it (OK, Yes or No).
    // A Help button opens the message's help topic and leaves the box open.
    virtual vez::MessageAnswer show(const vez::Message &message) = 0;
    // An input box: the typed text, or nothing when cancelled.
    virtual std::optional<QString> input(const QString &prompt, const QString &title, const QString &initial) = 0;
    // A save-file dialog: the chosen path, or nothing when cancelled. `filters` as QFileDialog
    // takes them ("PNG image (*.png);;SVG drawing (*.svg)").
    virtual std::optional<QString> saveFileName(const QString &title, const QString &suggested,
                                                const QString &filters) = 0;
    // Opens a numbered topic of the program's help.
    virtual void showHelpTopic(int topic) = 0;
    virtual void beep() = 0;
};
