// A computation's one written form: every setting survives it, a form of another version keeps
// what this one knows and names what it drops, the log's first lines (no version) read as
// version 0; and the homes of the texts and parsers every way in shares.
#include "testregistry.h"

#include "engine/computation.h"
#include "engine/computerequest.h"
#include "engine/formula.h"
#include "engine/localzone.h"

#include <QTest>
#include <cmath>
#include <string>

using namespace vez;

namespace {

// Every setting away from its default.
Computation everything()
{
    Computation c;
    c.type = SourceType::ReadingList;
    c.column = "Fridge \"north\"";
    c.exclude = 2;
    c.dataSet = "Every 3rd row";
    c.allDataSets = c.rowAverage = c.rowLowHigh = c.unequalTime = c.fahrenheit = c.sweep = true;
    c.energy = "83,144";
    c.unit = EnergyUnit::Kcal;
    c.timeRule = TimeRule::Trapezoid;
    c.from = "2026-03-01 06:00";
    c.to = "2026-03-02";
    c.zone = "Europe/Berlin";
    c.badTimes = BadTimeRule::Skip;
    c.maxGapSeconds = 7200;
    c.limits = Limits{2, 8};
    c.storageClass = StorageClassChoice::Cct;
    c.rollingSeconds = 86400;
    return c;
}

std::string joined(const std::vector<std::string> &items)
{
    std::string out;
    for (const std::string &s : items)
        out += (out.empty() ? "" : ",") + s;
    return out;
}

} // namespace

class ComputationTest : public QObject {
    Q_OBJECT
private slots:
    void writtenFormKeepsEverySetting_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("defaults") << false;
        QTest::newRow("every setting changed") << true;
        QTest::newRow("a class of the user's own") << true;
    }
    void writtenFormKeepsEverySetting()
    {
        QFETCH(bool, changed);
        Computation c = changed ? everything() : Computation{};
        if (QTest::currentDataTag() == QLatin1String("a class of the user's own"))
            setStorageClass(c, "range=2:8,allowed=0:15,spikes=25:2h,window=24h,vez=8,name=Vaccine X");
        const std::string form = writtenForm(c);
        QVERIFY2(form.starts_with("{\"schema\":\"kalorix-computation\",\"version\":1,"), form.c_str());
        const ReadComputation read = readWrittenForm(form);
        QVERIFY(read.ok());
        QCOMPARE(read.version, 1);
        QCOMPARE(joined(read.dropped), std::string());
        QVERIFY(read.computation == c);
    }

    // A later version's keys are named and dropped, a value of another type too; the rest kept.
    void anotherVersionKeepsWhatItKnows()
    {
        const ReadComputation read = readWrittenForm(
            R"({"schema":"kalorix-computation","version":3,"column":"P1","sweep":"yes","spikes":true,"limits":[8,2]})");
        QVERIFY(read.ok());
        QCOMPARE(read.version, 3);
        QCOMPARE(read.computation.column, std::string("P1"));
        QVERIFY(!read.computation.sweep && !read.computation.limits);
        QCOMPARE(joined(read.dropped), std::string("sweep,spikes,limits"));
        QVERIFY(!readWrittenForm("[1]").ok());
        QVERIFY(!readWrittenForm("{not json").ok());
    }

    // The log's lines from before the version: "exclude" as "detected" or a number, the time
    // choices only where the file had times; vezcalc's records of version 1 wrote "kcal".
    void versionZeroReads_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("exclude");  // -1: detected
        QTest::addColumn<bool>("kcal");
        QTest::addColumn<bool>("trapezoid");
        QTest::newRow("window, detected")
            << R"({"type":"csv","column":"All columns","data_set":"All rows","all_data_sets":false,"exclude":"detected",)"
               R"("row_average":false,"row_low_high":false,"unequal_time":true,"fahrenheit":false,"energy":"83.144",)"
               R"("energy_unit":"kcal/mole","sweep":false,"time_rule":"trapezoid","skip_bad_times":true,"from":"","to":""})"
            << -1 << true << true;
        QTest::newRow("records, a number") << R"({"column":"P1","exclude":1,"kcal":false})" << 1 << false << false;
    }
    void versionZeroReads()
    {
        QFETCH(QString, form);
        QFETCH(int, exclude);
        QFETCH(bool, kcal);
        QFETCH(bool, trapezoid);
        const ReadComputation read = readWrittenForm(form.toStdString());
        QCOMPARE(read.version, 0);
        QCOMPARE(joined(read.dropped), std::string());
        QCOMPARE(read.computation.exclude.value_or(-1), exclude);
        QCOMPARE(read.computation.kcal(), kcal);
        QCOMPARE(read.computation.timeRule == TimeRule::Trapezoid, trapezoid);
    }

    // One text per choice, both ways; the parsers of the options and the window's fields.
    void textsAndParsers()
    {
        for (const TimeRule r : {TimeRule::Steps, TimeRule::Trapezoid})
            QCOMPARE(timeRuleOf(timeRuleText(r)), std::optional<TimeRule>(r));
        QVERIFY(!timeRuleOf("Trapezoid"));
        QCOMPARE(storageClassOf("cct"), std::optional<StorageClassChoice>(StorageClassChoice::Cct));
        QVERIFY(!storageClassOf("CRT"));
        QCOMPARE(parseDuration("30d"), std::optional<double>(30 * 86400.0));
        QCOMPARE(parseDuration("24h"), std::optional<double>(86400.0));
        QCOMPARE(parseDuration("1.5"), std::optional<double>(1.5 * 86400));
        for (const char *bad : {"", "0d", "-1h", "h", "3w", "1e999"})
            QVERIFY2(!parseDuration(bad), bad);
        for (const double seconds : {30 * 86400.0, 86400.0, 7200.0, 5400.0, 90.0})
            QCOMPARE(parseDuration(durationInput(seconds)), std::optional<double>(seconds));
        QCOMPARE(durationInput(5400), std::string("90min"));
        QCOMPARE(parseLimits("2:8")->high, 8.0);
        for (const char *bad : {"8:2", "2", "2:x", ":8"})
            QVERIFY2(!parseLimits(bad), bad);
    }

    // A class of the user's own: read from its definition with every part checked, named in the
    // class text, evaluated as the named class of the same bounds is.
    void ownStorageClasses_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("textOrWhy");
        QTest::newRow("cold chain") << "range=2:8,allowed=0:15,window=24h,vez=8"
                                    << "own class: range 2\u20138 \u00B0C, excursions allowed 0\u201315 \u00B0C, no spikes, VEZ "
                                       "of 24 h at most 8 \u00B0C";
        QTest::newRow("spikes and a name") << " range = 15:25 , allowed=10:30,spikes=45:12h,window=30d,vez=25,name=Tablets"
                                           << "Tablets: range 15\u201325 \u00B0C, excursions allowed 10\u201330 \u00B0C, spikes "
                                              "up to 45 \u00B0C for at most 12 h each, VEZ of 30 days at most 25 \u00B0C";
        QTest::newRow("part missing") << "range=2:8,allowed=0:15,window=24h" << "needs range, allowed, window and vez";
        QTest::newRow("allowed inside range") << "range=2:8,allowed=3:15,window=24h,vez=8" << "must hold the range";
        QTest::newRow("spikes within allowed") << "range=2:8,allowed=0:15,spikes=12:1h,window=24h,vez=8"
                                               << "reach above the allowed range";
        QTest::newRow("spikes without duration") << "range=2:8,allowed=0:15,spikes=25,window=24h,vez=8"
                                                 << "spikes takes MAX:DURATION";
        QTest::newRow("low above high") << "range=8:2,allowed=0:15,window=24h,vez=8" << "range takes LOW:HIGH";
        QTest::newRow("bad window") << "range=2:8,allowed=0:15,window=soon,vez=8" << "window takes a duration";
        QTest::newRow("unknown part") << "range=2:8,allowed=0:15,window=24h,vez=8,colour=red" << "\"colour\" is none of";
        QTest::newRow("no key") << "crt2" << "\"crt2\" is no KEY=VALUE";
    }
    void ownStorageClasses()
    {
        QFETCH(QString, definition);
        QFETCH(QString, textOrWhy);
        Computation c;
        try {
            setStorageClass(c, definition.toStdString());
        } catch (const std::invalid_argument &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(textOrWhy), e.what());
            QCOMPARE(c.storageClass, StorageClassChoice::None);
            return;
        }
        QCOMPARE(c.storageClass, StorageClassChoice::Own);
        QCOMPARE(QString::fromStdString(storageClassSetting(c)), definition.trimmed());
        const TimeAnalysisOptions o = timeAnalysisOptions(c, LocalZone("UTC"));
        QVERIFY(o.storageClass);
        QCOMPARE(QString::fromStdString(o.storageClass->text()), textOrWhy);
        // A named class put back clears the definition.
        setStorageClass(c, "cct");
        QCOMPARE(c.storageClass, StorageClassChoice::Cct);
        QVERIFY(c.ownClass.empty());
    }

    // The request's and the time analysis' options from the one value: the energy by the
    // energy rule ("83,144" reads 83), unequal time only as asked, the period in the zone.
    void optionsFromTheComputation()
    {
        Computation c = everything();
        c.zone = "UTC";
        const ComputeChoices choices = computeChoices(c);
        QCOMPARE(choices.exclusionCount, std::optional<int>(2));
        QVERIFY(choices.unequalTime && choices.kcal && choices.timeRule == TimeRule::Trapezoid);
        QVERIFY(choices.badTimes == BadTimeRule::Skip);
        const TimeAnalysisOptions o = timeAnalysisOptions(c, LocalZone("UTC"));
        QVERIFY(std::abs(o.eOverR - eOverR(readActivationEnergy("83", true).kJ)) < 1e-9);
        QVERIFY(o.timeWeighted);
        QCOMPARE(o.series.period.to - o.series.period.from, 18 * 3600.0);
        QVERIFY(o.limits && o.storageClass && o.rollingSeconds == 86400);
        c.to = "2026-02-01";
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, timeAnalysisOptions(c, LocalZone("UTC")));
    }
};

VEZ_TEST(ComputationTest)
#include "computationtest.moc"
