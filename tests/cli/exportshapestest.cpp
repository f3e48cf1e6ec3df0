#include "exportshapes.h"
#include "testregistry.h"
#include "vezcalcrun.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace clitest;

namespace {

// vezcalc under the number setting `lcAll`.
Run vezcalcIn(const QStringList &args, const char *lcAll = "C.UTF-8")
{
    return vezcalc(args, {}, {}, {QStringLiteral("LC_ALL=") + QLatin1String(lcAll)});
}

QString fixture(const char *file) { return QStringLiteral(VEZ_TEST_DATA "/exports/") + QString::fromLatin1(file); }

// The VEZ of each line of the result table, read with "." whatever the setting wrote.
QString tableValues(const QByteArray &out)
{
    QStringList values;
    const QList<QByteArray> lines = out.split('\n');
    for (int i = 1; i < lines.size() && !lines[i].trimmed().isEmpty(); ++i)
        values << QString::fromUtf8(lines[i].split('\t').value(1).trimmed()).replace(QLatin1Char(','), QLatin1Char('.'));
    return values.join(QLatin1Char(';'));
}

} // namespace

class VezcalcExportShapesTest : public QObject {
    Q_OBJECT
private slots:
    void eachShape_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("setting");
        for (int i = 0; i < int(std::size(kExportShapes)); ++i)
            for (int s = 0; s < int(std::size(kRegionalSettings)); ++s)
                QTest::addRow("%s %s", kExportShapes[i].file, kRegionalSettings[s].name) << i << s;
    }
    void eachShape()
    {
        QFETCH(int, shape);
        QFETCH(int, setting);
        const ExportShape &e = kExportShapes[shape];
        const Run r = vezcalcIn({fixture(e.file)}, kRegionalSettings[setting].lcAll);
        if (*e.refusal) {
            QCOMPARE(r.status, 1);
            QVERIFY(r.out.isEmpty());
            // A refused workbook's message names the file itself; a refused cell follows the path.
            const QByteArray start = e.wholeFile ? QByteArray(e.refusal) : fixture(e.file).toLocal8Bit() + ": ";
            QVERIFY2(r.err.startsWith(start) && r.err.contains(e.refusal), r.err.constData());
        } else {
            QCOMPARE(r.status, 0);
            QCOMPARE(tableValues(r.out), QString::fromLatin1(e.vez));
        }
    }

    // The options override what the file shows; --verbose says how the file was read.
    void formatOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("values");
        QTest::addColumn<QByteArray>("err");  // a part of standard error
        const QString semi = fixture("semicolon_decimal_comma.csv");
        QTest::newRow("verbose") << QStringList{"--verbose", semi} << 0 << "5.4"
                                 << QByteArray("semicolon-separated, decimal comma, \xC2\xB0" "C, 2026-03-01 00:00");
        QTest::newRow("left out named") << QStringList{"--verbose", fixture("fahrenheit_humidity.csv")} << 0 << "5.5"
                                        << QByteArray("left out: RH [%] (humidity)\n");
        QTest::newRow("keep column") << QStringList{"--keep-column", "Feuchte [%rF]", fixture("humidity_between_probes.csv")}
                                     << 0 << "5;61.8;6" << QByteArray();
        // A point as the decimal separator: "5,2" is no number then, and the refusal says so.
        QTest::newRow("decimal point") << QStringList{"--decimal", "point", semi} << 1 << ""
                                       << QByteArray("row 1, column \"Temperatur [\xC2\xB0" "C]\": \"5,2\" is not a number");
        QTest::newRow("delimiter comma") << QStringList{"--delimiter", "comma", "--skip-lines", "0", semi} << 1 << ""
                                         << QByteArray("decimal commas in a comma-separated file?");
        // The box reads only the column whose header names no unit in degrees F.
        QTest::newRow("fahrenheit, mixed units") << QStringList{"--fahrenheit", fixture("mixed_units.csv")} << 0
                                                 << "5.5;5.5;5.5;-6.4" << QByteArray();
        QTest::newRow("skip lines") << QStringList{"--skip-lines", "5", fixture("preamble_lines.csv")} << 0 << "5.4" << QByteArray();
        QTest::newRow("date order") << QStringList{"--verbose", "--date-order", "month-day", fixture("dot_decimals.csv")} << 0
                                    << "2.1;3.1;4.1" << QByteArray("2026-03-01 00:00 \xE2\x80\x93 2026-03-01 00:30, irregular steps, month/day order\n");
        QTest::newRow("bad delimiter") << QStringList{"--delimiter", "pipe", semi} << 2 << "" << QByteArray("--delimiter takes");
    }
    void formatOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, values);
        QFETCH(QByteArray, err);
        const Run r = vezcalcIn(args);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(err), r.err.constData());
        if (status == 0)
            QCOMPARE(tableValues(r.out), values);
    }

    // No probe column: no VEZ, so no success.
    void nothingComputedIsNoSuccess()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("humidity.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Time,RH [%]\r\n00:00,55\r\n");
        f.close();
        const Run r = vezcalcIn({f.fileName()});
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith("The selected source file does not contain any data."), r.err.constData());
    }
};

VEZ_TEST(VezcalcExportShapesTest)
#include "exportshapestest.moc"
