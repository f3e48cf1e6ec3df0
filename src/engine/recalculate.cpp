/*
 * Runs the recalculate command on the reading list's entries. The single computation checks the
 * typed energy, decides low/high pairs, reads every entry once and computes the VEZ from their
 * mean term. Only when it succeeds and the request asks for it, the sweep reuses those readings at
 * eight energies, from a quarter of the typed one up to twice it. go catches the errors of either
 * part and records them in the part that was running, so a sweep failure keeps the single result.
 * Recalc holds the request and its entries by reference for the length of the call.
 */
#include "engine/recalculate.h"

#include "engine/csvformat.h"
#include "engine/formula.h"
#include "engine/messages.h"
#include "engine/readinglist.h"
#include "engine/vezerror.h"

#include <new>
#include <optional>

namespace vez {

double listReading(std::string_view valueText, bool lowHighMode, const NumberLocale &locale)
{
    // In pair mode a text without a slash still gets nullopt here and is read as a single reading.
    const std::optional<PairTexts> pair = lowHighMode ? splitPair(valueText) : std::nullopt;
    if (!pair)
        return convertReading(valueText, locale);
    const double low = convertReading(pair->low, locale);
    const double high = convertReading(pair->high, locale);
    // The midpoint is formatted and read back, so it carries the rounding of its formatted text:
    // 10/15 gives 12.5, read from "12.5".
    return convertReading(formatGeneral((low + high) / 2, locale), locale);
}

namespace {

std::optional<PairMode> entryPairMode(std::string_view entry)
{
    const std::optional<PairTexts> pair = splitPair(trimBlanks(ReadingList::valueText(entry)));
    if (!pair)
        return std::nullopt;
    // A slash with one side empty, as in "/5" or "5/", is an error in the data.
    return pair->low.empty() || pair->high.empty() ? PairMode::SlashAtEnds : PairMode::Pairs;
}

} // namespace

PairMode listPairMode(const TextList &entries)
{
    for (const std::string_view e : entries)
        if (const std::optional<PairMode> mode = entryPairMode(e))
            return *mode;
    return PairMode::Single;
}

PairMode firstEntryPairMode(const TextList &entries)
{
    if (entries.empty())
        return PairMode::Single;
    return entryPairMode(entries.front()).value_or(PairMode::Single);
}

namespace {

class Recalc {
public:
    explicit Recalc(const RecalcRequest &rq) : rq(rq), entries(*rq.entries) {}

    RecalcOutcome go()
    {
        // Starts on the single part and moves to the sweep part only once single succeeded, so a
        // caught error lands in the part that threw.
        RecalcPart *part = &out.single;
        try {
            if (single()) {
                part = &out.sweep;
                if (rq.sweep)
                    sweep();
            }
        } catch (const ReadRefusal &e) {
            fail(*part, e.number(), e.detail());
            // A refused reading also keeps where and why it was refused.
            part->refusal = e.where();
        } catch (const VezError &e) {
            fail(*part, e.number(), e.detail());
        } catch (const std::bad_alloc &) {
            fail(*part, ErrOutOfMemory, "out of memory");
        }
        return std::move(out);
    }

private:
    static void fail(RecalcPart &p, int number, const std::string &detail)
    {
        p.stop = RecalcStop::Error;
        p.errorNumber = number;
        p.errorDetail = detail;
    }
    static bool stopWith(RecalcPart &p, RecalcStop kind, Message m)
    {
        p.stop = kind;
        p.message = std::move(m);
        return false;
    }

    // The readings of the list in list order, each read once for the single computation and
    // the whole sweep; a blank value text is no number.
    void readList()
    {
        readings.reserve(entries.size());
        for (const std::string_view e : entries) {
            const std::string_view v = trimBlanks(ReadingList::valueText(e));
            if (v.empty())
                throw VezError(ErrTypeMismatch, "a reading of the list is blank");
            // lowHighMode is already set by single. The CSV file's separators are used when the
            // list came from one, else the window's locale.
            readings.push_back(listReading(v, out.lowHighMode != 0, rq.listNumbers.value_or(rq.locale)));
            // The row field is the entry's first 10 characters, trimmed.
            refuseBelowAbsoluteZero(readings.back(), "row " + std::string(trimBlanks(e.substr(0, 10))), v);
        }
    }

    bool single()
    {
        if (trimBlanks(rq.energyText).empty())
            return stopWith(out.single, RecalcStop::MustEnterEnergy, messages::mustEnterActivationEnergy());
        if (leadingNumber(rq.energyText) <= 0)
            return stopWith(out.single, RecalcStop::NotPositive, messages::activationEnergyNotPositive());
        const ActivationEnergy e = readActivationEnergy(rq.energyText, rq.kcal);
        // Set only once both checks above have passed.
        out.energyRead = true;
        out.kcalUnit = e.kcalUnit;
        out.activationEnergyText = typedEnergyText(rq.energyText, e.unitWord, rq.locale);
        energy = e.kJ;

        // Must come before readList, which reads readings by the lowHighMode set below.
        const PairMode pairs = listPairMode(entries);
        if (pairs == PairMode::SlashAtEnds)
            return stopWith(out.single, RecalcStop::SlashAtEnds, messages::slashAtEndsOfFirstLine());
        out.lowHighMode = pairs == PairMode::Pairs ? 1 : 0;

        const double eor = eOverR(energy);
        readList();
        const VezResult r = vezFromMean(eor, meanTerm(readings, eor), Plausibility::Unrounded);
        if (r.stop == VezStop::LogGuard)
            return stopWith(out.single, RecalcStop::LogGuard, messages::logGuard(false));
        if (r.stop == VezStop::PlausibilityGuard)
            return stopWith(out.single, RecalcStop::PlausibilityGuard, messages::plausibilityGuard(false));
        out.vezText = vezText(r, rq.locale);
        out.fahrenheitText = fahrenheitText(r, rq.locale);
        return true;
    }

    void sweep()
    {
        out.sweepRan = true;
        // Step i gives i quarters of the energy: with 100 kJ the sweep runs 25, 50, up to 200.
        const double step = energy / 4;
        for (int i = 1; i <= 8; ++i) {
            // Set before computing, so after a LogGuard stop it names the energy that failed.
            out.sweepEnergyText = energyText(i, step, rq.kcal, rq.locale);
            const double eor = (i * step) / kGasConstant;
            const VezResult r = vezFromMean(eor, meanTerm(readings, eor), Plausibility::Skip);
            if (r.stop == VezStop::LogGuard) {
                // Rows computed before the stop stay in the table.
                stopWith(out.sweep, RecalcStop::LogGuard, messages::logGuard(true));
                return;
            }
            out.table.push_back({out.sweepEnergyText, resultValueText(r, rq.locale)});
        }
    }

    const RecalcRequest &rq;
    const TextList &entries;
    RecalcOutcome out;
    double energy = 0;
    std::vector<double> readings;
};

} // namespace

RecalcOutcome runRecalculate(const RecalcRequest &request)
{
    return Recalc(request).go();
}

} // namespace vez
