#pragma once
// The time choices of the main window's own computation, for a CSV file with timestamps: the
// rule of the time weights ("Unequal time intervals"), times going backwards skipped instead of
// refused, the period the computation reads and the outage threshold. A line under the format
// line of the source grid, shown with it while the loaded file has timestamps; the Time
// analysis window shows the same line for the same options. The values live in the session's
// options: the panel shows them, and hands a change to its owner, who has them taken.
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "session/options.h"

class FollowBelow;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TimeChoicesPanel : public QWidget {
    Q_OBJECT
public:
    // Sits right under `above` and follows it: its place, its width, shown or hidden. Without
    // `above` it is laid out by its parent and always available.
    TimeChoicesPanel(QWidget *parent, QWidget *above, const session::Options &options);

    // Run when a choice changes (a pick, a click, or a field left with new text) with the
    // choices the line now asks for; the owner has the options take them.
    using Changed = std::function<void(const session::TimeChoices &chosen)>;
    void setChanged(Changed changed) { m_changed = std::move(changed); }
    // Shown (with the line above) only while the loaded file has timestamps.
    void setAvailable(bool available);
    bool available() const { return m_available; }
    // The height it takes under the line above, in pixels.
    int lineHeight() const;
    // What the last computation says of its times (the rows it skipped), or nothing.
    void setNote(const std::string &note);

    // The options shown again, after another line changed them or a computation was opened
    // again (no handler runs).
    void showOptions();

    QComboBox *cboTimeRule;
    QCheckBox *chkSkipBadTimes;
    QLineEdit *txtPeriodFrom;
    QLineEdit *txtPeriodTo;
    QLineEdit *txtMaxGap;  // blank: twice the nominal interval
    QLabel *lblTimeNote;

private:
    void follow();
    void periodEdited(QLineEdit *box, std::string session::TimeChoices::*end);
    void maxGapEdited();
    void changed(const session::TimeChoices &chosen);

    FollowBelow *m_follow;
    const session::Options &m_options;
    Changed m_changed;
    bool m_available = false;
};
