// The reading list and the grids as the user works with them: a click or a key in the list
// redraws the profile graph with the selected block marked, Find selects and marks every
// reading that holds a text, a double-click offers to open the source file in the editor or
// spreadsheet program, the grids' tips, and the green box (the results grid) grown or shrunk.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/busypointer.h"
#include "app/dialogs.h"
#include "app/expandedbox.h"
#include "app/gridview.h"
#include "app/launches.h"
#include "app/listgridtexts.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "app/twips.h"
#include "engine/readinglist.h"
#include "source/sourcefiles.h"
#include "graphs/plotframe.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>


void FrmMeanKineticTemp::chkPointOnly_Click()
{
    m_ctx.errors.run("vez250", [this] { apply(m_session.pointsOnlyChanged()); });
}

void FrmMeanKineticTemp::lstTemp_Click()
{
    m_ctx.errors.run("vez07", [this] { apply(m_session.listSelectionChanged()); });
}

void FrmMeanKineticTemp::lstTemp_KeyUp(int, Qt::KeyboardModifiers)
{
    m_ctx.errors.run("vez09", [this] { redrawWithListBlock(); });
}

void FrmMeanKineticTemp::lstTemp_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, double, double)
{
    m_ctx.errors.run("vez10", [this] { redrawWithListBlock(); });
}

// The first run of selected entries of the list; with nothing selected the whole list, and false.
bool FrmMeanKineticTemp::listSelectedRun(plot::Run &run) const
{
    const vez::ReadingList &list = lstTemp->list();
    if (plot::firstSelectedRun(long(list.count()), [&list](long i) { return list.selected(size_t(i)); }, run))
        return true;
    run.first = 0;
    run.last = long(list.count()) - 1;
    return false;
}

// Red markers at the two ends of a block of the list on the profile graph shown.
void FrmMeanKineticTemp::markListBlock(const plot::Run &run)
{
    const double scale = plot::readingScale(lstTemp->list().count());
    m_ctx.shared.plotXScale = scale;
    if (!m_graphs.frmPlot)
        return;
    Canvas &c = m_graphs.frmPlot->canvas();
    plot::drawBlockMarker(c, plot::kLeft + scale * double(run.first));
    plot::drawBlockMarker(c, plot::kLeft + scale * double(run.last));
}

// The profile graph again, with red markers at the ends of the list's first selected block
// (the first and the last reading when nothing is selected). The keyboard stays with the list.
void FrmMeanKineticTemp::redrawWithListBlock()
{
    if (lstTemp->list().empty())
        return;
    cmdGraph_Click();
    plot::Run run;
    listSelectedRun(run);
    markListBlock(run);
    if (m_graphs.frmPlot && m_graphs.frmPlot->isVisible()) {
        activateWindow();
        lstTemp->setFocus();
    }
}

void FrmMeanKineticTemp::cmdFind_Click()
{
    m_ctx.errors.run("vez06", [this] {
        if (busy())
            return;
        const std::optional<QString> typed = m_ctx.dialogs.input(ListGridTexts::findPrompt, ListGridTexts::findTitle, QString());
        if (typed)
            apply(m_session.find(*typed));
    });
}

// Light blue markers on the profile graph at every reading Find selected.
void FrmMeanKineticTemp::markFound()
{
    const vez::ReadingList &list = lstTemp->list();
    const double scale = plot::readingScale(list.count());
    m_ctx.shared.plotXScale = scale;
    if (!m_graphs.frmPlot)
        return;
    Canvas &c = m_graphs.frmPlot->canvas();
    for (size_t i = 0; i < list.count(); ++i)
        if (list.selected(i))
            plot::drawMarker(c, plot::kLeft + scale * double(i), plot::kLightBlue);
}

void FrmMeanKineticTemp::lstTemp_DblClick()
{
    m_ctx.errors.run("vez08", [this] {
        if (busy() || lstTemp->list().empty())
            return;
        offerToEditSource(/*fromList*/ true);
    });
}

void FrmMeanKineticTemp::fpVEZ_DblClick(int, int)
{
    m_ctx.errors.run("vez40", [this] {
        // A launch resets the pointer; during a computation that would drop the busy state
        // every other handler reads, so the grid waits like the list does.
        if (busy())
            return;
        offerToEditSource(/*fromList*/ false);
    });
}

// Asks whether to edit the source file and opens it in the editor (reading files) or the
// spreadsheet program (CSV files).
void FrmMeanKineticTemp::offerToEditSource(bool fromList)
{
    apply(m_session.offerToEditSource(fromList));
}

std::optional<QString> FrmMeanKineticTemp::fpVEZ_TextTipFetch(int, int)
{
    std::optional<QString> tip;
    m_ctx.errors.run("vez95", [&tip] { tip = ListGridTexts::sourceGridTip; });
    return tip;
}

std::optional<QString> FrmMeanKineticTemp::fpResult_TextTipFetch(int, int)
{
    std::optional<QString> tip;
    m_ctx.errors.run("vez96", [&tip] { tip = ListGridTexts::resultsGridTip; });
    return tip;
}

void FrmMeanKineticTemp::fpResult_DblClick(int, int)
{
    m_ctx.errors.run("vez71", [this] {
        if (busy())
            return;
        cmdExpandGreenBox_Click();
    });
}

// The green box is the results grid inside the CSV frame; the session keeps its size and
// decides whether it grows.
void FrmMeanKineticTemp::cmdExpandGreenBox_Click()
{
    m_ctx.errors.run("vez69", [this] {
        if (busy())
            return;
        apply(m_session.greenBox());
    });
}

// Sizes follow the window's client area.
void FrmMeanKineticTemp::sizeGreenBox(bool expand)
{
    constexpr double smallFrame = 3225;
    const double h = formHeight(), w = formWidth();
    const QRectF frame = Twips::geometry(fraCSV);
    const double left = expand ? Twips::geometry(lblCurrentPath).left() : 9450;
    Twips::setGeometry(fraCSV, left, frame.top(), w - left - 250, expand ? h * 0.5 + smallFrame : smallFrame);
    Twips::setHeight(fpResult, expand ? h * 0.5 + kSmallGreenBox : kSmallGreenBox);
    Twips::setWidth(fpResult, Twips::geometry(fraCSV).width() - 250);
    // Grown over the other controls, the frame covers them cleanly.
    ExpandedBox::bringOver(fraCSV, expand);
    if (fpResult->isVisible())
        fpResult->raise();
}
