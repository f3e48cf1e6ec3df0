// The window's records: a line in the computation log when a computation ends, the "Report..."
// button for the report of record of the last one, and the history of the log, from which a
// past file opens again with its settings. The logic is WindowRecords'; this is the wiring.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/csvformatpanel.h"
#include "app/gridview.h"
#include "app/timechoicespanel.h"
#include "app/reselectcombobox.h"
#include "app/twips.h"
#include "app/windowrecords.h"
#include "graphview/plotwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString yesNo(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); }

} // namespace

void FrmMeanKineticTemp::setUpRecords()
{
    m_records = new WindowRecords(m_ctx, this);
    cmdReport = new QPushButton(QStringLiteral("Re&port..."), this);
    cmdReport->setObjectName(QStringLiteral("cmdReport"));
    cmdReport->setToolTip(QStringLiteral(" Write the report of record of the last computation (PDF). "));
    Twips::setGeometry(cmdReport, 270, 3270, 1100, 375);
    cmdReport->hide();  // shown after a computation
    cmdHistory = new QPushButton(QStringLiteral("&History..."), this);
    cmdHistory->setObjectName(QStringLiteral("cmdHistory"));
    cmdHistory->setToolTip(QStringLiteral(" The latest computations of the log; open a past file again. "));
    Twips::setGeometry(cmdHistory, 1440, 3270, 1100, 375);
    connect(cmdReport, &QPushButton::clicked, this, &FrmMeanKineticTemp::cmdReport_Click);
    connect(cmdHistory, &QPushButton::clicked, this, &FrmMeanKineticTemp::cmdHistory_Click);
}

// What the window shows at the end of a computation, for the log. A computation that found no
// file to work on is none.
void FrmMeanKineticTemp::computationEnded(const QString &kind)
{
    if (cboData->currentText().trimmed().isEmpty())
        return;
    const bool csv = optType(1)->isChecked();
    WindowComputation c;
    c.kind = kind;
    c.path = csv && !m_formatPanel->path().isEmpty()
                 ? m_formatPanel->path()
                 : QDir::toNativeSeparators(QDir(m_ctx.shared.dataFolder).absoluteFilePath(cboData->currentText()));
    c.path = QDir::toNativeSeparators(QFileInfo(c.path).absoluteFilePath());
    const bool kcal = optUnit(1)->isChecked();
    c.settings = QJsonObject{
        {QStringLiteral("type"), csv ? QStringLiteral("csv") : QStringLiteral("vez")},
        {QStringLiteral("column"), cboColumn->currentText()},
        {QStringLiteral("data_set"), cboDataSet->currentText()},
        {QStringLiteral("all_data_sets"), chkAllDataSet->isChecked()},
        {QStringLiteral("row_average"), chkAverages->isChecked()},
        {QStringLiteral("row_low_high"), chkLowHigh->isChecked()},
        {QStringLiteral("unequal_time"), chkUnequalTime->isChecked()},
        {QStringLiteral("fahrenheit"), chkF->isChecked()},
        {QStringLiteral("energy"), txtActivationEnergy->text()},
        {QStringLiteral("energy_unit"), kcal ? QStringLiteral("kcal/mole") : QStringLiteral("kJ/mole")},
        {QStringLiteral("sweep"), chkAE->isChecked()},
    };
    c.settingLines = {
        {QStringLiteral("Activation energy"), txtActivationEnergy->text() + (kcal ? QStringLiteral(" kcal/mole") : QStringLiteral(" kJ/mole"))},
        {QStringLiteral("Energy sweep"), yesNo(chkAE->isChecked())},
        {QStringLiteral("Data in \u00B0F"), yesNo(chkF->isChecked())},
    };
    if (csv) {
        c.settingLines.insert(c.settingLines.end(), {
            {QStringLiteral("Column"), cboColumn->currentText()},
            {QStringLiteral("Data set"), chkAllDataSet->isChecked() ? QStringLiteral("All data sets") : cboDataSet->currentText()},
            {QStringLiteral("Label columns left out"), QString::number(exclusionCount())},
            {QStringLiteral("Rows"), chkAverages->isChecked() ? QStringLiteral("row averages")
                                     : chkLowHigh->isChecked() ? QStringLiteral("row low/high values")
                                                               : QStringLiteral("readings as they are")},
            {QStringLiteral("Unequal time intervals"), yesNo(chkUnequalTime->isChecked())},
        });
        c.format = RecordReport::formatLines(m_formatPanel->format());
        if (m_timeChoices->available()) {
            const QJsonObject time = m_timeChoices->settings();
            for (auto it = time.begin(); it != time.end(); ++it)
                c.settings.insert(it.key(), it.value());
            for (const auto &line : m_timeChoices->settingLines())
                c.settingLines.push_back(line);
        }
    }
    // The results as the results grid shows them (the result file), else the single result.
    const vez::DataGrid &results = fpResult->grid();
    if (!fpResult->isHidden()) {
        for (int col = 1; col <= results.columnsInUse(); ++col)
            c.header << QString::fromStdString(std::string(results.cell(col, 0)));
        for (int row = 1; row <= results.rowsInUse(); ++row) {
            QStringList line;
            for (int col = 1; col <= results.columnsInUse(); ++col)
                line << QString::fromStdString(std::string(results.cell(col, row)));
            c.rows.push_back(line);
        }
    }
    if (!txtVEZ->isHidden() && !txtVEZ->text().trimmed().isEmpty()) {
        c.vez = txtVEZ->text();
        c.fahrenheit = lblF->text();
        if (c.header.isEmpty()) {
            c.header = {QStringLiteral("VEZ")};
            c.rows.push_back({c.vez + c.fahrenheit});
        }
    }
    c.stopped = c.rows.empty();
    m_records->computed(std::move(c));
    cmdReport->show();
}

// The graph the window last drew, and the selected range when its window is open, each drawn
// again at the report's size from what the window holds.
void FrmMeanKineticTemp::cmdReport_Click()
{
    if (busy())
        return;
    std::vector<RecordReport::Graph> graphs;
    const auto add = [&graphs](const PlotWindow *w, const QString &title) {
        if (w && w->drawing().operationCount() > 0)
            graphs.push_back(RecordReport::graph(title, [w](Canvas &c) { w->drawing().replay(c); }));
    };
    add(m_graphs.plot(), QStringLiteral("Graph"));
    if (m_graphs.selected() && m_graphs.selected()->isVisible())
        add(m_graphs.selected(), QStringLiteral("Selected range"));
    m_records->report(graphs);
}

// A past computation opened again: its file picked, then its settings put back, and computed.
void FrmMeanKineticTemp::cmdHistory_Click()
{
    if (busy())
        return;
    const std::optional<LoggedComputation> picked = m_records->showHistory(this);
    if (!picked)
        return;
    const QJsonObject &s = picked->settings;
    openFile(picked->path);
    txtActivationEnergy->setText(s.value(QStringLiteral("energy")).toString(txtActivationEnergy->text()));
    optUnit(s.value(QStringLiteral("energy_unit")).toString() == QLatin1String("kcal/mole") ? 1 : 0)->setChecked(true);
    chkF->setChecked(s.value(QStringLiteral("fahrenheit")).toBool());
    chkAE->setChecked(s.value(QStringLiteral("sweep")).toBool());
    if (optType(1)->isChecked()) {
        for (auto [box, key] : {std::pair{cboColumn, "column"}, std::pair{cboDataSet, "data_set"}}) {
            const int index = box->findText(s.value(QLatin1String(key)).toString());
            if (index >= 0)
                box->setCurrentIndex(index);
        }
        chkAverages->setChecked(s.value(QStringLiteral("row_average")).toBool());
        chkLowHigh->setChecked(s.value(QStringLiteral("row_low_high")).toBool());
        chkAllDataSet->setChecked(s.value(QStringLiteral("all_data_sets")).toBool());
        chkUnequalTime->setChecked(s.value(QStringLiteral("unequal_time")).toBool());
        m_timeChoices->restore(s);
    }
    cmdComputeVEZ_Click();
}
