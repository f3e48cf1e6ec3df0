// A classical reading file picked in the file list: the session reads it into the reading list
// and decides what the window shows (session/classicalcommand.cpp).
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/reselectcombobox.h"
#include "source/systemlocale.h"

void FrmMeanKineticTemp::processClassicalFile(const QString &path)
{
    // Its own error exit, a row of the stop table.
    m_ctx.errors.run("vez16", [this, &path] {
        apply(m_session.readingFile(path, SystemLocale::numbers()));
    }, [this] { applyStop(session::Stop::ClassicalErrorExit, nullptr); });
    computationEnded(QStringLiteral("compute"));
}
