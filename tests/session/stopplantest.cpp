// The stop table: the rules every stop keeps, whatever else its row holds.
#include "testregistry.h"

#include "session/stopplan.h"

#include <QTest>
#include <algorithm>

using session::Stop;
using session::StopStep;

namespace {

// Every stop that says why itself (an error exit leaves that to the error trap).
constexpr Stop kAll[] = {Stop::NoData,        Stop::LogGuard,      Stop::PlausibilityGuard,     Stop::ComputeError,
                         Stop::ReadRefused,   Stop::EnergyEntry,   Stop::SlashAtEnds,           Stop::ClassicalList,
                         Stop::ClassicalPlausibility, Stop::ClassicalLogGuard, Stop::ClassicalSweep,
                         Stop::GraphDecimalComma, Stop::FolderMissing};

long at(std::span<const StopStep> steps, StopStep step)
{
    const auto i = std::find(steps.begin(), steps.end(), step);
    return i == steps.end() ? -1 : long(i - steps.begin());
}

} // namespace

class StopPlanTest : public QObject {
    Q_OBJECT
private slots:
    // Each stop says why exactly once; the files it closes are closed before it says so (a
    // user may open the result file while the box shows), and the hourglass is gone by then.
    void everyStopSaysWhyOnceWithItsFilesClosed()
    {
        for (const Stop stop : kAll) {
            const std::span<const StopStep> steps = session::stopSteps(stop);
            const long says = std::max({at(steps, StopStep::ShowMessage), at(steps, StopStep::ReportError),
                                        at(steps, StopStep::ReportRefusal)});
            QVERIFY(says >= 0);
            QCOMPARE(std::count(steps.begin(), steps.end(), StopStep::ShowMessage)
                         + std::count(steps.begin(), steps.end(), StopStep::ReportError)
                         + std::count(steps.begin(), steps.end(), StopStep::ReportRefusal),
                     1);
            QVERIFY(at(steps, StopStep::CloseFiles) < says);
            QVERIFY(at(steps, StopStep::NormalPointer) < says);
            QVERIFY(at(steps, StopStep::Beep) < says);
        }
    }

    // No stop leaves "Processing ." on screen: every plan empties and hides the status line.
    void everyStopHidesTheStatus()
    {
        for (const Stop stop : kAll) {
            const std::span<const StopStep> steps = session::stopSteps(stop);
            QVERIFY2(at(steps, StopStep::ClearStatus) >= 0 && at(steps, StopStep::HideStatus) >= 0,
                     session::stopName(stop));
        }
    }

    // The compute command and the recalculation stop alike on the guards; a recalculation's
    // error goes through the error trap instead, and a run that did not stop has no row.
    void commandsShareTheGuardRows()
    {
        QCOMPARE(session::computeStop(vez::StopKind::LogGuard), session::recalcStop(vez::RecalcStop::LogGuard));
        QCOMPARE(session::computeStop(vez::StopKind::PlausibilityGuard),
                 session::recalcStop(vez::RecalcStop::PlausibilityGuard));
        QCOMPARE(session::recalcStop(vez::RecalcStop::MustEnterEnergy), session::recalcStop(vez::RecalcStop::NotPositive));
        QVERIFY(!session::recalcStop(vez::RecalcStop::Error));
        QVERIFY(!session::computeStop(vez::StopKind::None));
        QVERIFY(!session::recalcStop(vez::RecalcStop::None));
    }

    // A reading file's error exit tidies up without a word of its own (the error trap reports
    // next): its files closed, and no graph or table of an older run left on display.
    void aReadingFilesErrorExitLeavesNothingOld()
    {
        const std::span<const StopStep> steps = session::stopSteps(Stop::ClassicalErrorExit);
        QCOMPARE(at(steps, StopStep::ShowMessage) + at(steps, StopStep::ReportError), -2L);
        for (const StopStep step : {StopStep::CloseFiles, StopStep::ClosePlot, StopStep::HideGraphSelected,
                                    StopStep::HideResultsGrid})
            QVERIFY(at(steps, step) >= 0);
    }

    // A misread reading file loses its list with the plausibility guard, keeps it with the
    // logarithm guard (the readings themselves are fine there).
    void aReadingFileKeepsItsListOnlyWhenItsReadingsHold()
    {
        QVERIFY(at(session::stopSteps(Stop::ClassicalPlausibility), StopStep::ClearReadingList) >= 0);
        QCOMPARE(at(session::stopSteps(Stop::ClassicalLogGuard), StopStep::ClearReadingList), -1L);
        QVERIFY(at(session::stopSteps(Stop::ClassicalList), StopStep::ClearReadingList) >= 0);
    }
};

VEZ_TEST(StopPlanTest)
#include "stopplantest.moc"
