// A summary line from any texts: the row must read back, as RFC 4180 reads it, into the same
// eighteen fields, with text that a spreadsheet would take for a formula behind a leading ' and
// the numbers untouched.
#include "fuzzcheck.h"
#include "results/summarytable.h"
#include "engine/showntext.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The fields of one CSV record, quotes undone; `ok` false for a malformed record.
std::vector<std::string> parseRecord(const std::string &row, bool &ok)
{
    std::vector<std::string> fields(1);
    bool quoted = false, wasQuoted = false;
    ok = row.size() >= 2 && row.compare(row.size() - 2, 2, "\r\n") == 0;
    const size_t end = ok ? row.size() - 2 : row.size();
    for (size_t i = 0; i < end; ++i) {
        const char c = row[i];
        if (quoted) {
            if (c != '"')
                fields.back() += c;
            else if (i + 1 < end && row[i + 1] == '"')
                fields.back() += row[++i];
            else
                quoted = false;
        } else if (c == '"' && fields.back().empty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == ',') {
            fields.emplace_back();
            wasQuoted = false;
        } else if (c == '"' || c == '\r' || c == '\n' || wasQuoted) {
            ok = false;  // a quote, a line end or text after a closing quote outside quotes
        } else {
            fields.back() += c;
        }
    }
    ok = ok && !quoted;
    return fields;
}

bool formulaStart(const std::string &t) { return !t.empty() && std::string("=+-@\t\r").find(t[0]) != std::string::npos; }

// A name (file, series) is written with its control and bidi characters escaped; a lone "-"
// (standard input) is no formula.
void checkText(const std::string &written, const std::string &original, bool name = false)
{
    const std::string shown = name ? vez::escapedText(original) : original;
    if (formulaStart(shown) && shown != "-")
        FUZZ_CHECK(written == "'" + shown);
    else
        FUZZ_CHECK(written == shown);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Fields separated by NUL bytes, in the order of the table.
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size && parts.size() <= 18; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += char(data[i]);
    }
    parts.resize(18);
    SummaryTable::Line line{parts[0],  parts[1],  long(size), parts[2],  parts[3],  parts[4],  parts[5],  parts[6],
                            parts[7],  parts[8],
                            {parts[9], parts[10], parts[11], parts[12], parts[13], parts[14], parts[15], parts[16], parts[17]}};
    bool ok = false;
    const std::vector<std::string> f = parseRecord(SummaryTable::row(line), ok);
    FUZZ_CHECK(ok);
    FUZZ_CHECK(f.size() == 22);  // sha256, size and log_seq last, empty here
    checkText(f[0], line.file, true);
    checkText(f[1], line.series, true);
    FUZZ_CHECK(f[2] == (line.stop.empty() ? std::to_string(line.readings) : std::string()));
    FUZZ_CHECK(f[3] == line.vezC && f[4] == line.vezF && f[5] == line.minC && f[6] == line.maxC && f[7] == line.meanC);
    checkText(f[8], line.stop);
    checkText(f[9], line.format);
    const SummaryTable::TimeFields &t = line.time;
    checkText(f[10], t.first);
    checkText(f[11], t.last);
    FUZZ_CHECK(f[12] == t.hours && f[13] == t.belowH && f[14] == t.aboveH && f[15] == t.excursions
               && f[16] == t.maxRollingC);
    checkText(f[17], t.maxRollingStart);
    FUZZ_CHECK(f[18] == t.unknownH);
    FUZZ_CHECK(f[19].empty() && f[20].empty() && f[21].empty());
    return 0;
}
