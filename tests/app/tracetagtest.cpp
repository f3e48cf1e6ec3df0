// Every trace tag of the windows names one procedure: read from the sources, each tag is
// recorded by the handlers of its row below and by no other, so an error report's "traces:"
// line says where the failure was.
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

namespace {

// The tag and the functions that record it. Several procedures share a tag only where listed
// together; a handler added later gets a tag of its own.
const QMap<QString, QStringList> &expectedTags()
{
    static const QMap<QString, QStringList> tags{
        {"vez01", {"Form_Activate"}},
        {"vez02", {"Form_Load"}},
        {"vez03", {"openFile"}},
        {"vez05", {"lblCopyright_DblClick"}},
        {"vez06", {"cmdFind_Click"}},
        {"vez07", {"lstTemp_Click"}},
        {"vez08", {"lstTemp_DblClick"}},
        {"vez09", {"lstTemp_KeyUp"}},
        {"vez10", {"lstTemp_MouseUp"}},
        {"vez11", {"cmdChangePath_Click"}},
        {"vez12", {"optType_Click"}},
        {"vez15", {"chkF_Click"}},
        // A reading list picked in the file list goes on in its own function.
        {"vez16", {"cboData_Click", "processClassicalFile"}},
        {"vez20", {"txtActivationEnergy_Change"}},
        {"vez21", {"txtActivationEnergy_KeyPress"}},
        {"vez22", {"optUnit_Click"}},
        {"vez23", {"cmdDefault_Click"}},
        {"vez24", {"chkAE_Click"}},
        {"vez30", {"cmdRecalc_Click"}},
        {"vez31", {"cmdGraphSelected_Click"}},
        {"vez40", {"fpVEZ_DblClick"}},
        {"vez50", {"cboColumn_Change"}},
        {"vez51", {"cboColumn_Click"}},
        {"vez60", {"chkExcludeColumn1_Click"}},
        {"vez61", {"chkAverages_Click", "chkLowHigh_Click"}},
        {"vez64", {"timeChoices_Change"}},
        {"vez65", {"cboDataSet_Change"}},
        {"vez66", {"cboDataSet_Click"}},
        {"vez67", {"chkAllDataSet_Click"}},
        {"vez68", {"chkUnequalTime_Click"}},
        {"vez69", {"cmdExpandGreenBox_Click"}},
        {"vez70", {"cmdComputeVEZ_Click"}},
        {"vez71", {"fpResult_DblClick"}},
        {"vez79", {"cmdGraph_Click"}},
        {"vez90", {"cmdRefresh_Click"}},
        {"vez91", {"picPlot_MouseDown"}},
        {"vez92", {"picPlot_MouseMove"}},
        {"vez93", {"picPlot_MouseUp"}},
        {"vez95", {"fpVEZ_TextTipFetch"}},
        {"vez96", {"fpResult_TextTipFetch"}},
        {"vez100", {"cmdOk_Click"}},
        {"vez101", {"Drive1_Change"}},
        // The folder list's double-click (connected where the dialog is made) opens the folder:
        // the list's own change.
        {"vez102", {"Dir1_Change", "FrmChangePath"}},
        {"vez103", {"cmdCancel_Click"}},
        {"vez179", {"cmdGraphAllCols_Click"}},
        {"vez200", {"picEquation_DblClick", "picROzir2_DblClick"}},
        {"vez250", {"chkPointOnly_Click"}},
        {"vez300", {"lblROzir1_DblClick"}},
        {"vez400", {"Label2_DblClick"}},
    };
    return tags;
}

// Each quoted "vezNN" of the main window's and the folder dialog's sources with the function
// whose body holds it: the last "Class::name(" that starts a line before it.
QMap<QString, QStringList> tagsInSources()
{
    QMap<QString, QStringList> found;
    const QDir app(QStringLiteral(VEZ_EXAMPLES "/../src/app"));
    const QRegularExpression function(
        QStringLiteral("^(?=\\S)(?:.*?\\s)?(?:FrmMeanKineticTemp|FrmChangePath)::(\\w+)\\("),
        QRegularExpression::MultilineOption);
    const QRegularExpression tag(QStringLiteral("\"(vez\\d+)\""));
    for (const QString &name : app.entryList({QStringLiteral("frmmeankinetictemp*.cpp"), QStringLiteral("frmchangepath.cpp")})) {
        QFile f(app.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto t = tag.globalMatch(text); t.hasNext();) {
            const QRegularExpressionMatch m = t.next();
            QString owner;
            for (auto fn = function.globalMatch(text.left(m.capturedStart())); fn.hasNext();)
                owner = fn.next().captured(1);
            found[m.captured(1)] << owner;
        }
    }
    return found;
}

} // namespace

class TraceTagTest : public QObject {
    Q_OBJECT
private slots:
    void eachTagNamesItsHandlers()
    {
        const QMap<QString, QStringList> found = tagsInSources();
        QVERIFY2(!found.isEmpty(), "the sources were not found");
        for (auto it = found.begin(); it != found.end(); ++it) {
            QVERIFY2(expectedTags().contains(it.key()), qPrintable(it.key() + " is no tag of the table"));
            QStringList users = it.value();
            users.sort();
            QStringList allowed = expectedTags().value(it.key());
            allowed.sort();
            for (const QString &user : users)
                QVERIFY2(allowed.contains(user), qPrintable(it.key() + " used by " + user));
            QVERIFY2(users.removeDuplicates() == 0, qPrintable(it.key() + " recorded twice in " + users.join(", ")));
        }
        for (auto it = expectedTags().begin(); it != expectedTags().end(); ++it)
            QVERIFY2(found.contains(it.key()), qPrintable(it.key() + " is recorded nowhere"));
    }
};

VEZ_TEST(TraceTagTest)
#include "tracetagtest.moc"
