/*
 * Qt tests for the formula and number-text engine: the temperature worked out from readings, guard
 * stops, half-up rounding, leading-number and typed-energy parsing, locale-aware reading
 * conversion, general number formatting, sweep labels and guard message layout. The helper vezOf
 * chains the engine calls in the order they need: energy to k, one term summed per reading, the
 * mean over the count, then the result from that mean. Failures arrive as a VezStop in the result
 * or as a thrown VezError carrying an error number.
 */
#include "testregistry.h"

#include "engine/formula.h"
#include "engine/messages.h"
#include "engine/numbertext.h"
#include "engine/vezerror.h"

#include <QTest>
#include <charconv>
#include <random>
#include <vector>

using namespace vez;

namespace {

VezResult vezOf(const std::vector<double> &readings, double energyKJ, Plausibility check = Plausibility::Unrounded)
{
    // k comes from the energy in kJ; the first test shows 83.144 kJ gives exactly 10000.
    const double k = eOverR(energyKJ);
    double sum = 0;
    for (double v : readings)
        sum += arrheniusTerm(k, v);
    // The count is passed as a double; with no readings, meanOfTerms(0, 0) throws
    // ErrDivisionByZero, as tested below.
    return vezFromMean(k, meanOfTerms(sum, double(readings.size())), check);
}

} // namespace

class FormulaTest : public QObject {
    Q_OBJECT
private slots:
    void defaultEnergyIsTenThousandKelvin()
    {
        QCOMPARE(eOverR(readActivationEnergy("83.144", false).kJ), 10000.0);
        // 19.87 typed as kcal is stored in kJ, so eOverR lands within 1e-9 of 10000. The unit word
        // and the kcal flag are kept for labels.
        const ActivationEnergy kcal = readActivationEnergy("19.87", true);
        QCOMPARE(kcal.unitWord, std::string("kcal/mole"));
        QCOMPARE(kcal.kcalUnit, int16_t(1));
        QVERIFY(std::abs(eOverR(kcal.kJ) - 10000.0) < 1e-9);
    }

    void threeReadings_data()
    {
        QTest::addColumn<QString>("energy");
        QTest::addColumn<bool>("kcal");
        QTest::newRow("kJ") << "83.144" << false;
        QTest::newRow("kcal") << "19.87" << true;
    }
    void threeReadings()
    {
        QFETCH(QString, energy);
        QFETCH(bool, kcal);
        const ActivationEnergy e = readActivationEnergy(energy.toStdString(), kcal);
        // Readings 20, 25 and 30 give about 25.858 C, above their plain mean of 25. Kelvin is
        // Celsius plus 273.1 here: 298.958 minus 25.858.
        const VezResult r = vezOf({20, 25, 30}, e.kJ);
        QCOMPARE(r.stop, VezStop::None);
        QVERIFY(std::abs(r.kelvin - 298.958) < 1e-3);
        QVERIFY(std::abs(r.celsius - 25.858) < 1e-3);
        QVERIFY(std::abs(r.fahrenheit - 78.545) < 1e-3);
        // The shown texts round half-up to one decimal: 25.858 becomes 25.9 and 78.545 becomes
        // 78.5.
        QCOMPARE(vezText(r), std::string("25.9 \xC2\xBA" "C"));
        QCOMPARE(fahrenheitText(r), std::string(" or 78.5 \xC2\xBA" "F"));
        QCOMPARE(resultValueText(r), std::string("25.9"));
        // Step 1 labels the energy as entered, in the unit chosen.
        QCOMPARE(energyText(1, e.kJ, kcal), kcal ? std::string("19.87 kcal/mole") : std::string("83.144 kJ/mole"));
    }

    void identicalReadingsGiveTheReading()
    {
        for (double v : {-20.0, 0.0, 4.5, 25.0, 37.2}) {
            // Equal readings must come back as the reading itself, to within 1e-9.
            const VezResult r = vezOf({v, v, v, v}, 83.144);
            QVERIFY2(std::abs(r.celsius - v) < 1e-9, qPrintable(QString::number(v)));
            QCOMPARE(r.celsiusRounded, roundHalfUp(v));
        }
    }

    void plausibilityGuard()
    {
        // A single reading gives itself back: the guard sees C as computed.
        QCOMPARE(vezOf({100.0}, 83.144).stop, VezStop::None);
        // Unrounded judges the value as computed: 100.0 passes, but 100.05 stops.
        QCOMPARE(vezOf({100.05}, 83.144).stop, VezStop::PlausibilityGuard);
        // The classical single computation tests the rounded value: 100.04 passes, 100.05 does not.
        QCOMPARE(vezOf({100.04}, 83.144, Plausibility::Rounded).stop, VezStop::None);
        // Rounded judges the half-up value: 100.04 becomes 100.0 and passes, while 100.05 becomes
        // 100.1 and stops. Skip lets even 150 through.
        QCOMPARE(vezOf({100.05}, 83.144, Plausibility::Rounded).stop, VezStop::PlausibilityGuard);
        QCOMPARE(vezOf({150}, 83.144, Plausibility::Skip).stop, VezStop::None);
    }

    void logGuardAndArithmeticFailures()
    {
        // A mean of zero or below ends in a LogGuard stop, not an exception.
        QCOMPARE(vezFromMean(10000, 0.0, Plausibility::Unrounded).stop, VezStop::LogGuard);
        QCOMPARE(vezFromMean(10000, -1.0, Plausibility::Unrounded).stop, VezStop::LogGuard);
        try {
            meanOfTerms(0, 0);
            QFAIL("no readings must fail");
        } catch (const VezError &e) {
            QCOMPARE(e.number(), int(ErrDivisionByZero));
        }
        // A zero energy: every term is 1 and the final division divides by zero.
        try {
            vezOf({20, 25}, 0);
            QFAIL("zero energy must fail");
        } catch (const VezError &e) {
            QCOMPARE(e.number(), int(ErrDivisionByZero));
        }
    }

    void roundingIsHalfUp_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // Half-up means ties go toward plus infinity: -2.45 becomes -2.4, while -2.46 becomes
        // -2.5.
        QTest::newRow("25.85") << 25.85 << 25.9;
        QTest::newRow("-2.45") << -2.45 << -2.4;
        QTest::newRow("25.84") << 25.84 << 25.8;
        QTest::newRow("-2.46") << -2.46 << -2.5;
    }
    void roundingIsHalfUp()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(roundHalfUp(value), rounded);
    }

    void leadingNumberRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // leadingNumber reads the number at the front after blanks and stops at the first
        // character that does not fit. "1.5e2kJ" keeps its exponent and gives 150; text with no
        // number gives 0.
        QTest::newRow("comma stops") << "83,144" << 83.0;
        QTest::newRow("plain") << "83.144" << 83.144;
        QTest::newRow("blanks") << "  19.87 " << 19.87;
        QTest::newRow("exponent") << "1.5e2kJ" << 150.0;
        QTest::newRow("time") << "10:30" << 10.0;
        QTest::newRow("none") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("negative") << "-5" << -5.0;
    }
    void leadingNumberRule()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(leadingNumber(text.toStdString()), value);
    }

    // A label names the energy that was used: the typed form only when it is wholly a number.
    void typedEnergyText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // The typed text is kept as typed, trimmed, only when all of it is a number; otherwise the
        // label shows the number that was read: "83,144" shows 83, and "8 3" skips the blank and
        // shows 83.
        QTest::newRow("plain kept") << "83.144" << "83.144 kJ/mole";
        QTest::newRow("integer kept") << "100" << "100 kJ/mole";
        QTest::newRow("trailing zeros kept") << "83.1440" << "83.1440 kJ/mole";
        QTest::newRow("blanks trimmed") << " 83.144 " << "83.144 kJ/mole";
        QTest::newRow("exponent kept") << "1e2" << "1e2 kJ/mole";
        QTest::newRow("comma: the number used") << "83,144" << "83 kJ/mole";
        QTest::newRow("letters after") << "50abc" << "50 kJ/mole";
        QTest::newRow("inner blank") << "8 3" << "83 kJ/mole";
        QTest::newRow("no number") << "," << "0 kJ/mole";
        QTest::newRow("lone point") << "." << "0 kJ/mole";
    }
    void typedEnergyText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(vez::typedEnergyText(typed.toStdString(), "kJ/mole")), text);
    }

    void energyPastTheRangeOfADouble()
    {
        try {
            // 1e400 is beyond the range of a double, so it raises ErrOverflow instead of becoming
            // infinity.
            vez::typedEnergyText("1e400", "kJ/mole");
            QFAIL("no overflow raised");
        } catch (const VezError &e) {
            QCOMPARE(e.number(), int(ErrOverflow));
        }
    }

    void readingConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        // Under a point locale the comma is a group separator, so "25,3" reads 253; the comma
        // locale reads 25.3.
        QTest::newRow("point locale groups comma") << "25,3" << "." << "," << true << 253.0;
        QTest::newRow("comma locale") << "25,3" << "," << "." << true << 25.3;
        QTest::newRow("comma locale ignores point groups") << "1.025,5" << "," << "." << true << 1025.5;
        QTest::newRow("blanks around") << "  21.5 " << "." << "," << true << 21.5;
        QTest::newRow("negative") << "-2.5" << "." << "," << true << -2.5;
        QTest::newRow("exponent") << "2.5E1" << "." << "," << true << 25.0;
        // Rejected text makes parseReading return false, and the throwing convertReading raise
        // VezError.
        QTest::newRow("empty") << "" << "." << "," << false << 0.0;
        QTest::newRow("blank only") << "   " << "." << "," << false << 0.0;
        QTest::newRow("letters") << "25a" << "." << "," << false << 0.0;
        QTest::newRow("pair") << "20/30" << "." << "," << false << 0.0;
        QTest::newRow("inner blank") << "2 5" << "." << "," << false << 0.0;
        QTest::newRow("two points") << "2.5.1" << "." << "," << false << 0.0;
    }
    void readingConversion()
    {
        QFETCH(QString, text);
        QFETCH(QString, decimal);
        QFETCH(QString, group);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const NumberLocale locale{decimal.toStdString(), group.toStdString()};
        double v = 0;
        QCOMPARE(parseReading(text.toStdString(), locale, v), ok);
        if (ok)
            QCOMPARE(v, value);
        else
            QVERIFY_THROWS_EXCEPTION(VezError, convertReading(text.toStdString(), locale));
    }

    void readingsMatchTheFullConversion()
    {
        // The quick path for short decimals must give the very double the full conversion gives.
        std::mt19937_64 rng(42);
        for (int n = 0; n < 200000; ++n) {
            // 1 to 15 digits, and a quarter of the strings are negative. A point placed at digit 0
            // or after the last digit is never written, so those strings are whole numbers.
            const int digits = 1 + int(rng() % 15);
            std::string text = (rng() % 4 == 0) ? "-" : "";
            const int point = int(rng() % (digits + 1));
            for (int d = 0; d < digits; ++d) {
                if (d == point && d > 0)
                    text += '.';
                text += char('0' + rng() % 10);
            }
            double expected = 0, got = 0;
            // from_chars gives the reference double. The sign bit is also compared, so "-000" must
            // come back as -0.0.
            std::from_chars(text.data(), text.data() + text.size(), expected);
            QVERIFY(parseReading(text, NumberLocale{}, got));
            QVERIFY2(got == expected && std::signbit(got) == std::signbit(expected), text.c_str());
        }
    }

    void generalFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 25.0 << "." << "25";
        QTest::newRow("fraction") << 25.9 << "." << "25.9";
        // Fifteen significant digits: (78 - 32) * 5 / 9 shows as 25.5555555555556.
        QTest::newRow("fifteen digits") << (78.0 - 32) * 5 / 9 << "." << "25.5555555555556";
        QTest::newRow("negative") << -2.4 << "." << "-2.4";
        // Negative zero is written without its sign.
        QTest::newRow("negative zero") << -0.0 << "." << "0";
        // 0.00001 switches to exponent form, while 0.0001 stays fixed. 1.5e16 also takes an
        // exponent, but a 15-digit whole number does not.
        QTest::newRow("small") << 0.00001 << "." << "1E-05";
        QTest::newRow("not so small") << 0.0001 << "." << "0.0001";
        QTest::newRow("large") << 1.5e16 << "." << "1.5E+16";
        QTest::newRow("below exponent") << 123456789012345.0 << "." << "123456789012345";
        QTest::newRow("comma locale") << 21.1 << "," << "21,1";
        // 5 * (83.144 / 4) carries floating-point error that the 15-digit form rounds away, giving
        // 103.93.
        QTest::newRow("sweep energy") << 5 * (83.144 / 4) << "." << "103.93";
        QTest::newRow("kcal sweep") << 1 * ((1.987 * (8.3144 * 19.87 / 1.987 / 4)) / 8.3144) << "." << "4.9675";
    }
    void generalFormat()
    {
        QFETCH(double, value);
        QFETCH(QString, decimal);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(formatGeneral(value, NumberLocale{decimal.toStdString(), " "})), text);
    }

    void sweepTexts()
    {
        // The sweep step is a quarter of the default energy: step 1 is 20.786 and step 8 is twice
        // 83.144, so 166.288.
        const double stepKJ = 83.144 / 4;
        QStringList kj, kcal;
        // The kcal step, 19.87 / 4 = 4.9675, is worked in kJ and shown back in kcal; step 8 gives
        // 39.74.
        const double stepKcal = readActivationEnergy("19.87", true).kJ / 4;
        for (int i = 1; i <= 8; ++i) {
            kj << QString::fromStdString(energyText(i, stepKJ, false));
            kcal << QString::fromStdString(energyText(i, stepKcal, true));
        }
        QCOMPARE(kj.first(), QString("20.786 kJ/mole"));
        QCOMPARE(kj.last(), QString("166.288 kJ/mole"));
        QCOMPARE(kcal.first(), QString("4.9675 kcal/mole"));
        QCOMPARE(kcal.last(), QString("39.74 kcal/mole"));
    }

    void guardMessages()
    {
        // The flag changes the layout: the log guard message has 6 lines with it and 4 without.
        const Message full = messages::logGuard(true);
        QCOMPARE(full.lines.size(), size_t(6));
        QCOMPARE(messages::logGuard(false).lines.size(), size_t(4));
        const Message plaus = messages::plausibilityGuard(false);
        QCOMPARE(plaus.helpTopic, 11);
        QCOMPARE(plaus.buttons, MessageButtons::OkHelp);
        QCOMPARE(plaus.defaultButton, Message::Default::Help);
        // Lines are joined with CRLF, and the plausibility wording about Help differs with the
        // flag.
        QVERIFY(plaus.text().find("Click Help button for more help information.\r\n\r\nProcessing stops here.") != std::string::npos);
        QVERIFY(messages::plausibilityGuard(true).text().find("\r\nClick Help for more help information.\r\n") != std::string::npos);
        QCOMPARE(messages::noData().helpTopic, 3);
    }
};

VEZ_TEST(FormulaTest)
#include "formulatest.moc"
