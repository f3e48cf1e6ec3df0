// The report of record as a reader sees it: one degree sign, the regional decimal sign in every
// table, the validation lines' plain values, and pages on which no heading stands apart from
// what it heads and the archival note stands with the signatures on the last page.
#include "report/recordreport.h"
#include "report/validationreport.h"
#include "source/systemlocale.h"
#include "testregistry.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace RecordReport;

namespace {

// Builds report facts with a fixed UTC computation time and one input file whose path holds
// U+00BA. The file has resultRows result rows already written with a comma, and one series whose
// statistics use points. The facts also carry the live validation outcomes.
Facts facts(int resultRows)
{
    Facts f;
    f.computed = QDateTime(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc());
    f.user = QStringLiteral("tester");
    f.host = QStringLiteral("bench");
    f.settings = {{QStringLiteral("Activation energy"), QStringLiteral("83.144 kJ/mole")},
                  {QStringLiteral("Limits"), QStringLiteral("2.5 to 8 \u00B0C")}};
    FileRecord r;
    r.input.path = QStringLiteral("/data/fridge 25\u00BA.csv");
    r.header = {QStringLiteral("Data set"), QStringLiteral("All rows")};
    for (int i = 0; i < resultRows; ++i)
        r.rows.push_back({QStringLiteral("Probe %1 (83,144 kJ/mole)").arg(i + 1), QStringLiteral("21,7")});
    // These point-decimal statistics must appear in the HTML with the regional sign, for example
    // 21.5053571428571 shown as 21,5053571428571.
    r.series = {{QStringLiteral("Probe 1"), 168, "18.3", "24.8", "21.5053571428571", "21.7", "71.1"}};
    f.files.push_back(r);
    f.validation = ValidationReport::evaluate(ValidationReport::referenceCases());
    f.logFile = QStringLiteral("/data/VEZ_Log.jsonl");
    return f;
}

// Writes the PDF into a temporary folder and returns its text page by page from pdftotext -layout,
// or an empty list if the file cannot be written.
QStringList pageTexts(const QByteArray &pdf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("r.pdf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
    p.waitForFinished(60000);
    // Pages are split at form feeds. The empty piece after the final form feed is dropped, so a
    // run that prints nothing also gives an empty list.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

class RecordReportLayoutTest : public QObject {
    Q_OBJECT
private slots:
    // Clears the number locale override after every test so the comma setting cannot leak into
    // later tests.
    void cleanup() { SystemLocale::setNumbers(std::nullopt); }

    void oneDegreeSignAndTheRegionalDecimalSign()
    {
        SystemLocale::setNumbers(vez::NumberLocale{",", "."});
        const QString h = html(facts(3));
        // The file's own name keeps its characters; nothing else shows the stand-in "º".
        QCOMPARE(h.count(QChar(0x00BA)), 1);
        QVERIFY(h.contains(QStringLiteral("fridge 25\u00BA.csv")));
        QVERIFY(h.contains(QStringLiteral("<td>21,5053571428571</td><td>21,7</td><td>71,1</td>")));
        QVERIFY(h.contains(QStringLiteral("2,5 to 8 \u00B0C")));
        QVERIFY(h.contains(QStringLiteral("Worked example in \u00B0F: expected 78,5 \u00B0F, computed 78,5 \u00B0F")));
        QVERIFY(h.contains(QStringLiteral("expected 25,2; 25,4; 25,6;")));
        QVERIFY(!h.contains(QStringLiteral(" or 78")));
        // With a default NumberLocale the same worked example is printed with a point.
        SystemLocale::setNumbers(vez::NumberLocale{});
        QVERIFY(html(facts(3)).contains(QStringLiteral("expected 78.5 \u00B0F, computed 78.5 \u00B0F")));
    }

    // Result tables of many lengths move the later headings across the page ends.
    void headingsStayWithWhatTheyHead()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QStringList headings{"Input file", "Result table", "Series", "Validation", "Computation log", "Signatures"};
        // Row counts 10, 13, … 79 push the later sections to different places relative to the page
        // ends.
        for (int rows = 10; rows < 80; rows += 3) {
            const QStringList pages = pageTexts(pdf(facts(rows)));
            QVERIFY(pages.size() >= 2);
            for (int p = 0; p < pages.size(); ++p) {
                QStringList lines = pages[p].split('\n', Qt::SkipEmptyParts);
                // Trailing blank lines and the page-number footer are dropped so the check sees
                // the page's last line of content.
                while (!lines.isEmpty() && (lines.last().trimmed().isEmpty() || lines.last().contains("Page ")))
                    lines.removeLast();
                QVERIFY(!lines.isEmpty());
                // A page must never end with a bare section heading that is separated from its
                // content.
                QVERIFY2(!headings.contains(lines.last().trimmed()),
                         qPrintable(QStringLiteral("%1 rows: page %2 ends with %3").arg(rows).arg(p + 1).arg(lines.last())));
            }
            const QString last = pages.last();
            const qsizetype note = last.indexOf("Archival form: PDF/A-1b; this build's tests check:");
            // If "Performed by" is absent, its index is -1 and the comparison fails, so the note
            // must exist and precede the signatures.
            QVERIFY2(note >= 0 && note < last.indexOf("Performed by"), qPrintable(QString::number(rows) + "\n" + last));
            QVERIFY(last.contains("not validated by a full PDF/A"));
        }
    }
};

VEZ_TEST(RecordReportLayoutTest)
#include "recordreportlayouttest.moc"
