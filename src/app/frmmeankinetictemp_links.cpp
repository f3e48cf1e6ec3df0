// The maker's links and the product name: web addresses opened with the desktop's browser, and
// the validation document (with its report, made first when missing or older than the program).
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/clock.h"
#include "app/launches.h"
#include "app/makertexts.h"
#include "app/validationdocument.h"
#include "report/validationreport.h"

#include <QCoreApplication>

void FrmMeanKineticTemp::lblCopyright_DblClick()
{
    m_ctx.errors.run("vez05", [this] { Launches::openDocument(m_ctx, MakerTexts::companyUrl); });
}

void FrmMeanKineticTemp::picEquation_DblClick()
{
    m_ctx.errors.run("vez200", [this] { Launches::openDocument(m_ctx, MakerTexts::companyUrl); });
}

void FrmMeanKineticTemp::picROzir2_DblClick()
{
    m_ctx.errors.run("vez200", [this] { Launches::openDocument(m_ctx, MakerTexts::companyUrl); });
}

void FrmMeanKineticTemp::lblROzir1_DblClick()
{
    m_ctx.errors.run("vez300", [this] { Launches::openDocument(m_ctx, MakerTexts::productUrl); });
}

// No trace tag of its own; a folder that cannot be written still ends in the error report, and
// then nothing is opened.
void FrmMeanKineticTemp::lblProductName_DblClick()
{
    m_ctx.errors.runUntagged([this] {
        const vez::ProgramFolder &folder = m_ctx.programFolder;
        const QDateTime now = m_ctx.clock.now();
        const QString report = folder.filePath(ValidationReport::pdfName);
        if (ValidationReport::isStale(report, programFile))
            ValidationReport::make(report, now);
        const QString document = folder.filePath(ValidationDocument::fileName);
        ValidationDocument::write(document, ValidationDocument::lines(folder.path(), ValidationDocument::generalDate(now)));
        Launches::openDocument(m_ctx, document);
    });
}
