// The general number format's quick road (fixed form worked out in integers) against the
// general path it stands in for: the very same texts, on the kinds of values the program
// writes (readings, their averages, degrees F converted, row numbers) and on the edges of the
// quick road (powers of ten, 15 nines rounding up, exact ties, values just inside and outside
// its range, any bit pattern). The number such a text reads as is also made without the text
// (averages drawn, never shown): the same double, bit for bit.
#include "testregistry.h"

#include "engine/numbertext.h"

#include <QTest>
#include <bit>
#include <cmath>
#include <random>
#include <string>

using namespace vez;

class GeneralFormatTest : public QObject {
    Q_OBJECT
private:
    long m_checked = 0;
    long m_failed = 0;
    void check(double v, const NumberLocale &locale = {})
    {
        if (!std::isfinite(v))
            return;
        ++m_checked;
        const std::string quick = formatGeneral(v, locale), general = formatGeneralByCharconv(v, locale);
        if (quick != general && m_failed++ < 5)
            qWarning("%.17g: %s, the general path %s", v, quick.c_str(), general.c_str());
        const double read = convertReading(general, locale), rounded = generalRounded(v, locale);
        if (std::bit_cast<uint64_t>(read) != std::bit_cast<uint64_t>(rounded) && m_failed++ < 5)
            qWarning("%.17g: reads as %.17g, rounded to %.17g", v, read, rounded);
    }

private slots:
    void init()
    {
        m_checked = 0;
        m_failed = 0;
    }

    void edges()
    {
        for (int e = -6; e <= 16; ++e) {
            const double p = std::pow(10.0, e);
            for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), 9.99999999999999 * p,
                             9.999999999999995 * p, 9.9999999999999949 * p, 1.00000000000000049 * p})
                for (double s : {1.0, -1.0})
                    check(s * v);
        }
        for (double v : {123456789012345.5, 999999999999999.5, 100000000000000.5, 0.5, 0.25, 2.5, 1e-4, 1e15,
                         999999999999999.0, 0.00009999999999999999, 21.375, 273.1, 1.7976931348623157e308,
                         4.9406564584124654e-324})
            check(v);
        QCOMPARE(m_failed, 0L);
    }

    void randomValues()
    {
        std::mt19937_64 g(20260101);
        for (int i = 0; i < 300000; ++i) {
            check(std::bit_cast<double>(g()));
            check(std::ldexp(double(g() >> 11), int(g() % 120) - 133));
            check(double(int64_t(g() % 200000) - 100000) / std::pow(10.0, double(g() % 4)));  // 0 to 3 decimals
            check(double(g() % 40000) / 100 / double(1 + g() % 10));                           // averages
            check((double(g() % 20000) / 10 - 32) * 5 / 9);                                    // degrees F
            check(double(g() % 1000000));                                                       // row numbers
            check(double(g() % 1000000000000000ull) + 0.5);
        }
        check(21.37, NumberLocale{",", "."});
        check(-0.00123, NumberLocale{"::", ""});
        QVERIFY(m_checked > 2000000);
        QCOMPARE(m_failed, 0L);
        QCOMPARE(QString::fromStdString(formatGeneral(21.375, NumberLocale{",", "."})), QStringLiteral("21,375"));
    }
};

VEZ_TEST(GeneralFormatTest)
#include "generalformattest.moc"
