// The recalculate command: the session decides what the window shows of the recalculation
// (the VEZ, the profile graph with the list's block marked, the sweep's table, the stops); the
// window marks the block and writes the table.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/clock.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "graphs/plotframe.h"
#include "results/resultfile.h"
#include "results/resultsgridformat.h"
#include "source/delimitedload.h"
#include "fileio/filenames.h"
#include "source/systemlocale.h"

void FrmMeanKineticTemp::cmdRecalc_Click()
{
    if (!m_session.canRecalculate(busy()))
        return;
    m_ctx.errors.run("vez30", [this] {
        const vez::NumberLocale machine = SystemLocale::numbers();
        apply(m_session.recalculate(machine, m_session.loadedFile().cellNumbers(machine)));
    }, [this] { closeOpenFiles(); });
    computationEnded(QStringLiteral("recalculate"));
}

// The block of the list's selection, marked in red on the profile graph.
void FrmMeanKineticTemp::markSelectedBlock()
{
    plot::Run run;
    if (listSelectedRun(run))
        markListBlock(run);
}

// A table of results into the open result file, with its trailer, and the file shown in the
// results grid.
void FrmMeanKineticTemp::showResultTable(const session::ResultTable &table)
{
    m_resultFile->writeBody(ResultFile::body(table.rows, table.columns, /*trim*/ !table.sweep,
                                             m_session.trailerName(FileNames::toBytes(m_session.listedFile()).toStdString()),
                                             ResultFile::dateText(m_ctx.clock.today())));
    m_resultFile->close();
    vez::DataGrid &grid = fpResult->grid();
    vez::loadDelimitedText(grid, m_ctx.shared.resultFilePath.toStdString(), '\t', false);
    ResultsGridFormat::apply(grid, table.results,
                             table.sweep ? ResultsGridFormat::Writer::Sweep : ResultsGridFormat::Writer::Compute);
    fpResult->setTipFetch([this](int col, int row) { return fpResult_TextTipFetch(col, row); });
    fpResult->show();
}
