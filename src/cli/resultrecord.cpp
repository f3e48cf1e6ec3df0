#include "cli/resultrecord.h"

#include "results/summarytable.h"

#include <cstdio>

namespace {

// The options that shape a computation, as name and value: the same set in every record, in
// this order, whatever the command line left at its default.
std::vector<std::pair<std::string, std::string>> optionFields(const CliArgs &a)
{
    auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
    return {{"column", a.column},
            {"data_set", a.dataSet},
            {"all_data_sets", flag(a.allDataSets)},
            {"exclude", a.exclude < 0 ? std::string("detected") : std::to_string(a.exclude)},
            {"row_average", flag(a.rowAverage)},
            {"row_low_high", flag(a.rowLowHigh)},
            {"unequal_time", flag(a.unequalTime)},
            {"fahrenheit", flag(a.fahrenheit)},
            {"energy", a.energy},
            {"kcal", flag(a.kcal)},
            {"sweep", flag(a.sweep)}};
}

std::string jsonString(const std::string &text)
{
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

std::string jsonOptions(const CliArgs &a)
{
    std::string out = "{";
    for (const auto &[name, value] : optionFields(a)) {
        const bool literal = value == "true" || value == "false" || (name == "exclude" && value != "detected");
        out += (out.size() > 1 ? ", " : "") + jsonString(name) + ": " + (literal ? value : jsonString(value));
    }
    return out + "}";
}

std::string csvOptions(const CliArgs &a)
{
    std::string out;
    for (const auto &[name, value] : optionFields(a))
        out += (out.empty() ? "" : ";") + name + '=' + value;
    return out;
}

} // namespace

std::string recordsCsv(const std::vector<ResultRecord> &records, const CliArgs &options, const std::string &date)
{
    std::string out = "file,date,options,series,data_set,energy,unit,readings,vez_c,vez_f,min_c,max_c,mean_c,stop\r\n";
    // Text columns are kept from turning into spreadsheet formulas; number columns stay as they are.
    const std::string optionText = SummaryTable::textCell(csvOptions(options));
    for (const ResultRecord &r : records) {
        const bool stopped = !r.stop.empty();
        out += SummaryTable::textCell(r.file) + ',' + date + ',' + optionText;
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
    const std::string optionText = jsonOptions(options);
    std::string out = "{\n  \"schema\": \"vezcalc-records\",\n  \"version\": 1,\n  \"date\": " + jsonString(date)
                      + ",\n  \"records\": [";
    for (size_t i = 0; i < records.size(); ++i) {
        const ResultRecord &r = records[i];
        const bool stopped = !r.stop.empty();
        out += std::string(i ? "," : "") + "\n    {\"file\": " + jsonString(r.file) + ", \"options\": " + optionText
               + ",\n     \"series\": " + jsonText(r.seriesName) + ", \"data_set\": " + jsonText(r.dataSet)
               + ", \"energy\": " + jsonNumber(r.energy) + ", \"unit\": " + jsonText(r.unit)
               + ",\n     \"readings\": " + (stopped ? std::string("null") : std::to_string(r.readings))
               + ", \"vez_c\": " + jsonNumber(r.vezC) + ", \"vez_f\": " + jsonNumber(r.vezF)
               + ", \"min_c\": " + jsonNumber(r.minC) + ", \"max_c\": " + jsonNumber(r.maxC)
               + ", \"mean_c\": " + jsonNumber(r.meanC) + ",\n     \"stop\": " + jsonText(r.stop) + "}";
    }
    return out + (records.empty() ? "]\n}\n" : "\n  ]\n}\n");
}
