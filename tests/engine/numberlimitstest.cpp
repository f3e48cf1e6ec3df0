// The number rules at the edges of a double and of the texts they meet: values past the range,
// values that underflow, long digit strings, a NUL byte, and the largest double written out.
#include "testregistry.h"

#include "engine/formula.h"
#include "engine/numbertext.h"
#include "engine/vezerror.h"

#include <QTest>
#include <cfloat>
#include <cmath>
#include <string>

using namespace vez;

namespace {
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const VezError &e) {
        return e.number();
    }
    return 0;
}
} // namespace

class NumberLimitsTest : public QObject {
    Q_OBJECT
private slots:
    // Typed energies and time weights: past the range is an overflow (error 6) through the
    // report; an underflow reads as 0.
    void leadingNumberAtTheRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("error");
        QTest::newRow("1e400") << "1e400" << 0.0 << int(ErrOverflow);
        QTest::newRow("-1e400") << "-1e400" << 0.0 << int(ErrOverflow);
        QTest::newRow("1e-400") << "1e-400" << 0.0 << 0;
        QTest::newRow("0.000...1e-300") << "0.0000000001e-300" << 0.0 << 0;
        QTest::newRow("huge exponent digits") << "1e99999999999999999999999" << 0.0 << int(ErrOverflow);
        QTest::newRow("tiny exponent digits") << "5e-99999999999999999999999" << 0.0 << 0;
        QTest::newRow("denormal") << "4.9e-324" << 4.9e-324 << 0;
        QTest::newRow("largest") << "1.7976931348623157e308" << DBL_MAX << 0;
    }
    void leadingNumberAtTheRange()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(int, error);
        double v = -1;
        QCOMPARE(errorOf([&] { v = leadingNumber(text.toStdString()); }), error);
        if (error == 0)
            QCOMPARE(v, value);
    }

    // Reading texts: the same range rules, a valid number of any length, and a NUL byte that
    // is never a group separator.
    void readingConversionEdges_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        const QByteArray longNumber = "25." + QByteArray(200, '0');
        QTest::newRow("200 zero decimals") << longNumber << "," << true << 25.0;
        QTest::newRow("130 digits") << QByteArray(129, '0') + "7" << "," << true << 7.0;
        QTest::newRow("130 digits, no group") << QByteArray(129, '0') + "7" << "" << true << 7.0;
        QTest::newRow("NUL without a group separator") << QByteArray("2\0" "5", 3) << "" << false << 0.0;
        QTest::newRow("NUL with a group separator") << QByteArray("2\0" "5", 3) << "," << false << 0.0;
        QTest::newRow("past the range") << QByteArray("1e400") << "," << false << 0.0;
        QTest::newRow("underflow") << QByteArray("1e-400") << "," << true << 0.0;
        QTest::newRow("group among digits") << QByteArray("2,5") << "," << true << 25.0;
    }
    void readingConversionEdges()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, group);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const NumberLocale locale{".", group.toStdString()};
        double v = -1;
        QCOMPARE(parseReading(std::string_view(text.constData(), size_t(text.size())), locale, v), ok);
        if (ok)
            QCOMPARE(v, value);
    }

    // Every finite double written in the general format reads back (row low/high writes and
    // reads its cells' values that way).
    void generalFormatReadsBack_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("largest") << DBL_MAX;
        QTest::newRow("-largest") << -DBL_MAX;
        QTest::newRow("just under") << std::nextafter(DBL_MAX, 0.0);
        QTest::newRow("1.797693134862315e308") << 1.797693134862315e308;
        QTest::newRow("smallest") << 4.9406564584124654e-324;
        QTest::newRow("ordinary") << 21.1111111111111;
    }
    void generalFormatReadsBack()
    {
        QFETCH(double, value);
        const std::string text = formatGeneral(value, NumberLocale{",", "."});
        double back = 0;
        QVERIFY2(parseReading(text, NumberLocale{",", "."}, back), text.c_str());
        QVERIFY(std::isfinite(back));
        QVERIFY(std::fabs(back - value) <= std::fabs(value) * 1e-14);
    }
};

VEZ_TEST(NumberLimitsTest)
#include "numberlimitstest.moc"
