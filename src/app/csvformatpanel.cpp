#include "app/csvformatpanel.h"

#include "app/followbelow.h"
#include "app/formatdialogs.h"
#include "source/csvload.h"
#include "source/filenames.h"
#include "source/systemlocale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

CsvFormatPanel::CsvFormatPanel(QWidget *parent, QWidget *grid)
    : QWidget(parent), m_grid(grid), m_own(std::make_unique<QtFormatDialogs>(parent)), m_dialogs(m_own.get())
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
    m_follow = new FollowBelow(this, m_grid, [this] { return m_loaded; },
                               [this] { return std::max(sizeHint().height(), 20); });
    hide();
}

CsvFormatPanel::~CsvFormatPanel() = default;

bool CsvFormatPanel::load(vez::DataGrid &grid, const QString &path)
{
    m_loaded = false;
    m_path = path;
    m_format = vez::CsvFormat();
    lblFormat->clear();
    const auto kept = m_overrides.find(path);
    const vez::CsvOverrides overrides = kept == m_overrides.end() ? vez::CsvOverrides() : kept->second;
    const bool ok = vez::loadCsvSource(grid, FileNames::toBytes(path).toStdString(), overrides, SystemLocale::numbers(),
                                       SystemLocale::dateOrder(), m_format);
    m_loaded = ok;
    m_loadedGrid = ok ? &grid : nullptr;
    cmdTimeAnalysis->setVisible(ok && m_format.hasTimes());
    lblFormat->setText(text());
    lblFormat->setToolTip(QString::fromStdString(m_format.leftOutText()));
    follow();
    return ok;
}

vez::NumberLocale CsvFormatPanel::cellNumbers() const
{
    return m_loaded ? m_format.numbers : SystemLocale::numbers();
}

bool CsvFormatPanel::dataInF(bool box) const
{
    return m_loaded ? m_format.inFahrenheit(box) : box;
}

std::vector<vez::TempUnit> CsvFormatPanel::columnUnits(bool box) const
{
    return m_loaded ? m_format.unitsFor(box) : std::vector<vez::TempUnit>();
}

QString CsvFormatPanel::text() const { return m_loaded ? QString::fromStdString(m_format.line()) : QString(); }

void CsvFormatPanel::cmdFormat_Click()
{
    if (!m_loaded)
        return;
    const auto kept = m_overrides.find(m_path);
    const vez::CsvOverrides current = kept == m_overrides.end() ? vez::CsvOverrides() : kept->second;
    const std::optional<vez::CsvOverrides> chosen = m_dialogs->askOverrides(m_format, current);
    if (!chosen || *chosen == current)
        return;
    m_overrides[m_path] = *chosen;
    if (m_reload)
        m_reload();
}

void CsvFormatPanel::cmdTimeAnalysis_Click()
{
    if (!m_loaded || !m_loadedGrid || !m_format.hasTimes())
        return;
    if (m_openTimeAnalysis)
        m_openTimeAnalysis();
}

// Right under the grid, as wide as it, while it shows a loaded file.
void CsvFormatPanel::follow() { m_follow->follow(); }
