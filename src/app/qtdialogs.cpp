/*
 * Implements Dialogs with Qt widgets: message boxes, a text prompt, a save-file chooser, a beep,
 * and one help window made on first use and deleted with this object. Every box is parented by
 * boxParent, which prefers the window given to setParentWindow and otherwise takes the active
 * window unless that is the help window. While a box with a Help button is open, openHelpOver
 * hangs the help window under it, and releaseHelpFrom undoes that link once exec returns.
 */
#include "app/qtdialogs.h"

#include "app/helpwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QWindow>

namespace {

QMessageBox::Icon boxIcon(vez::MessageIcon icon)
{
    // Exclamation maps to Warning; None, or any value outside these cases, gives NoIcon.
    switch (icon) {
    case vez::MessageIcon::Critical: return QMessageBox::Critical;
    case vez::MessageIcon::Question: return QMessageBox::Question;
    case vez::MessageIcon::Exclamation: return QMessageBox::Warning;
    case vez::MessageIcon::Information: return QMessageBox::Information;
    case vez::MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The messages are written with CR LF between lines; the label wants plain newlines.
QString displayText(const std::string &text)
{
    QString s = QString::fromStdString(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

} // namespace

QtDialogs::QtDialogs(const QString &programFolder) : m_programFolder(programFolder) {}

// Deletes the help window if it still exists; QPointer is null once the window has been destroyed
// elsewhere, and deleting null does nothing.
QtDialogs::~QtDialogs() { delete m_help.data(); }

QWidget *QtDialogs::boxParent() const
{
    if (m_parent)
        return m_parent;
    QWidget *active = QApplication::activeWindow();
    // When the help window is the active one, the box gets no parent instead of the help window.
    return active == m_help.data() ? nullptr : active;
}

vez::MessageAnswer QtDialogs::show(const vez::Message &message)
{
    QMessageBox box(boxParent());
    box.setWindowTitle(QString::fromStdString(message.title));
    box.setIcon(boxIcon(message.icon));
    // Plain text, so a character such as < in a message shows as typed.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(message.text()));

    switch (message.buttons) {
    case vez::MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case vez::MessageButtons::OkHelp: {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Help);
        // Left to itself the box closes on Help. Take the button's clicks away from the box:
        // Help opens the topic and the box stays until OK.
        QAbstractButton *help = box.button(QMessageBox::Help);
        // Removes every connection from the button's clicked signal, including the box's own,
        // which would close it.
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        const int topic = message.helpTopic;
        // The topic is copied into the lambda. The box is captured by reference, which holds
        // because the connection belongs to the box and the box lives until show returns.
        QObject::connect(help, &QAbstractButton::clicked, &box, [this, &box, topic] { openHelpOver(&box, topic); });
        // Escape answers OK, because Help no longer closes the box.
        box.setEscapeButton(QMessageBox::Ok);
        break;
    }
    case vez::MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    }

    switch (message.defaultButton) {
    case vez::Message::Default::Help:
        // A Help default is honoured only on a box that has Help, and a No default below only on a
        // Yes/No box.
        if (message.buttons == vez::MessageButtons::OkHelp)
            box.setDefaultButton(QMessageBox::Help);
        break;
    case vez::Message::Default::No:
        if (message.buttons == vez::MessageButtons::YesNo)
            box.setDefaultButton(QMessageBox::No);
        break;
    case vez::Message::Default::First:
        // First means Yes on a Yes/No box and OK on the others, OK-with-Help included.
        box.setDefaultButton(message.buttons == vez::MessageButtons::YesNo ? QMessageBox::Yes : QMessageBox::Ok);
        break;
    }

    box.exec();
    // The help window may still hang under this box; it is unhooked before the box is destroyed.
    releaseHelpFrom(&box);

    // A box without Yes/No always answers Ok, whatever closed it.
    if (message.buttons != vez::MessageButtons::YesNo)
        return vez::MessageAnswer::Ok;
    // Escape on a Yes/No box clicks No, so anything other than a click on Yes counts as No.
    return box.clickedButton() == box.button(QMessageBox::Yes) ? vez::MessageAnswer::Yes : vez::MessageAnswer::No;
}

std::optional<QString> QtDialogs::input(const QString &prompt, const QString &title, const QString &initial)
{
    QString label = prompt;
    // The same CR LF to newline conversion as the message boxes.
    label.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    bool ok = false;
    const QString text = QInputDialog::getText(boxParent(), title, label, QLineEdit::Normal, initial, &ok);
    // Cancel gives nullopt; an accepted empty text comes back as an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

namespace {

// The suffix of a filter's first pattern: "SVG drawing (*.svg)" gives "svg".
QString filterSuffix(const QString &filter)
{
    // For "Text (*.txt *.csv)" this gives "txt", for "*.*" it gives an empty suffix, and a filter
    // without "*." gives an empty one too, so no suffix is added.
    const int star = filter.indexOf(QLatin1String("*."));
    if (star < 0)
        return {};
    QString suffix = filter.mid(star + 2);
    // Cuts at the first character that is not a letter or digit, such as a space or the closing
    // parenthesis.
    const int end = suffix.indexOf(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
    return end < 0 ? suffix : suffix.left(end);
}

} // namespace

// A name typed without a suffix gets the one of the chosen filter, so the file's kind follows
// what the user picked in the dialog.
std::optional<QString> QtDialogs::saveFileName(const QString &title, const QString &suggested, const QString &filters)
{
    QFileDialog dialog(boxParent(), title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filters);
    // Starts with the first filter's suffix, since that filter is the one selected when the dialog
    // opens.
    const QString first = dialog.nameFilters().value(0);
    dialog.setDefaultSuffix(filterSuffix(first));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString &filter) { dialog.setDefaultSuffix(filterSuffix(filter)); });
    if (!suggested.isEmpty())
        dialog.selectFile(suggested);
    // A cancelled dialog, or one with no file chosen, gives nullopt. Otherwise the first name is
    // returned, with the default suffix added when it was typed without one.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void QtDialogs::showHelpTopic(int topic)
{
    // Made on first request and reused; if the window has been destroyed, m_help is null and a new
    // one is made.
    if (!m_help)
        m_help = new HelpWindow(m_programFolder);
    m_help->showTopic(topic);
    // A minimised window is restored rather than just shown, then raised and given focus.
    if (m_help->isMinimized())
        m_help->showNormal();
    else
        m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void QtDialogs::beep() { QApplication::beep(); }

// While a box is open every other window is blocked. Hanging the help window under the box
// lets the user read and scroll it before answering the box.
void QtDialogs::openHelpOver(QMessageBox *box, int topic)
{
    showHelpTopic(topic);
    // A widget may have no window handle before it is shown, so the link is made only when both
    // windows have one.
    QWindow *helpHandle = m_help ? m_help->windowHandle() : nullptr;
    if (helpHandle && box->windowHandle())
        helpHandle->setTransientParent(box->windowHandle());
}

void QtDialogs::releaseHelpFrom(QMessageBox *box)
{
    QWindow *helpHandle = m_help ? m_help->windowHandle() : nullptr;
    // Cleared only while the help window still hangs under this very box.
    if (helpHandle && helpHandle->transientParent() == box->windowHandle())
        helpHandle->setTransientParent(nullptr);
}

HelpWindow *QtDialogs::helpWindow() const { return m_help; }
