// The recalculate command: the VEZ of the readings already listed with the energy now typed,
// the profile drawn again with the list's block marked, and with the sweep its table. The
// arithmetic is the engine's; this decides what the window shows at each step and how each
// stop leaves it.
#include "session/windowsession.h"

#include "engine/recalculate.h"
#include "engine/vezerror.h"
#include "session/graphcommand.h"

namespace session {

namespace {

using C = Control;

// A stop of the recalculation: the guards walk their rows; an error goes to the error trap,
// which closes the open files first.
Answer &recalcStopped(Answer &a, const vez::RecalcPart &part)
{
    if (part.stop == vez::RecalcStop::Error) {
        if (!part.refusal.empty())
            return a.raise(vez::ReadRefusal(part.refusal));
        return a.raise(vez::VezError(part.errorNumber, part.errorDetail));
    }
    if (const std::optional<Stop> stop = recalcStop(part.stop))
        a.stop(*stop, part.message);
    return a;
}

} // namespace

bool showsText(const std::string &text) { return text.find_first_not_of(" \t\n\v\f\r") != std::string::npos; }

Answer WindowSession::recalculate(const vez::NumberLocale &locale, const vez::NumberLocale &listNumbers)
{
    Answer a;
    shared.dataInF = options.fahrenheit ? 1 : 0;
    vez::RecalcRequest rq;
    rq.entries = &data.readings.items();
    rq.energyText = options.energy;
    rq.kcal = options.kcal();
    rq.sweep = options.sweep;
    rq.locale = locale;
    if (options.csv())  // the list came from the CSV file
        rq.listNumbers = listNumbers;
    vez::RecalcOutcome out;
    if (!a.guarded([&] { out = vez::runRecalculate(rq); }))
        return a;

    if (out.energyRead) {
        a.add(Act::CloseGraphSelected).add(Act::ClearResult);
        shared.kcalUnit = out.kcalUnit;
        shared.activationEnergyText = QString::fromStdString(out.activationEnergyText);
        shared.lowHighMode = out.lowHighMode;
    }
    if (out.single.stopped())
        return recalcStopped(a, out.single);
    a.result(out.vezText, out.fahrenheitText);
    a.show(C::cmdGraph, graphCommandShown(false, true, data.readings.count()));
    if (showsText(out.vezText))
        a.add(Act::DrawProfile);
    a.add(Act::MarkBlock);
    if (!options.sweep)
        return a;

    a.add(Act::SweepFrame).hide(C::picEquation).text(Act::FrameTitle, kSweepFrameTitle).show(C::fraCSV);
    a.group(ControlGroup::CsvFrame, false).openResultFile({"Activation Energy", "VEZ (C)"});
    if (!out.sweepEnergyText.empty())
        a.text(Act::EnergyText, out.sweepEnergyText);
    if (out.sweep.stopped()) {
        a.hide(C::fpResult);  // no older run's table stays on display
        return recalcStopped(a, out.sweep);
    }
    m_resultTable = ResultTable{std::move(out.table), 2, 1, true};
    return a.add(Act::ShowResultTable);
}

} // namespace session
