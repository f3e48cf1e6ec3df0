/*
 * Shows, in a label under the source grid, how the loaded CSV file was read, with buttons to
 * change that reading or to open the time analysis. load() resets the shared loaded-file record,
 * reads the file under the overrides stored for its path, then fills the label, the tooltip with
 * the left-out columns and the time-analysis button. The Format button asks the dialog seam for
 * new overrides and, only when they differ, stores them under the path and runs the callback given
 * to setReload. FollowBelow keeps the panel placed under the grid and shows it only while
 * m_file.read is true.
 */
#include "app/csvformatpanel.h"

#include "app/followbelow.h"
#include "app/formatdialogs.h"
#include "source/csvload.h"
#include "fileio/filenames.h"
#include "source/systemlocale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// Members are built in declaration order, so m_own exists before m_dialogs takes its pointer;
// setDialogs may later point m_dialogs elsewhere, while m_own stays until the panel goes.
CsvFormatPanel::CsvFormatPanel(QWidget *parent, QWidget *grid, session::LoadedFile &file)
    : QWidget(parent), m_grid(grid), m_file(file), m_own(std::make_unique<QtFormatDialogs>(parent)), m_dialogs(m_own.get())
{
    setObjectName(QStringLiteral("fraFormat"));
    lblFormat = new QLabel(this);
    lblFormat->setObjectName(QStringLiteral("lblFormat"));
    lblFormat->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdFormat = new QPushButton(QStringLiteral("Format..."), this);
    cmdFormat->setObjectName(QStringLiteral("cmdFormat"));
    cmdFormat->setToolTip(QStringLiteral("Change how this file is read"));
    cmdTimeAnalysis = new QPushButton(QStringLiteral("Time analysis..."), this);
    cmdTimeAnalysis->setObjectName(QStringLiteral("cmdTimeAnalysis"));
    cmdTimeAnalysis->setToolTip(QStringLiteral("Statistics, limits and rolling VEZ over the file's timestamps"));
    cmdTimeAnalysis->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblFormat, 1);
    layout->addWidget(cmdTimeAnalysis);
    layout->addWidget(cmdFormat);
    connect(cmdFormat, &QPushButton::clicked, this, [this] { cmdFormat_Click(); });
    connect(cmdTimeAnalysis, &QPushButton::clicked, this, [this] { cmdTimeAnalysis_Click(); });
    // The panel is wanted only after a successful read, and is never less than 20 pixels tall even
    // when its size hint is smaller.
    m_follow = new FollowBelow(this, m_grid, [this] { return m_file.read; },
                               [this] { return std::max(sizeHint().height(), 20); });
    // Stays hidden until a load calls follow().
    hide();
}

CsvFormatPanel::~CsvFormatPanel() = default;

bool CsvFormatPanel::load(vez::DataGrid &grid, const QString &path)
{
    // Reset before reading, so if loadCsvSource throws, read stays false and the format stays
    // empty rather than describing the file loaded before.
    m_file.read = false;
    m_file.path = path;
    m_file.format = vez::CsvFormat();
    lblFormat->clear();
    const bool ok = vez::loadCsvSource(grid, FileNames::toBytes(path).toStdString(), m_file.overridesFor(path),
                                       SystemLocale::numbers(), SystemLocale::dateOrder(), m_file.format);
    m_file.read = ok;
    m_file.grid = ok ? &grid : nullptr;
    // Shown only for a successful read whose format has times; cmdTimeAnalysis_Click checks the
    // same conditions again before acting.
    cmdTimeAnalysis->setVisible(ok && m_file.format.hasTimes());
    lblFormat->setText(text());
    lblFormat->setToolTip(QString::fromStdString(m_file.format.leftOutText()));
    follow();
    return ok;
}

void CsvFormatPanel::showLine(const QString &line)
{
    lblFormat->setText(line);
    follow();
}

QString CsvFormatPanel::text() const { return m_file.read ? QString::fromStdString(m_file.format.line()) : QString(); }

void CsvFormatPanel::cmdFormat_Click()
{
    // Without a read file there is no found format to offer the dialog.
    if (!m_file.read)
        return;
    const vez::CsvOverrides current = m_file.overridesFor(m_file.path);
    const std::optional<vez::CsvOverrides> chosen = m_dialogs->askOverrides(m_file.format, current);
    // A cancelled dialog, or one that returns the overrides already kept, stores nothing and does
    // not reload.
    if (!chosen || *chosen == current)
        return;
    m_file.overrides[m_file.path] = *chosen;
    if (m_reload)
        m_reload();
}

void CsvFormatPanel::cmdTimeAnalysis_Click()
{
    if (!m_file.read || !m_file.grid || !m_file.format.hasTimes())
        return;
    if (m_openTimeAnalysis)
        m_openTimeAnalysis();
}

// Right under the grid, as wide as it, while it shows a loaded file.
void CsvFormatPanel::follow() { m_follow->follow(); }
