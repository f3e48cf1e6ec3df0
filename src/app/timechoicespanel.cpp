/*
 * Builds the row of time choices (time rule, skipping bad times, period from and to, outage
 * threshold, a note) and keeps it in step with the session's options, which it only reads. Each
 * edit copies the options' current TimeChoices, changes the one field edited and passes the copy
 * to the owner's handler through changed(); the owner decides whether the options take it.
 * showOptions() puts the options back into the controls without running the pick and click
 * handlers. Given a line above, a FollowBelow places and shows the panel, which starts hidden;
 * without one, the parent lays it out and it is always available.
 */
#include "app/timechoicespanel.h"

#include "app/followbelow.h"
#include "engine/computation.h"
#include "session/options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

const QString kSteps = QStringLiteral("Step weights");
const QString kTrapezoid = QStringLiteral("Trapezoid");
const QString kTimeExample = QStringLiteral("2026-01-01 00:00");

QLabel *label(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // The object name is "lbl" plus the text without blanks and colons: "Time rule:" gives
    // "lblTimerule", "Period from" gives "lblPeriodfrom".
    l->setObjectName(QStringLiteral("lbl") + QString(text).remove(QLatin1Char(' ')).remove(QLatin1Char(':')));
    return l;
}

} // namespace

TimeChoicesPanel::TimeChoicesPanel(QWidget *parent, QWidget *above, const session::Options &options)
    : QWidget(parent), m_options(options)
{
    setObjectName(QStringLiteral("fraTimeChoices"));
    cboTimeRule = new QComboBox(this);
    cboTimeRule->setObjectName(QStringLiteral("cboTimeRule"));
    // The item order is part of the rule: index 1 means Trapezoid and any other index means Steps,
    // both in the handler below and in showOptions().
    cboTimeRule->addItems({kSteps, kTrapezoid});
    cboTimeRule->setToolTip(QStringLiteral(
        " With [Unequal time intervals]: each reading weighs the time to the next (steps), or the trapezoid rule. "));
    chkSkipBadTimes = new QCheckBox(QStringLiteral("Skip bad times"), this);
    chkSkipBadTimes->setObjectName(QStringLiteral("chkSkipBadTimes"));
    chkSkipBadTimes->setToolTip(QStringLiteral(
        " With [Unequal time intervals]: rows whose time goes backwards are skipped and listed, not refused. "));
    txtPeriodFrom = new QLineEdit(this);
    txtPeriodFrom->setObjectName(QStringLiteral("txtPeriodFrom"));
    txtPeriodTo = new QLineEdit(this);
    txtPeriodTo->setObjectName(QStringLiteral("txtPeriodTo"));
    for (QLineEdit *box : {txtPeriodFrom, txtPeriodTo}) {
        box->setPlaceholderText(kTimeExample);
        // Wide enough for a whole time where the line has room (its size hint); on a narrow
        // window the box scrolls its text rather than running under its neighbour.
        box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 5);
        box->setToolTip(QStringLiteral(" Only the readings from (at or after) this time to (before) that time; blank: open. "));
    }
    txtMaxGap = new QLineEdit(this);
    txtMaxGap->setObjectName(QStringLiteral("txtMaxGap"));
    txtMaxGap->setPlaceholderText(QStringLiteral("2 steps"));
    txtMaxGap->setMaximumWidth(70);
    txtMaxGap->setToolTip(QStringLiteral(
        " A step longer than this is an outage (90min, 2h, 1d); blank: twice the nominal interval. "));
    txtMaxGap->setAccessibleName(QStringLiteral("Outage above"));
    cboTimeRule->setAccessibleName(QStringLiteral("Time rule"));
    txtPeriodFrom->setAccessibleName(QStringLiteral("Period from"));
    txtPeriodTo->setAccessibleName(QStringLiteral("Period to"));
    lblTimeNote = new QLabel(this);
    lblTimeNote->setObjectName(QStringLiteral("lblTimeNote"));
    lblTimeNote->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label(QStringLiteral("Time rule:"), this));
    layout->addWidget(cboTimeRule);
    layout->addWidget(chkSkipBadTimes);
    layout->addSpacing(8);
    layout->addWidget(label(QStringLiteral("Period from"), this));
    layout->addWidget(txtPeriodFrom, 1);
    layout->addWidget(label(QStringLiteral("to"), this));
    layout->addWidget(txtPeriodTo, 1);
    layout->addWidget(label(QStringLiteral("Outage above"), this));
    layout->addWidget(txtMaxGap);
    layout->addWidget(lblTimeNote, 2);

    // Each handler starts from the options as they are now, so only the edited field differs from
    // the choices in force; nothing here writes the options.
    connect(cboTimeRule, &QComboBox::currentIndexChanged, this, [this](int index) {
        session::TimeChoices chosen = m_options.timeChoices();
        chosen.timeRule = index == 1 ? vez::TimeRule::Trapezoid : vez::TimeRule::Steps;
        changed(chosen);
    });
    connect(chkSkipBadTimes, &QCheckBox::toggled, this, [this](bool on) {
        session::TimeChoices chosen = m_options.timeChoices();
        chosen.badTimes = on ? vez::BadTimeRule::Skip : vez::BadTimeRule::Refuse;
        changed(chosen);
    });
    // A pointer to the member lets one function serve both ends of the period, each with its own
    // box.
    connect(txtPeriodFrom, &QLineEdit::editingFinished, this, [this] { periodEdited(txtPeriodFrom, &session::TimeChoices::from); });
    connect(txtPeriodTo, &QLineEdit::editingFinished, this, [this] { periodEdited(txtPeriodTo, &session::TimeChoices::to); });
    connect(txtMaxGap, &QLineEdit::editingFinished, this, [this] { maxGapEdited(); });
    if (above) {
        // FollowBelow asks for m_available and for a height two pixels under lineHeight(), so at
        // least 22; the panel stays hidden until following shows it.
        m_follow = new FollowBelow(this, above, [this] { return m_available; }, [this] { return lineHeight() - 2; });
        hide();
    } else {
        m_follow = nullptr;
        m_available = true;
    }
    // The controls start by showing the options in force.
    showOptions();
}

// A duration the rule cannot read is shown back as the threshold in force, which it leaves.
void TimeChoicesPanel::maxGapEdited()
{
    const std::string text = txtMaxGap->text().trimmed().toStdString();
    const std::optional<double> gap = text.empty() ? std::nullopt : vez::parseDuration(text);
    if (!text.empty() && !gap) {
        showOptions();
        return;
    }
    // Comparing the optionals treats a blank field as equal to no threshold, so clearing a field
    // that was already blank, or retyping the same duration, runs no handler.
    if (gap == m_options.maxGapSeconds)
        return;
    session::TimeChoices chosen = m_options.timeChoices();
    chosen.maxGapSeconds = gap;
    changed(chosen);
    // The field is written again from the options, in the form durationInput gives, so it shows
    // what the options now hold rather than the text as typed.
    showOptions();
}

// Typing alone changes nothing; Enter or leaving the field with other text does.
void TimeChoicesPanel::periodEdited(QLineEdit *box, std::string session::TimeChoices::*end)
{
    session::TimeChoices chosen = m_options.timeChoices();
    const std::string text = box->text().trimmed().toStdString();
    // Only the trimmed text counts, so adding or removing surrounding blanks is no change.
    if (text == chosen.*end)
        return;
    chosen.*end = text;
    changed(chosen);
}

void TimeChoicesPanel::changed(const session::TimeChoices &chosen)
{
    // With no handler set, an edit goes nowhere and the options stay as they were.
    if (m_changed)
        m_changed(chosen);
}

void TimeChoicesPanel::setAvailable(bool available)
{
    // A panel that follows no line is available whatever it is told.
    m_available = available || !m_follow;
    if (!available)
        lblTimeNote->clear();
    follow();
}

void TimeChoicesPanel::setNote(const std::string &note)
{
    lblTimeNote->setText(QString::fromStdString(note));
    // The tooltip repeats the whole note for a label too narrow to show all of it.
    lblTimeNote->setToolTip(lblTimeNote->text());
}

void TimeChoicesPanel::showOptions()
{
    // Blocking these two keeps their handlers from firing while the options are written back; the
    // line edits react only to editingFinished, which setText does not emit.
    const QSignalBlocker b1(cboTimeRule), b2(chkSkipBadTimes);
    cboTimeRule->setCurrentIndex(m_options.timeRule == vez::TimeRule::Trapezoid ? 1 : 0);
    chkSkipBadTimes->setChecked(m_options.badTimes == vez::BadTimeRule::Skip);
    txtPeriodFrom->setText(QString::fromStdString(m_options.from));
    txtPeriodTo->setText(QString::fromStdString(m_options.to));
    // No threshold in the options leaves the field blank, so its placeholder shows.
    txtMaxGap->setText(m_options.maxGapSeconds ? QString::fromStdString(vez::durationInput(*m_options.maxGapSeconds))
                                               : QString());
}

// Right under the line above, as wide as it, while it shows and the file has timestamps.
void TimeChoicesPanel::follow()
{
    if (m_follow)
        m_follow->follow();
}

// At least 22 pixels plus 2: a size hint of 18 gives 24, and a hint of 30 gives 32.
int TimeChoicesPanel::lineHeight() const { return std::max(sizeHint().height(), 22) + 2; }
