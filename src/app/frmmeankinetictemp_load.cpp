// Picking a source file: the checks common to both kinds of file, and the whole road of a CSV
// file into the source grid, its label columns and choices, and the computation at its end.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/busypointer.h"
#include "app/csvformatpanel.h"
#include "app/dialogs.h"
#include "app/equationpicture.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "app/twips.h"
#include "engine/computerequest.h"
#include "engine/csvlayout.h"
#include "engine/messages.h"
#include "engine/numbertext.h"
#include "engine/series.h"
#include "engine/vezerror.h"
#include "source/refusedfile.h"
#include "source/sourcefiles.h"

#include <QFileInfo>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;

QStringList toList(const std::vector<std::string> &items)
{
    QStringList out;
    out.reserve(qsizetype(items.size()));
    for (const std::string &s : items)
        out << QString::fromStdString(s);
    return out;
}

} // namespace

void FrmMeanKineticTemp::cboData_Click()
{
    m_ctx.errors.run("vez16", [this] { apply(m_session.pickFile(busy(), cboData->currentText())); },
                     [this] { m_session.loadFailed(); });
}

void FrmMeanKineticTemp::loadCsvFile(const QString &path)
{
    SharedValues &sh = m_ctx.shared;
    setLabelColumns(1);
    sh.suppressRecompute = 1; // the options set below run their handlers without computing

    // The reading list down the left, the source grid beside it, the CSV frame and the
    // results grid to the window's right edge.
    lstTemp->list().clear();
    lstTemp->show();
    const double listTop = Twips::geometry(lstTemp).top();
    const double listHeight = formHeight() - listTop - 500;
    Twips::setGeometry(lstTemp, Twips::geometry(lstTemp).left(), listTop, 4500, listHeight);
    const QRectF grid = Twips::geometry(fpVEZ);
    Twips::setGeometry(fpVEZ, grid.left(), grid.top(), formWidth() - 4500 - 500, listHeight);
    Twips::setWidth(fraCSV, formWidth() - Twips::geometry(fraCSV).left() - 250);
    // Its height stays: 1485 is the small green box.
    Twips::setWidth(fpResult, Twips::geometry(fraCSV).width() - 250);

    setVisibleAll({fpVEZ, fpResult}, false);
    fillChoices(cboColumn, {});
    fillChoices(cboDataSet, {});
    picEquation->show();
    fraCSV->hide();
    m_graphs.ClosePlot();

    vez::DataGrid &g = fpVEZ->grid();
    m_session.data.plotColumns.forget();
    lstAverage->list().clear();  // no graph draws the averages of the file before
    try {
        m_formatPanel->load(g, path); // whatever it holds afterwards is used; refused content ends here
    } catch (const vez::RefusedFile &refused) {
        // A file the program cannot read for sure (a legacy workbook, a damaged one) says why
        // and leaves nothing loaded.
        g.clear();
        sh.dataColumnCount = 0;
        sh.dataRowCount = 0;
        sh.suppressRecompute = 2;
        m_ctx.dialogs.show(refused.message());
        return;
    }
    g.setActiveCol(-1);
    g.setActiveRow(-1);
    g.setFontName("Arial");
    g.setBackColor(kWhite);

    const vez::CsvFormat &format = m_formatPanel->format();
    m_session.keepFormat(format);
    sh.dataColumnCount = int16_t(vez::CsvLayout::dataColumnCount(g, format));
    sh.dataRowCount = g.rowsInUse();
    measureSourceColumns();
    g.setActiveCol(-1);
    g.setActiveRow(-1);
    g.setStatic(true);
    g.setDisplaySetting(2);
    g.setColumnWidth(0, 6);
    fpVEZ->setTipFetch([this](int col, int row) { return fpVEZ_TextTipFetch(col, row); });

    picEquation->hide();
    fraCSV->show();
    fpVEZ->show();

    QStringList dataSets;
    for (const char *name : vez::kDataSetNames)
        dataSets << QString::fromLatin1(name);
    fillChoices(cboDataSet, dataSets);
    cboDataSet->setCurrentIndex(0);

    chkExcludeColumn1->setChecked(false);
    // A date beside a time keeps the look of its characters, as it always had.
    const bool label2 = vez::CsvLayout::isLabelColumn(g, format, 2);
    int exclusion = (label2 ? vez::CsvLayout::isLabelCell(g, 1) : vez::CsvLayout::isLabelColumn(g, format, 1)) ? 1 : 0;
    setLabelColumns(1);
    chkExcludeColumn1->setChecked(exclusion == 1);
    if (exclusion == 1)
        markLabelColumn(1);
    if (label2) {
        exclusion = 2; // column 1 keeps its look, whatever it is
        setLabelColumns(2);
        chkExcludeColumn1->setChecked(true);
        markLabelColumn(2);
    }

    fillChoices(cboColumn, QStringList(QString::fromLatin1(vez::kAllColumns))
                            + toList(vez::CsvLayout::columnItems(g, sh.dataColumnCount, exclusion)));
    cboColumn->setCurrentIndex(0);

    if (chkUnequalTime->isChecked()) {
        m_ctx.dialogs.beep();
        if (m_ctx.dialogs.show(vez::messages::clearUnequalTimeQuestion()) == vez::MessageAnswer::Yes)
            chkUnequalTime->setChecked(false);
    }

    sh.rowSummaryMode = 1;
    cmdComputeVEZ_Click(); // reports its own failures; the load is done either way
    sh.suppressRecompute = 2;
}

// Each column as wide as its longest text, header included. This walks every cell of the file,
// so it looks at byte lengths first: a text has no more characters than bytes.
void FrmMeanKineticTemp::measureSourceColumns()
{
    vez::DataGrid &g = fpVEZ->grid();
    const int columns = m_ctx.shared.dataColumnCount;
    const int rows = m_ctx.shared.dataRowCount;
    std::vector<size_t> widths(size_t(columns) + 1, 0);
    std::vector<std::string_view> texts(size_t(columns) + 1);
    for (int r = 0; r <= rows; ++r) {
        // Only the cells the row holds: a short row costs what it holds, not the widest row.
        const int cells = std::min(columns, g.cellsInRow(r));
        g.rowCells(r, 1, cells, texts.data() + 1);
        for (int c = 1; c <= cells; ++c) {
            const std::string_view text = texts[size_t(c)];
            size_t &w = widths[size_t(c)];
            if (text.size() > w)
                w = std::max(w, vez::characterCount(text));
        }
    }
    // In one operation: the view measures its columns once, not once per column.
    g.setColumnWidths(1, std::vector<double>(widths.begin() + 1, widths.end()));
}

// A label column: red and bold, so the user sees it takes no part.
void FrmMeanKineticTemp::markLabelColumn(int col)
{
    vez::DataGrid &g = fpVEZ->grid();
    g.setActiveCol(col);
    g.setActiveRow(-1);
    g.setForeColor(kRed);
    g.setBold(true);
    g.setDisplaySetting(col); // the per-column setting: 1 for column 1, 2 for column 2
}

void FrmMeanKineticTemp::setLabelColumns(int count)
{
    m_session.data.labelColumns.count = count;
    chkExcludeColumn1->setText(QString::fromLatin1(m_session.data.labelColumns.caption()));
}
