// The graph commands of the main window: the profile of the reading list, every column of the
// loaded file, and a selected block, drawn into the two graph windows. The window gathers what
// a graph shows (readings, range, texts) from its controls; the drawing itself is the graph
// layer's. Every graph is drawn into a fresh picture that replaces the shown one only once the
// whole drawing succeeded.
#include "app/csvformatpanel.h"
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/busypointer.h"
#include "app/clock.h"
#include "app/dialogs.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "engine/messages.h"
#include "engine/readinglist.h"
#include "engine/recalculate.h"
#include "engine/vezerror.h"
#include "graphs/allcolumnsgraph.h"
#include "graphs/profilegraph.h"
#include "graphs/selectedgraph.h"
#include "source/systemlocale.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <cmath>
#include <limits>

namespace {

std::string text(const QString &s) { return s.toStdString(); }

} // namespace

// ---- What the graphs read ----

vez::SeriesContext FrmMeanKineticTemp::seriesContext() const
{
    const SharedValues &sh = m_ctx.shared;
    return vez::SeriesContext{fpVEZ->grid(), sh.dataRowCount, sh.dataInF != 0, m_formatPanel->cellNumbers(),
                              m_formatPanel->columnUnits(chkF->isChecked())};
}

const vez::PlotColumn &FrmMeanKineticTemp::plotColumnsFrom(int first, int last, int col)
{
    return m_session.data.plotColumns.column(seriesContext(), first, last, col);
}

plot::ReadingRange FrmMeanKineticTemp::gridRange() { return m_session.gridRange(seriesContext(), SystemLocale::numbers()); }

void FrmMeanKineticTemp::keepRange(const plot::ReadingRange &r)
{
    SharedValues &sh = m_ctx.shared;
    sh.readingMax = r.max;
    sh.readingMin = r.min;
    sh.readingMaxText = QString::fromStdString(r.maxText);
    sh.readingMinText = QString::fromStdString(r.minText);
}

plot::ReadingRange FrmMeanKineticTemp::keptRange() const
{
    const SharedValues &sh = m_ctx.shared;
    return plot::ReadingRange{sh.readingMax, sh.readingMin, text(sh.readingMaxText), text(sh.readingMinText)};
}

// A smallest reading above 100 degrees: most likely decimal commas read as digit groups.
bool FrmMeanKineticTemp::decimalCommaStop(const plot::ReadingRange &r, int blankLines)
{
    if (!(r.min > 100))
        return false;
    const vez::Message message = vez::messages::graphDecimalComma(blankLines);
    applyStop(session::Stop::GraphDecimalComma, &message);
    return true;
}

// The texts every graph shares: the date, the data line of a CSV source and the titles.
plot::Captions FrmMeanKineticTemp::baseCaptions() const
{
    plot::Captions t;
    t.dateLine = text(QLocale::system().toString(m_ctx.clock.today(), QLocale::LongFormat));
    if (optType(1)->isChecked())
        t.dataLine = plot::dataLine(text(m_ctx.shared.dataSelectionText), text(cboDataSet->currentText()));
    return t;
}

std::string FrmMeanKineticTemp::vezCaptionLine(long readings) const
{
    return plot::vezCaption(text(txtVEZ->text()), text(lblF->text()), readings, keptRange(), SystemLocale::numbers());
}

// The one way a graph reaches the screen: its window placed as the window's kind asks, the
// whole graph drawn into a fresh picture, and that picture shown only once the drawing is done
// (a failure leaves the old one). `draw` returns the drawing's reading scale. While a report
// draws the graph again, it goes onto the report's canvas and no window is touched.
double FrmMeanKineticTemp::drawInto(PlotWindow *w, const std::function<double(Canvas &)> &draw, bool focusGraph)
{
    if (m_reportCanvas)
        return draw(*m_reportCanvas);  // the report's copy of the graph; the window stays as it is
    w->placeOnScreen();
    std::unique_ptr<QtCanvas> drawing = w->newDrawing();
    const double scale = draw(*drawing);
    w->showDrawing(std::move(drawing));
    w->show();
    if (focusGraph) {
        w->raise();
        w->activateWindow();
    } else {
        activateWindow();
    }
    return scale;
}

// ---- The profile graph ----

void FrmMeanKineticTemp::cmdGraph_Click()
{
    m_ctx.errors.run("vez79", [this] {
        m_ctx.shared.pointsOnly = chkPointOnly->isChecked() ? 1 : 0;
        m_graphs.ClearPlotPicture();
        m_pressInDrawing = false;
        drawProfileGraph(ProfileUse::Command, {});
    });
}

// Whether the list holds low/high pairs: a CSV column's first cell decides, a reading list's
// first slash entry (as the recalculation decides it); a slash at either end of the deciding
// entry is an error in the data. False when the message stopped the drawing.
bool FrmMeanKineticTemp::profilePairCheck()
{
    SharedValues &sh = m_ctx.shared;
    sh.lowHighMode = 0;
    const vez::TextList &entries = lstTemp->list().items();
    switch (optType(1)->isChecked() ? vez::firstEntryPairMode(entries) : vez::listPairMode(entries)) {
    case vez::PairMode::SlashAtEnds:
        m_ctx.dialogs.show(vez::messages::graphSlashAtEnds());
        return false;
    case vez::PairMode::Pairs:
        sh.lowHighMode = 1;
        return true;
    case vez::PairMode::Single:
        return true;
    }
    return true;
}

bool FrmMeanKineticTemp::drawProfileGraph(ProfileUse use, const std::function<void(Canvas &, double)> &afterCaption)
{
    SharedValues &sh = m_ctx.shared;
    if (!profilePairCheck())
        return false;
    const size_t n = lstTemp->list().count();
    plot::xScale(double(n));  // a list of fewer than two readings has no scale: no window shows
    const plot::SeriesValues values = m_session.listValues(0, n, SystemLocale::numbers());
    const plot::ReadingRange range = optType(1)->isChecked() ? gridRange() : m_session.listRange(values, SystemLocale::numbers());
    keepRange(range);
    if (use == ProfileUse::Command && decimalCommaStop(range, 2))
        return false;
    for (double x : values.low)
        if (std::isnan(x))
            throw vez::VezError(vez::ErrTypeMismatch, "a reading of the list is blank");
    const long readings = long(n) * (sh.lowHighMode == 1 ? 2 : 1);

    plot::ProfileGraph g;
    g.values = &values;
    g.captions = baseCaptions();
    g.captions.line1 = vezCaptionLine(readings);
    g.captions.line2 = plot::energyCaption(text(sh.activationEnergyText), text(cboData->currentText()));
    g.axis = plot::axisRange(range.max, range.min, SystemLocale::numbers());
    g.vez = plot::vezValue(text(txtVEZ->text()), SystemLocale::numbers());
    g.pointsOnly = sh.pointsOnly != 0;
    g.overlay = use == ProfileUse::Command ? (sh.rowSummaryMode == 1 || sh.lowHighMode == 1) : sh.lowHighMode == 1;
    std::vector<double> averages;
    if (g.overlay)
        averages = m_session.averageValues(SystemLocale::numbers());  // a year of averages is read only when drawn
    g.averages = averages;
    g.afterCaption = afterCaption;

    sh.plotXScale = drawInto(m_reportCanvas ? nullptr : m_graphs.plot(), [&](Canvas &c) { return plot::drawProfile(c, g, SystemLocale::numbers()); },
                             true);
    m_lastGraph = LastGraph::Profile;
    m_lastGraphByCommand = use == ProfileUse::Command;
    return true;
}

// ---- The all-columns graph ----

void FrmMeanKineticTemp::cmdGraphAllCols_Click()
{
    m_ctx.errors.run("vez179", [this] {
        m_graphs.ClearPlotPicture();
        m_pressInDrawing = false;
        if (chkAllDataSet->isChecked())
            lstAverage->list().clear();
        AllColumnsUse use;
        drawAllColumnsGraph(use);
    });
}

bool FrmMeanKineticTemp::drawAllColumnsGraph(const AllColumnsUse &use)
{
    SharedValues &sh = m_ctx.shared;
    const int k = vez::dataSetIndex(text(cboDataSet->currentText()));
    const int exclusion = exclusionCount();
    const plot::ReadingRange range = gridRange();
    keepRange(range);
    if (use.kind == AllColumnsUse::Command && decimalCommaStop(range, 1))
        return false;

    const int first = exclusion + 1, last = sh.dataColumnCount;
    plot::AllColumnsGraph g;
    g.columns = std::max(0, last - first + 1);
    g.series = [&](int d, std::vector<double> &out) {
        const vez::PlotColumn &p = plotColumnsFrom(first, last, first + d - 1);
        for (size_t r = size_t(k) + 1; r < p.size(); r += size_t(k) + 1)
            if (!std::isnan(p.value(r)))
                out.push_back(double(p.value(r)));
    };
    for (int c = first; c <= last; ++c)
        g.headers.emplace_back(vez::trimBlanks(fpVEZ->grid().cell(c, 0)));
    g.captions = baseCaptions();
    g.captions.line2 = "File: " + std::string(vez::trimBlanks(text(cboData->currentText())));
    g.axis = plot::axisRange(range.max, range.min, SystemLocale::numbers());
    g.pointsOnly = sh.pointsOnly != 0;
    std::vector<double> averages;
    if (use.kind == AllColumnsUse::Command || sh.rowSummaryMode == 1)
        averages = m_session.averageValues(SystemLocale::numbers());
    g.averages = averages;
    g.rowHighLowLegends = use.kind == AllColumnsUse::Command && !optType(1)->isChecked();
    g.block = use.block;
    const vez::NumberLocale locale = SystemLocale::numbers();
    if (use.block)
        g.line1 = [&range](long) { return plot::blockCaption(range); };
    else
        g.line1 = [&range, &locale](long n) { return plot::allColumnsCaption(n, range, locale); };
    g.afterBody = use.afterBody;

    PlotWindow *w = m_reportCanvas ? nullptr : use.block ? m_graphs.selected() : m_graphs.plot();
    sh.plotXScale = drawInto(w, [&](Canvas &c) {
        const double scale = plot::drawAllColumns(c, g, locale).scale;
        // The reading list is left holding the last column's series, nothing selected.
        if (!use.block && last >= first && !m_reportCanvas)
            lstTemp->list().assign(vez::columnEntries(seriesContext(), last, k));
        return scale;
    }, use.kind != AllColumnsUse::Command);
    if (!use.block) {
        m_lastGraph = LastGraph::AllColumns;
        m_lastGraphByCommand = use.kind == AllColumnsUse::Command;
    }
    if (use.block) {  // the selected-range window's readout counts from the block's start
        m_selectedFirst = long(use.block->first);
        m_selectedScale = sh.plotXScale;
    }
    return true;
}

// ---- The selected-range graph ----

void FrmMeanKineticTemp::cmdGraphSelected_Click()
{
    if (busy())
        return;
    m_ctx.errors.run("vez31", [this] {
        m_graphs.CloseGraphSelected();
        plot::Run run;
        listSelectedRun(run);
        const long readings = long(lstTemp->list().count()) * (m_ctx.shared.lowHighMode == 1 ? 2 : 1);
        cmdRecalc_Click();
        drawSelectedGraph(run, readings, false);
    });
}

// The block run of the list in the selected-range window; with `overlay`, the block's row
// averages and the row legends over it.
void FrmMeanKineticTemp::drawSelectedGraph(const plot::Run &run, long readings, bool overlay)
{
    SharedValues &sh = m_ctx.shared;
    const vez::NumberLocale locale = SystemLocale::numbers();
    plot::SelectedGraph g;
    g.captions = baseCaptions();
    g.captions.horizontalTitle = "Selected Temperature Readings";
    g.captions.line1 = vezCaptionLine(readings);
    // The energy as typed, with the unit word of the unit chosen.
    const QString unit = optUnit(0)->isChecked() ? QStringLiteral("kJ/mole") : QStringLiteral("kcal/mole");
    g.captions.line2 = plot::energyCaption(text(txtActivationEnergy->text() + QLatin1Char(' ') + unit),
                                           text(cboData->currentText()));
    const plot::ReadingRange kept = keptRange();
    g.axis = plot::axisRange(kept.max, kept.min, locale);
    g.vez = plot::vezValue(text(txtVEZ->text()), locale);
    plot::xScale(double(run.size()));  // a block of one reading has no scale
    const plot::SeriesValues values = m_session.listValues(size_t(run.first), size_t(run.size()), locale);
    for (double x : values.low)
        if (std::isnan(x))
            throw vez::VezError(vez::ErrTypeMismatch, "a reading of the block is blank");
    g.values = &values;
    g.first = 0;
    g.last = values.size() - 1;
    g.pointsOnly = sh.pointsOnly != 0;
    const bool pairs = sh.lowHighMode == 1;
    const bool inF = sh.dataInF != 0;
    const auto endText = [&](long i) {
        return vez::formatGeneral(double(i + 1), locale)
               + plot::blockEndText(std::string(vez::ReadingList::valueText(lstTemp->list().item(size_t(i)))), pairs, inF,
                                    locale);
    };
    g.firstLabel = endText(run.first);
    g.lastLabel = endText(run.last);
    std::vector<double> averages;
    if (overlay)
        averages = m_session.averageValues(locale, size_t(run.first), size_t(run.size()));
    g.overlay = overlay;
    g.averages = averages;

    sh.plotXScale = drawInto(m_graphs.selected(), [&](Canvas &c) { return plot::drawSelected(c, g, locale); }, true);
    m_selectedFirst = run.first;
    m_selectedScale = sh.plotXScale;
}
