/*
 * Builds the validation report from a fixed list of reference cases. Each case holds a lambda that
 * runs the engine on small built-in inputs in the reference number locale. evaluate runs every
 * case and compares the result as an exact string with the expected text. html lays the outcomes
 * out with a verdict line, and writePdf prints that HTML to an A4 PDF and writes it whole. make
 * runs these steps in that order, and isStale compares file times to decide when the report is
 * made again.
 */
#include "report/validationreport.h"

#include "engine/classicalfile.h"
#include "engine/computerun.h"
#include "engine/datagrid.h"
#include "engine/formula.h"
#include "engine/vezerror.h"
#include "fileio/wholefile.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QBuffer>
#include <QTextDocument>
#include <exception>

namespace ValidationReport {

namespace {

// The report is a reference: numbers in the one fixed form, whatever the user's settings.
const vez::NumberLocale reference{};

QString q(const std::string &s) { return QString::fromStdString(s); }

// A one-column logger file of the given readings (header "Temp"), or two columns (time weight,
// reading) when weights are given.
vez::DataGrid loggerGrid(const std::vector<std::string> &readings, const std::vector<std::string> &weights = {})
{
    // Row 0 holds the headers and rows 1..n the readings; with weights, the minutes go in column 1
    // and the readings move to column 2. Example: readings 20, 25, 30 with weights 2, 1, 1 put
    // 2/1/1 in column 1 and 20/25/30 in column 2. When weights are given, there must be at least
    // as many of them as readings.
    vez::DataGrid g;
    const bool weighted = !weights.empty();
    if (weighted)
        g.setCell(1, 0, "Minutes");
    g.setCell(weighted ? 2 : 1, 0, "Temp");
    for (size_t i = 0; i < readings.size(); ++i) {
        if (weighted)
            g.setCell(1, int(i) + 1, weights[i]);
        g.setCell(weighted ? 2 : 1, int(i) + 1, readings[i]);
    }
    return g;
}

// The compute command on such a file, as a user runs it with the column picked.
vez::ComputeOutcome computeFile(const vez::DataGrid &grid, const std::string &energy, bool kcal, bool sweep = false,
                                bool unequalTime = false)
{
    // The request mirrors a user's run: the column list offers only "Temp" and that header is
    // chosen, the counts come from the cells in use, and numbers are read in the reference locale
    // on one thread.
    vez::ComputeRequest rq;
    rq.grid = &grid;
    rq.dataColumnCount = grid.columnsInUse();
    rq.dataRowCount = grid.rowsInUse();
    rq.columnItems = {"Temp"};
    rq.columnChoice = "Temp";
    rq.exclusionCount = unequalTime ? 1 : 0;
    rq.energyText = energy;
    rq.kcal = kcal;
    rq.sweep = sweep;
    rq.unequalTime = unequalTime;
    rq.locale = reference;
    rq.threads = 1;
    const vez::ComputeOutcome out = vez::runCompute(rq);
    // Only an Error stop throws, so evaluate can show its number and description; guard and
    // no-data stops return normally for shown to name.
    if (out.stop == vez::StopKind::Error)
        throw vez::VezError(out.errorNumber, out.errorDetail);
    return out;
}

// What a run shows: the VEZ text, or the guard that stopped it.
QString shown(const vez::ComputeOutcome &out)
{
    // Any other stop kind, including a normal finish, falls to the VEZ text; Error never arrives
    // here because computeFile throws first.
    switch (out.stop) {
    case vez::StopKind::LogGuard:
        return QStringLiteral("stopped by the logarithm guard");
    case vez::StopKind::PlausibilityGuard:
        return QStringLiteral("stopped by the plausibility guard");
    case vez::StopKind::NoData:
        return QStringLiteral("stopped: no data");
    default:
        return q(out.vezText);
    }
}

QString classical(const std::vector<std::string> &lines)
{
    // A stop at either stage gets a "stopped: " prefix: reading stops are joined with blanks, and
    // computation stops show their first line only.
    const vez::ClassicalList list = vez::readClassicalLines(vez::TextList(lines), false, reference);
    if (list.stop)
        return QStringLiteral("stopped: ") + q(list.stop->text(" "));
    const vez::ClassicalResult r = vez::computeClassical(list, "83.144", false, false, reference);
    if (r.stop)
        return QStringLiteral("stopped: ") + q(r.stop->lines.front());
    return q(r.vezText);
}

// Every text placed into the report HTML passes through here, so a '<' or '&' in a name or
// computed value shows as text instead of becoming markup.
QString escaped(const QString &s) { return s.toHtmlEscaped(); }

} // namespace

std::vector<ReferenceCase> referenceCases()
{
    // Expected texts end in º (U+00BA), not the ° used in the input descriptions; evaluate
    // compares character for character, so the sign must be the one the computed text carries.
    const QString deg = QStringLiteral(" \u00BAC");
    const QString defaultEnergy = QStringLiteral("83.144 kJ/mole");
    std::vector<ReferenceCase> cases;
    // Nothing is computed until evaluate calls a case's lambda; this first case is the worked
    // example, 20, 25, 30 °C at 83.144 kJ/mole giving 25.9.
    cases.push_back({QStringLiteral("Worked example"), QStringLiteral("20, 25, 30 \u00B0C; ") + defaultEnergy,
                     QStringLiteral("25.9") + deg,
                     [] { return shown(computeFile(loggerGrid({"20", "25", "30"}), "83.144", false)); }});
    cases.push_back({QStringLiteral("Worked example in \u00B0F"), QStringLiteral("20, 25, 30 \u00B0C; ") + defaultEnergy,
                     QStringLiteral("78.5 \u00BAF"), [] {
                         // The result's own text joins the two scales: " or 78.5 ºF".
                         QString f = q(computeFile(loggerGrid({"20", "25", "30"}), "83.144", false).fahrenheitText).trimmed();
                         // Trimming and dropping the "or " prefix turns " or 78.5 ºF" into the
                         // bare "78.5 ºF" that is compared.
                         if (f.startsWith(QStringLiteral("or ")))
                             f.remove(0, 3);
                         return f;
                     }});
    cases.push_back({QStringLiteral("Energy in kcal/mole"), QStringLiteral("20, 25, 30 \u00B0C; 19.87 kcal/mole"),
                     QStringLiteral("25.9") + deg + QStringLiteral(" at 19.87 kcal/mole"), [] {
                         const vez::ComputeOutcome out = computeFile(loggerGrid({"20", "25", "30"}), "19.87", true);
                         // The energy text is appended, so the case checks how a kcal energy is
                         // shown as well as the VEZ.
                         return shown(out) + QStringLiteral(" at ") + q(out.activationEnergyText);
                     }});
    cases.push_back({QStringLiteral("Time-weighted readings"),
                     QStringLiteral("20 \u00B0C for 2 h, 25 \u00B0C for 1 h, 30 \u00B0C for 1 h; ") + defaultEnergy,
                     QStringLiteral("24.7") + deg, [] {
                         // With unequalTime the minutes column gives the time weights: 20 °C
                         // counts twice as long as 25 and 30, so the expected 24.7 lies below the
                         // equal-time 25.9.
                         return shown(computeFile(loggerGrid({"20", "25", "30"}, {"2", "1", "1"}), "83.144", false,
                                                  false, true));
                     }});
    cases.push_back({QStringLiteral("Daily low/high list"), QStringLiteral("18/24, 20/26, 22/28 \u00B0C; ") + defaultEnergy,
                     QStringLiteral("23.1") + deg, [] { return classical({"18/24", "20/26", "22/28"}); }});
    cases.push_back({QStringLiteral("Identical readings"), QStringLiteral("25, 25, 25 \u00B0C; ") + defaultEnergy,
                     QStringLiteral("25") + deg, [] { return classical({"25", "25", "25"}); }});
    // The expected texts send ties toward the larger value, not away from zero: -2.45 gives -2.4
    // and 25.85 gives 25.9.
    cases.push_back({QStringLiteral("Rounding half up"), QStringLiteral("-2.45 and 25.85 to one decimal"),
                     QStringLiteral("-2.4 and 25.9"), [] {
                         return q(vez::formatGeneral(vez::roundHalfUp(-2.45), reference)) + QStringLiteral(" and ")
                                + q(vez::formatGeneral(vez::roundHalfUp(25.85), reference));
                     }});
    // Readings exactly at the 100 °C limit must still compute; the next case, 100.2, must stop.
    cases.push_back({QStringLiteral("Plausibility limit reached"), QStringLiteral("100 \u00B0C; ") + defaultEnergy,
                     QStringLiteral("100") + deg,
                     [] { return shown(computeFile(loggerGrid({"100", "100"}), "83.144", false)); }});
    cases.push_back({QStringLiteral("Plausibility guard"), QStringLiteral("100.2 \u00B0C; ") + defaultEnergy,
                     QStringLiteral("stopped by the plausibility guard"),
                     [] { return shown(computeFile(loggerGrid({"100.2"}), "83.144", false)); }});
    // -273 °C is 0.1 K with the 273.1 offset, so exp(-10000 / 0.1) underflows to 0; the mean is
    // then 0 and the logarithm guard must stop the run.
    cases.push_back({QStringLiteral("Logarithm guard"), QStringLiteral("-273 \u00B0C (0.1 K); ") + defaultEnergy,
                     QStringLiteral("stopped by the logarithm guard"),
                     [] { return shown(computeFile(loggerGrid({"-273"}), "83.144", false)); }});
    cases.push_back({QStringLiteral("Energy sweep"),
                     QStringLiteral("20, 25, 30 \u00B0C; 1/4 to 2 times 83.144 kJ/mole"),
                     QStringLiteral("25.2; 25.4; 25.6; 25.9; 26.1; 26.3; 26.5; 26.7"), [] {
                         const vez::ComputeOutcome out =
                             computeFile(loggerGrid({"20", "25", "30"}), "83.144", false, true);
                         // A stopped sweep returns its stop text, which cannot match the list of
                         // values, so the case fails.
                         if (out.stopped())
                             return shown(out);
                         QStringList values;
                         for (const std::vector<std::string> &row : out.table)
                             values << q(row.at(1));
                         // Not ", ": under a decimal comma the values would run together.
                         return values.join(QStringLiteral("; "));
                     }});
    return cases;
}

std::vector<Outcome> evaluate(const std::vector<ReferenceCase> &cases)
{
    std::vector<Outcome> out;
    for (const ReferenceCase &c : cases) {
        // An outcome starts failed with an empty computed text; only an exact match with the
        // expected text sets pass, so any exception leaves it failed.
        Outcome o{c.name, c.inputs, c.expected, QString(), false};
        try {
            o.computed = c.compute ? c.compute() : QStringLiteral("not computed");
            o.pass = o.computed == c.expected;
        } catch (const vez::VezError &e) {
            // An engine error shows as "error N: description", using the engine's own text for
            // that number.
            o.computed = QStringLiteral("error %1: %2").arg(e.number()).arg(QString::fromLatin1(vez::errorDescription(e.number())));
        } catch (const std::exception &e) {
            o.computed = QStringLiteral("error: ") + QString::fromLocal8Bit(e.what());
        }
        out.push_back(o);
    }
    return out;
}

bool allPassed(const std::vector<Outcome> &outcomes)
{
    // An empty list counts as not passed, so a report with no cases never gets the PASS verdict.
    if (outcomes.empty())
        return false;
    for (const Outcome &o : outcomes)
        if (!o.pass)
            return false;
    return true;
}

QString verdictLine(const std::vector<Outcome> &outcomes)
{
    // Example: 11 outcomes with 2 failures give "FAIL - 2 of 11"; an empty list gives the FAIL
    // line with 0 of 0, because allPassed rejects it.
    const qsizetype n = qsizetype(outcomes.size());
    qsizetype failed = 0;
    for (const Outcome &o : outcomes)
        failed += o.pass ? 0 : 1;
    if (allPassed(outcomes))
        return QStringLiteral("VERDICT: PASS - all %1 reference cases computed as expected.").arg(n);
    return QStringLiteral("VERDICT: FAIL - %1 of %2 reference cases did not compute as expected. "
                          "Do not use this copy for GxP decisions.")
        .arg(failed)
        .arg(n);
}

QString thisBuild()
{
    // VEZ_BUILD_STAMP must expand to a string literal, since it is joined to its neighbours at
    // compile time; qVersion reports the Qt library the program runs with.
    return QStringLiteral("compiled " VEZ_BUILD_STAMP ", Qt ") + QString::fromLatin1(qVersion());
}

QString html(const Facts &facts, const std::vector<Outcome> &outcomes)
{
    QString h;
    h += QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body style=\"font-family: sans-serif;\">");
    // Values from Facts and the outcomes are escaped; only the markup written here goes in raw.
    h += QStringLiteral("<h1 style=\"color: #C01616;\">%1 - Validation Report</h1>").arg(escaped(facts.program));
    h += QStringLiteral("<p>Program: %1, version %2<br/>Build: %3<br/>Report made: %4</p>")
             .arg(escaped(facts.program), escaped(facts.version), escaped(facts.build),
                  escaped(facts.made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    // The formula and constants are fixed text, not read from the engine, so a change to an engine
    // constant needs a matching edit here.
    h += QStringLiteral(
        "<h2>Formula</h2>"
        "<p>Each reading v (\u00B0C) is taken at T = v + 273.1 K and weighted by w = exp(-E/(R T)). "
        "VEZ = (E/R) / (-ln(mean of w)) - 273.1 \u00B0C; with unequal time intervals the mean is "
        "sum(t w) / sum(t). The result is rounded half up to one decimal; \u00B0F = \u00B0C x 9 / 5 + 32 "
        "from the unrounded value.</p>"
        "<p>Constants: Kelvin offset 273.1; gas constant R = 0.0083144 kJ/(mole K); "
        "kcal/mole to kJ/mole: x 8.3144 / 1.987; default energy 83.144 kJ/mole (E/R = 10000 K); "
        "plausibility limit 100 \u00B0C; the logarithm guard stops a mean of 0 or less.</p>"
        "<h2>Reference cases</h2>"
        "<p>Computed by this copy of the program when this report was made.</p>");
    h += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
                        "<tr><th>#</th><th>Case</th><th>Inputs</th><th>Expected</th><th>Computed</th><th>Result</th></tr>");
    int i = 0;
    for (const Outcome &o : outcomes) {
        // Rows are numbered from 1 by ++i; the result cell is green for PASS and red for FAIL.
        h += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td>"
                            "<td style=\"color: %6;\"><b>%7</b></td></tr>")
                 .arg(++i)
                 .arg(escaped(o.name), escaped(o.inputs), escaped(o.expected), escaped(o.computed),
                      o.pass ? QStringLiteral("#107010") : QStringLiteral("#C01616"),
                      o.pass ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
    }
    h += QStringLiteral("</table>");
    h += QStringLiteral("<p><b>%1</b></p></body></html>").arg(escaped(verdictLine(outcomes)));
    return h;
}

void writePdf(const QString &path, const Facts &facts, const std::vector<Outcome> &outcomes)
{
    // Made in memory, then written whole: a failed write leaves no half report.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the writer and the text document before the buffer is closed and
        // its bytes are taken.
        QPdfWriter pdf(&buffer);
        pdf.setTitle(facts.program + QStringLiteral(" - Validation Report"));
        pdf.setCreator(facts.program + QStringLiteral(" ") + facts.version);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        QTextDocument doc;
        doc.setHtml(html(facts, outcomes));
        doc.print(&pdf);
    }
    buffer.close();
    // Only finished bytes reach the file; any error from WholeFile::write goes to the caller.
    WholeFile::write(path, std::string_view(bytes.constData(), size_t(bytes.size())));
}

std::vector<Outcome> make(const QString &path, const QDateTime &made)
{
    // Program and version keep the defaults of Facts; only build and the time made are filled in
    // here.
    Facts facts;
    facts.build = thisBuild();
    facts.made = made;
    std::vector<Outcome> outcomes = evaluate(referenceCases());
    // The cases are computed before the PDF is written; if writing throws, the outcomes never
    // reach the caller.
    writePdf(path, facts, outcomes);
    return outcomes;
}

bool isStale(const QString &pdfPath, const QString &programFile)
{
    const QFileInfo pdf(pdfPath);
    // A missing path, or one that is not a regular file, counts as stale.
    if (!pdf.isFile())
        return true;
    const QFileInfo program(programFile);
    // An absent program file keeps the report; otherwise the report is stale only when strictly
    // older, so equal times keep it.
    return program.exists() && pdf.lastModified() < program.lastModified();
}

} // namespace ValidationReport
