/*
 * Runs each export file in kExportShapes under each regional number setting and checks what the
 * computation makes of it. outcome loads the file with that setting and day-first dates, lets
 * CsvLayout describe the grid into a ComputeRequest, and then runs it. It returns either the
 * joined second cells of the result table or the refusal text. A refusal from loading or from
 * computing comes back as text, so eachShape can match part of a refusal or the exact values, plus
 * the names when the shape lists any.
 */
#include "exportshapes.h"
#include "testregistry.h"

#include "engine/computerun.h"
#include "engine/csvlayout.h"
#include "source/csvload.h"
#include "source/refusedfile.h"

#include <QTest>

namespace {

// Each probe's VEZ as the result table holds it, ";" between them; or the refusal's text.
// `names` gets each result line's name (before its energy).
QString outcome(const char *file, const vez::NumberLocale &regional, QStringList *names = nullptr)
{
    vez::DataGrid grid;
    vez::CsvFormat format;
    const std::string path = std::string(VEZ_TEST_DATA "/exports/") + file;
    try {
        // A false return, a ReadRefusal and a RefusedFile each end here with text of their own, so
        // eachShape's substring check can tell them apart.
        if (!vez::loadCsvSource(grid, path, {}, regional, vez::DateOrder::DayMonth, format))
            return QStringLiteral("cannot open");
    } catch (const vez::ReadRefusal &e) {
        return QString::fromStdString(e.where());
    } catch (const vez::RefusedFile &e) {
        return QString::fromStdString(e.message().text());
    }
    vez::ComputeRequest rq;
    vez::CsvLayout::describeFile(rq, grid, format, -1, false);
    rq.locale = vez::NumberLocale{".", ","};  // the table's texts, whatever the cells were
    const vez::ComputeOutcome out = vez::runCompute(rq);
    if (!out.refusal.empty())
        return QString::fromStdString(out.refusal);
    if (out.stopped())
        return QStringLiteral("stopped");
    QStringList values;
    for (const std::vector<std::string> &row : out.table) {
        // row.at throws if a row has fewer than two cells, so a short row fails the test instead
        // of being read past.
        values << QString::fromStdString(row.at(1));
        // section keeps the text before the first " (", e.g. "Probe 1 (12 kJ)" gives "Probe 1".
        if (names)
            *names << QString::fromStdString(row.at(0)).section(QStringLiteral(" ("), 0, 0);
    }
    return values.join(QLatin1Char(';'));
}

} // namespace

class ExportShapesTest : public QObject {
    Q_OBJECT
private slots:
    void eachShape_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("setting");
        // One row per shape and setting; the setting goes in as an index into kRegionalSettings.
        for (const ExportShape &shape : kExportShapes)
            for (int s = 0; s < int(std::size(kRegionalSettings)); ++s)
                QTest::addRow("%s %s", shape.file, kRegionalSettings[s].name) << QString::fromLatin1(shape.file) << s;
    }
    void eachShape()
    {
        QFETCH(QString, file);
        QFETCH(int, setting);
        // The row's file was taken from this same table, so a match exists.
        const ExportShape &shape =
            *std::find_if(std::begin(kExportShapes), std::end(kExportShapes), [&](const ExportShape &s) { return file == s.file; });
        QStringList names;
        const QString got = outcome(shape.file, kRegionalSettings[setting].numbers, &names);
        // An empty refusal means the shape must compute; a non-empty one only has to appear inside
        // the returned text.
        if (*shape.refusal)
            QVERIFY2(got.contains(QString::fromUtf8(shape.refusal)), qPrintable(got));
        else
            QCOMPARE(got, QString::fromLatin1(shape.vez));
        if (*shape.names)
            QCOMPARE(names.join(QLatin1Char(';')), QString::fromUtf8(shape.names));
    }
};

VEZ_TEST(ExportShapesTest)
#include "exportshapestest.moc"
