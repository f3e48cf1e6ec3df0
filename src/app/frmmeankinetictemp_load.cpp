// Picking a source file: the checks common to both kinds of file, and the whole road of a CSV
// file into the source grid, its label columns and choices, and the computation at its end.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/csvformatpanel.h"
#include "app/timechoicespanel.h"
#include "app/dialogs.h"
#include "app/equationpicture.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "app/twips.h"
#include "engine/series.h"
#include "source/refusedfile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

void FrmMeanKineticTemp::cboData_Click()
{
    m_ctx.errors.run("vez16", [this] { apply(m_session.pickFile(busy())); },
                     [this] { m_session.loadFailed(); });
}

void FrmMeanKineticTemp::loadCsvFile(const QString &path)
{
    setLabelColumns(1);
    m_session.loadStarts();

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

    apply(m_session.fileLoading());

    vez::DataGrid &g = fpVEZ->grid();
    m_session.data.plotColumns.forget();
    lstAverage->list().clear();  // no graph draws the averages of the file before
    m_timeChoices->setAvailable(false);
    try {
        m_formatPanel->load(g, path); // whatever it holds afterwards is used; refused content ends here
    } catch (const vez::RefusedFile &refused) {
        // A file the program cannot read for sure (a legacy workbook, a damaged one) says why
        // and leaves nothing loaded.
        m_session.fileRefused();
        m_ctx.dialogs.show(refused.message());
        return;
    }
    m_session.fileRead();
    m_timeChoices->setAvailable(m_session.loadedFormat().hasTimes());
    timeAnalysisFollowFile();
    if (m_timeChoices->available()) {
        // The time choices take a line of their own under the format line.
        const double line = Twips::fromPixels(m_timeChoices->lineHeight());
        Twips::setHeight(lstTemp, listHeight - line);
        Twips::setHeight(fpVEZ, listHeight - line);
    }
    fpVEZ->setTipFetch([this](int col, int row) { return fpVEZ_TextTipFetch(col, row); });

    apply(m_session.fileShown());

    // The computation at its end reports its own failures; the load is done either way.
    apply(m_session.fileLoaded());
    m_session.loadDone();
}

void FrmMeanKineticTemp::setLabelColumns(int count)
{
    m_session.data.labelColumns.count = count;
    chkExcludeColumn1->setText(QString::fromLatin1(m_session.data.labelColumns.caption()));
}
