/*
 * Turns ResultRecords into output text in the form --format names: csv, a json document, jsonl
 * lines, else the summary table. Callers write recordsStart once, recordText for each record with
 * `first` set for the first, then recordsEnd. csv and json records also carry the computation's
 * options, rebuilt from the command line and from whether the record's file reads as CSV. They
 * also carry the file's SHA-256, size and log sequence.
 */
#include "cli/resultrecord.h"

#include "cli/cliinput.h"
#include "cli/clirequest.h"
#include "results/summarytable.h"
#include "fileio/filenames.h"

#include <cstdio>

namespace {

// The options that shape the computation of a record's file: the computation's written form.
vez::Computation recordComputation(const CliArgs &a, const ResultRecord &r)
{
    return ::computationOf(a, readsAsCsv(a, r.file));
}

std::string jsonString(const std::string &bytes)
{
    // JSON is UTF-8: a file name's bytes that are none are written as \xE9.
    const std::string text = FileNames::shown(FileNames::fromBytes(bytes)).toStdString();
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + '"';
}

// A number of the general number format as a JSON number ("1E-05" is one), null when empty.
std::string jsonNumber(const std::string &text) { return text.empty() ? "null" : text; }
// Empty text becomes JSON null rather than "", so a reading list's empty data set reads as null.
std::string jsonText(const std::string &text) { return text.empty() ? "null" : jsonString(text); }

std::string csvOptions(const vez::Computation &c)
{
    std::string out;
    // Joins the written fields as name=value pairs separated by ';', e.g. two fields give
    // "n1=v1;n2=v2"; csvRecord then guards the whole as one text cell.
    for (const auto &[name, value] : vez::writtenFields(c))
        out += (out.empty() ? "" : ";") + name + '=' + value;
    return out;
}

} // namespace

namespace {

// Writes the 17 columns in the order of recordsStart's csv header, ending with CRLF. Readings stay
// empty for a stopped record, size stays empty when no SHA-256 was taken, and log_seq stays empty
// when the sequence is 0 (not logged).
std::string csvRecord(const ResultRecord &r, const CliArgs &options, const std::string &date)
{
    // Text columns are kept from turning into spreadsheet formulas; number columns stay as they are.
    const bool stopped = !r.stop.empty();
    std::string out = SummaryTable::textCell(r.file) + ',' + date + ',' + SummaryTable::textCell(csvOptions(recordComputation(options, r)));
    for (const std::string *field : {&r.seriesName, &r.dataSet})
        out += ',' + SummaryTable::textCell(*field);
    out += ',' + SummaryTable::numberCell(r.energy) + ',' + SummaryTable::textCell(r.unit);
    out += ',' + (stopped ? std::string() : std::to_string(r.readings));
    for (const std::string *field : {&r.vezC, &r.vezF, &r.minC, &r.maxC, &r.meanC})
        out += ',' + SummaryTable::numberCell(*field);
    out += ',' + SummaryTable::textCell(r.stop) + ',' + r.sha256 + ',' + (r.sha256.empty() ? "" : std::to_string(r.size));
    return out + ',' + (r.logSeq > 0 ? std::to_string(r.logSeq) : "") + "\r\n";
}

// One record as a JSON object on one line; `date` leads it when given (jsonl, whose records
// stand alone).
std::string jsonRecord(const ResultRecord &r, const CliArgs &options, const std::string &date)
{
    const bool stopped = !r.stop.empty();
    // The json form passes an empty date, so no record inside the document repeats it; the
    // document's head carries it once.
    return "{\"file\": " + jsonString(r.file) + (date.empty() ? "" : ", \"date\": " + jsonString(date))
           + ", \"options\": " + vez::writtenForm(recordComputation(options, r))
           + ", \"series\": " + jsonText(r.seriesName) + ", \"data_set\": " + jsonText(r.dataSet)
           + ", \"energy\": " + jsonNumber(r.energy) + ", \"unit\": " + jsonText(r.unit)
           + ", \"readings\": " + (stopped ? std::string("null") : std::to_string(r.readings))
           + ", \"vez_c\": " + jsonNumber(r.vezC) + ", \"vez_f\": " + jsonNumber(r.vezF)
           + ", \"min_c\": " + jsonNumber(r.minC) + ", \"max_c\": " + jsonNumber(r.maxC)
           + ", \"mean_c\": " + jsonNumber(r.meanC) + ", \"stop\": " + jsonText(r.stop)
           + ", \"sha256\": " + jsonText(r.sha256) + ", \"size\": " + (r.sha256.empty() ? "null" : std::to_string(r.size))
           + ", \"log_seq\": " + (r.logSeq > 0 ? std::to_string(r.logSeq) : "null") + "}";
}

} // namespace

// Size is empty without a SHA-256 and the log sequence is empty when it is 0, the same as in csv.
std::string summaryRecord(const ResultRecord &l)
{
    return SummaryTable::row({l.file, l.series, l.readings, l.vezC, l.vezF, l.minC, l.maxC, l.meanC, l.stop, l.format, l.time,
                              l.sha256, l.sha256.empty() ? "" : std::to_string(l.size),
                              l.logSeq > 0 ? std::to_string(l.logSeq) : ""});
}

std::string recordsStart(const CliArgs &options, const std::string &date)
{
    if (options.format == "csv")
        return "file,date,options,series,data_set,energy,unit,readings,vez_c,vez_f,min_c,max_c,mean_c,stop,sha256,size,"
               "log_seq\r\n";
    if (options.format == "json")
        return "{\n  \"schema\": \"vezcalc-records\",\n  \"version\": 2,\n  \"date\": " + jsonString(date) + ",\n  \"records\": [";
    // jsonl has no head, since each of its lines carries its own date.
    if (options.format == "jsonl")
        return {};
    return SummaryTable::header();
}

std::string recordText(const ResultRecord &record, const CliArgs &options, const std::string &date, bool first)
{
    if (options.format == "csv")
        return csvRecord(record, options, date);
    if (options.format == "json")
        return std::string(first ? "" : ",") + "\n    " + jsonRecord(record, options, {});
    if (options.format == "jsonl")
        return jsonRecord(record, options, date) + "\n";
    return summaryRecord(record);
}

std::string recordsEnd(const CliArgs &options, bool any)
{
    if (options.format == "json")
        return any ? "\n  ]\n}\n" : "]\n}\n";
    return {};
}
