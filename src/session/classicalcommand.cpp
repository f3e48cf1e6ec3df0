// A classical reading file picked in the file list: its lines into the reading list, the VEZ of
// the list at once, the profile graph, and with the energy sweep the sweep's table. The reading
// and the arithmetic are the engine's; this decides what the window shows at each step and how
// each stop leaves it.
#include "session/windowsession.h"

#include "engine/classicalfile.h"
#include "engine/formula.h"
#include "session/graphcommand.h"
#include "source/textlines.h"

#include <QDir>

namespace session {

namespace {

using C = Control;
using G = ControlGroup;

} // namespace

Answer WindowSession::readingFile(const QString &path, const vez::NumberLocale &locale)
{
    Answer a;
    if (!fileListed())
        return a;
    a.add(Act::Busy);
    data.rowAverages.clear();
    a.group(G::Result, true).add(Act::ClearResult);  // Label3 keeps its caption
    a.text(Act::Caption, "", C::lblNtemp);
    data.readings.clear();
    // No source grid for this kind of file.
    a.add(Act::FullHeightList).show(C::lstTemp).hide(C::fpVEZ).show(C::Label1).show(C::lblNtemp);

    shared.dataInF = options.fahrenheit ? 1 : 0;
    shared.lowHighMode = 0;
    shared.sourceFilePath = QDir::toNativeSeparators(path);
    vez::ClassicalList read;
    if (!a.guarded([&] { read = vez::readClassicalLines(TextLines::read(path), shared.dataInF != 0, locale); }))
        return a;
    if (read.stop)
        return a.stop(Stop::ClassicalList, read.stop);  // message A or B: nothing of the file stays listed
    shared.lowHighMode = read.lowHighMode ? 1 : 0;
    a.text(Act::Caption, std::to_string(read.countShown()), C::lblNtemp);
    // The list holds the entries from here on; the computation reads them there.
    data.readings.assign(std::move(read.entries));
    data.readings.selectNone();
    a.show(C::cmdRecalc).show(C::cmdFind).add(Act::LoadedListTip);

    const std::string &typed = options.energy;
    const bool kcal = options.kcal(), sweep = options.sweep;
    vez::ClassicalResult result;
    vez::ActivationEnergy energy;
    const bool computed = a.guarded([&] {
        energy = vez::readActivationEnergy(typed, kcal);
        shared.kcalUnit = energy.kcalUnit;
        shared.activationEnergyText = QString::fromStdString(vez::typedEnergyText(typed, energy.unitWord, locale));
        result = vez::computeClassical(data.readings.items(), read.lowHighMode, typed, kcal, sweep, locale);
    });
    if (!computed)
        return a;
    if (read.lowHighMode)
        data.rowAverages.assign(std::move(result.averages));
    if (result.stop && !result.sweepStopped) {
        // The list stays after the logarithm guard; after the decimal-separator guard it goes,
        // since its readings were most likely misread.
        return a.stop(result.plausibilityStop ? Stop::ClassicalPlausibility : Stop::ClassicalLogGuard, result.stop);
    }
    a.result(result.vezText, result.fahrenheitText);
    a.show(C::cmdGraph, graphCommandShown(false, true, data.readings.count()));
    if (showsText(result.vezText))
        a.hide(C::cmdGraphSelected).add(Act::DrawProfile);
    if (!sweep)
        return a.add(Act::NormalPointer);

    a.text(Act::FrameTitle, kSweepFrameTitle).show(C::fraCSV).hide(C::picEquation).group(G::CsvFrame, false);
    // A reading file has no columns: the all-columns graph would draw whatever CSV file the
    // source grid still holds, or end in the error report. The CSV source type shows it again.
    a.hide(C::cmdGraphAllCols).openResultFile({"Activation Energy", "VEZ (C)"});
    // The energy text follows the sweep to where it ended.
    const int last = int(result.sweep.size()) + (result.sweepStopped ? 1 : 0);
    a.text(Act::EnergyText, vez::energyText(last, energy.kJ / 4, kcal, locale));
    if (result.sweepStopped)
        return a.stop(Stop::ClassicalSweep, result.stop);  // no older run's table stays shown
    m_resultTable = ResultTable{std::move(result.sweep), 2, 1, true};
    return a.add(Act::ShowResultTable).add(Act::NormalPointer);
}

} // namespace session
