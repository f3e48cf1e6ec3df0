// The validation report: the reference cases computed live, a wrong expectation printing FAIL,
// and the PDF written whole or not at all.
#include "engine/vezerror.h"
#include "report/validationreport.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ValidationReport;

namespace {

// Fixed build name and a creation time without a time zone, so the page's timestamp can be matched
// as plain text below.
ValidationReport::Facts facts()
{
    Facts f;
    f.build = QStringLiteral("test build");
    f.made = QDateTime(QDate(2007, 10, 15), QTime(10, 30, 0));
    return f;
}

} // namespace

class ValidationReportTest : public QObject {
    Q_OBJECT
private slots:
    void everyReferenceCasePasses()
    {
        const std::vector<Outcome> out = evaluate(referenceCases());
        // The count of eleven is fixed here and also appears in the verdict text.
        QCOMPARE(out.size(), size_t(11));
        for (const Outcome &o : out)
            QVERIFY2(o.pass, qPrintable(o.name + ": expected " + o.expected + ", computed " + o.computed));
        // The first case prints its value with the ordinal sign U+00BA, as this report emits it.
        QCOMPARE(out.front().computed, QString("25.9 \u00BAC"));
        QVERIFY(allPassed(out));
        QCOMPARE(verdictLine(out), QString("VERDICT: PASS - all 11 reference cases computed as expected."));
    }

    // A broken engine would compute something else: the case and the verdict say FAIL.
    void aWrongValuePrintsFail()
    {
        std::vector<ReferenceCase> cases = referenceCases();
        // The first case gets a wrong expectation and the second throws. The third is untouched
        // and must still pass.
        cases[0].expected = QStringLiteral("26 \u00BAC");
        cases[1].compute = [] () -> QString { throw vez::VezError(vez::ErrDivisionByZero); };
        const std::vector<Outcome> out = evaluate(cases);
        QVERIFY(!out[0].pass && !out[1].pass && out[2].pass);
        // A thrown VezError becomes the computed text as "error", its number, a colon and its
        // message.
        QCOMPARE(out[1].computed, QString("error 11: Division by zero"));
        QVERIFY(!allPassed(out));
        QVERIFY(verdictLine(out).startsWith("VERDICT: FAIL - 2 of 11 reference cases"));
        const QString page = html(facts(), out);
        // Each outcome prints one bold PASS or FAIL, so two failures leave nine passes out of
        // eleven.
        QCOMPARE(page.count(QStringLiteral("<b>FAIL</b>")), 2);
        QCOMPARE(page.count(QStringLiteral("<b>PASS</b>")), 9);
        QVERIFY(page.contains(QStringLiteral("2007-10-15 10:30:00")));
    }

    void pdfIsWrittenWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(pdfName);
        writePdf(path, facts(), evaluate(referenceCases()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file starts with the PDF signature, and only the named file is left in the folder,
        // so nothing else written during the process remains.
        QVERIFY(f.read(5) == "%PDF-");
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{pdfName}); // no temporary left
    }

    void pdfInAFolderThatCannotBeWritten()
    {
        QTemporaryDir dir;
        // The owner keeps only read and execute rights, so creating files should fail. The probe
        // detects runs whose rights ignore folder permissions.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        if (QFile(dir.filePath("probe")).open(QIODevice::WriteOnly))
            QSKIP("running with rights that ignore folder permissions");
        try {
            writePdf(dir.filePath(pdfName), facts(), evaluate(referenceCases()));
            QFAIL("no error raised");
        } catch (const vez::VezError &e) {
            // The write failure must surface as a VezError carrying ErrPermission.
            QCOMPARE(e.number(), int(vez::ErrPermission));
        }
        // Write permission is restored so the temporary folder can be removed. The folder must
        // hold no partial PDF.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void madeAgainWhenMissingOrOlderThanTheProgram()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath("VEZ"), pdf = dir.filePath(pdfName);
        QFile p(program), d(pdf);
        QVERIFY(p.open(QIODevice::WriteOnly) && d.open(QIODevice::WriteOnly));
        // A PDF that does not exist counts as stale.
        QVERIFY(isStale(dir.filePath("missing.pdf"), program));
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(p.setFileTime(now, QFileDevice::FileModificationTime));
        QVERIFY(d.setFileTime(now.addSecs(60), QFileDevice::FileModificationTime));
        // A PDF modified a minute after the program is current.
        QVERIFY(!isStale(pdf, program));
        QVERIFY(d.setFileTime(now.addSecs(-60), QFileDevice::FileModificationTime));
        // A PDF modified a minute before the program is stale and must be made again.
        QVERIFY(isStale(pdf, program));
    }
};

VEZ_TEST(ValidationReportTest)
#include "validationreporttest.moc"
