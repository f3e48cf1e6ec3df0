#pragma once
// The validation report "KALORIX II - Validation.pdf": what quality staff hand an auditor to
// show that this copy of the calculator computes correctly. Every reference case is computed
// live, through the same engine routines the window and vezcalc use, at the moment the report
// is made, and set beside the value the published worked examples give.
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace ValidationReport {

inline const QString pdfName = QStringLiteral("KALORIX II - Validation.pdf");

struct ReferenceCase {
    QString name;      // what is checked
    QString inputs;    // the readings, energy and options
    QString expected;  // the published or hand-worked value
    std::function<QString()> compute; // the value this build computes
};

struct Outcome {
    QString name, inputs, expected, computed;
    bool pass = false;
};

// The reference cases: the formula's worked example (20/25/30 degrees C at 83.144 kJ/mole is
// 25.9 degrees C), the same in kcal/mole, Fahrenheit, a time-weighted case, a low/high list,
// identical readings, rounding, both guards and the energy sweep.
std::vector<ReferenceCase> referenceCases();
// Computes every case; a case whose computation fails shows the failure and fails.
std::vector<Outcome> evaluate(const std::vector<ReferenceCase> &cases);
bool allPassed(const std::vector<Outcome> &outcomes);
// "VERDICT: PASS - all 11 reference cases computed as expected." or the FAIL line.
QString verdictLine(const std::vector<Outcome> &outcomes);

struct Facts {
    QString program = QStringLiteral("KALORIX II");
    QString version = QStringLiteral("2.0");
    QString build;      // how this build is known: its compile date and time
    QDateTime made;     // when the report was made
};
// The build text of this copy (compile date and time, Qt version).
QString thisBuild();

// The report as HTML for Qt's text document.
QString html(const Facts &facts, const std::vector<Outcome> &outcomes);
// Writes the PDF through a temporary file and a rename; throws vez::VezError on failure (70
// permission denied, 76 no such folder, 75 otherwise).
void writePdf(const QString &path, const Facts &facts, const std::vector<Outcome> &outcomes);
// The whole report of this build, made at `made`: every reference case computed now, written
// as writePdf writes it; returns the outcomes.
std::vector<Outcome> make(const QString &path, const QDateTime &made);

// True when the PDF is missing or older than the program file: it is then made again.
bool isStale(const QString &pdfPath, const QString &programFile);

} // namespace ValidationReport
