#pragma once
// Keeping the graph of a window, the same in every window that shows one (the plot windows and
// the Time analysis window): Ctrl+C copies it to the clipboard, Ctrl+S and the picture's context
// menu save it as PNG, SVG or PDF, and "Save graph for printing (300 dpi)..." saves a PNG of
// 300 dots per inch.
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;
class QMenu;
class QPoint;
class QWidget;
class QtCanvas;

class GraphKeeping : public QObject {
    Q_OBJECT
public:
    using AskSaveFileName = std::function<std::optional<QString>(const QString &suggestedName)>;
    using SaveFailed = std::function<void(const QString &path)>;

    // `drawing` is what a save writes, `shown` what a copy puts on the clipboard. The two hooks
    // are the owner's own (set and replaced by its users): no dialog, no save; no handler, the
    // failure is only returned.
    GraphKeeping(QWidget *owner, std::function<const QtCanvas &()> drawing, std::function<QImage()> shown,
                 QString kindName, const AskSaveFileName &ask, const SaveFailed &failed);

    void copyGraph();
    // Asks for a file and saves the graph; false only when the chosen file could not be written.
    // A PNG has the screen's resolution, or `printDpi` dots per inch when given.
    bool saveGraph(double printDpi = 0);
    // Ctrl+C and Ctrl+S; true when the key was one of them.
    bool keyPressed(QKeyEvent *event);
    // The menu at `pos` of `picture`.
    void showMenu(QWidget *picture, const QPoint &pos);

private:
    QWidget *m_owner;
    std::function<const QtCanvas &()> m_drawing;
    std::function<QImage()> m_shown;
    QString m_kindName;
    const AskSaveFileName &m_ask;
    const SaveFailed &m_failed;
    QMenu *m_menu = nullptr;
};
