#include "cli/resultrecord.h"

#include "cli/cliinput.h"
#include "cli/clirequest.h"
#include "results/summarytable.h"
#include "source/filenames.h"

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
std::string jsonText(const std::string &text) { return text.empty() ? "null" : jsonString(text); }

std::string csvOptions(const vez::Computation &c)
{
    std::string out;
    for (const auto &[name, value] : vez::writtenFields(c))
        out += (out.empty() ? "" : ";") + name + '=' + value;
    return out;
}

} // namespace

std::string recordsCsv(const std::vector<ResultRecord> &records, const CliArgs &options, const std::string &date)
{
    std::string out = "file,date,options,series,data_set,energy,unit,readings,vez_c,vez_f,min_c,max_c,mean_c,stop\r\n";
    // Text columns are kept from turning into spreadsheet formulas; number columns stay as they are.
    for (const ResultRecord &r : records) {
        const bool stopped = !r.stop.empty();
        out += SummaryTable::textCell(r.file) + ',' + date + ',' + SummaryTable::textCell(csvOptions(recordComputation(options, r)));
        for (const std::string *field : {&r.seriesName, &r.dataSet})
            out += ',' + SummaryTable::textCell(*field);
        out += ',' + SummaryTable::numberCell(r.energy) + ',' + SummaryTable::textCell(r.unit);
        out += ',' + (stopped ? std::string() : std::to_string(r.readings));
        for (const std::string *field : {&r.vezC, &r.vezF, &r.minC, &r.maxC, &r.meanC})
            out += ',' + SummaryTable::numberCell(*field);
        out += ',' + SummaryTable::textCell(r.stop) + "\r\n";
    }
    return out;
}

std::string recordsJson(const std::vector<ResultRecord> &records, const CliArgs &options, const std::string &date)
{
    std::string out = "{\n  \"schema\": \"vezcalc-records\",\n  \"version\": 2,\n  \"date\": " + jsonString(date)
                      + ",\n  \"records\": [";
    for (size_t i = 0; i < records.size(); ++i) {
        const ResultRecord &r = records[i];
        const bool stopped = !r.stop.empty();
        out += std::string(i ? "," : "") + "\n    {\"file\": " + jsonString(r.file) + ", \"options\": " + vez::writtenForm(recordComputation(options, r))
               + ",\n     \"series\": " + jsonText(r.seriesName) + ", \"data_set\": " + jsonText(r.dataSet)
               + ", \"energy\": " + jsonNumber(r.energy) + ", \"unit\": " + jsonText(r.unit)
               + ",\n     \"readings\": " + (stopped ? std::string("null") : std::to_string(r.readings))
               + ", \"vez_c\": " + jsonNumber(r.vezC) + ", \"vez_f\": " + jsonNumber(r.vezF)
               + ", \"min_c\": " + jsonNumber(r.minC) + ", \"max_c\": " + jsonNumber(r.maxC)
               + ", \"mean_c\": " + jsonNumber(r.meanC) + ",\n     \"stop\": " + jsonText(r.stop) + "}";
    }
    return out + (records.empty() ? "]\n}\n" : "\n  ]\n}\n");
}
