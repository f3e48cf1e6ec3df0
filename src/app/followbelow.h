#pragma once
// Keeps a line of controls right under another widget, as wide as it, shown while that widget
// shows and the line has something to show; it follows the widget's moves, sizes and showing.
#include <QObject>
#include <functional>

class QWidget;

class FollowBelow : public QObject {
public:
    // `line` (which owns this) follows `above`; `wanted` says whether the line has anything to
    // show, `height` how tall it is.
    FollowBelow(QWidget *line, QWidget *above, std::function<bool()> wanted, std::function<int()> height);
    // Places and shows or hides the line now.
    void follow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_line;
    QWidget *m_above;
    std::function<bool()> m_wanted;
    std::function<int()> m_height;
};
