#pragma once
// The report of record of one computation: what was computed from what, by whom and where, the
// results, this copy's reference cases computed at that moment, and the anchor of the
// computation's line in the log. One PDF, written whole or not at all.
#include "engine/csvformat.h"
#include "records/inputfacts.h"
#include "report/validationreport.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class Canvas;
class QtCanvas;

namespace RecordReport {

// The readings of one series of the result and what they came to.
struct Series {
    QString name;
    long readings = 0;
    QString minC, maxC, meanC, vezC, vezF;
};

// A graph as drawn for the report: vector drawing at 300 dpi the width of the page's text.
struct Graph {
    QString title;
    std::shared_ptr<const QtCanvas> canvas;
    QString note;  // why there is no canvas
};
// A graph drawn by `draw` onto a canvas of the report's size and resolution (the per-pixel
// reduction of long series at 300 dpi).
Graph graph(const QString &title, const std::function<void(Canvas &)> &draw);

// Readings by probe over the file's own time stamps, where it has them.
struct TimeAnalysis {
    QString zone;
    QStringList fields;                                  // the figures' names
    std::vector<std::pair<QString, QStringList>> probes; // name, a value per figure
};

// How a delimited file was read, a line per decision, for the report.
std::vector<std::pair<QString, QString>> formatLines(const vez::CsvFormat &format);

// One computed file: what went in, what came out, and its line in the log.
struct FileRecord {
    InputFacts input;
    QStringList header;                                 // the result file's header fields
    std::vector<QStringList> rows;                      // its result lines (none in a summary)
    std::vector<Series> series;
    QString stop;                                       // the message of a file that stopped
    std::vector<std::pair<QString, QString>> format;    // how the file was read: name, value
    std::optional<TimeAnalysis> time;
    QString timeNote;                                   // why a file with time stamps has no analysis
    std::vector<Graph> graphs;
    qint64 logSequence = 0;        // 0: the computation is not in the log
    QString logSha256;
    QString logWarning;            // why it is not
};

struct Facts {
    QString program = QStringLiteral("KALORIX II");
    QString version = QStringLiteral("2.0");
    QDateTime computed;            // when the computation ran (its local time and zone)
    QString user, host;
    std::vector<std::pair<QString, QString>> settings;  // name, value
    std::vector<FileRecord> files; // one: the report of that file; more: a front table, then a page each
    std::vector<ValidationReport::Outcome> validation;
    QString logFile;
};

// The report as HTML for Qt's text document (the pages' footers are drawn apart).
QString html(const Facts &facts);
// The PDF (archival form PDF/A-1b: as Qt writes it, its fonts' names mended; A4, "Page n of m" on
// every page).
QByteArray pdf(const Facts &facts);
// pdf() written through the checked whole-file writer; throws vez::VezError, leaving no file.
// Returns the PDF's bytes (for their hash).
QByteArray write(const QString &path, const Facts &facts);
// The log line of a written report (`bytes` at `path`) by `by` ("vezcalc", "window"): the
// computations' lines it shows and the hash of what was written.
QJsonObject logEntry(const Facts &facts, const QString &path, const QByteArray &bytes, const QString &by);

} // namespace RecordReport
