/*
 * Reads the vezcalc command line into CliArgs with CLI11 and checks it, giving each refusal as one
 * sentence in `error`. parseCliArgs builds a Parser whose options write straight into the caller's
 * CliArgs, or into text fields of the Parser for options with a form of their own. After CLI11's
 * parse, empty values are refused, leftover words become files or an unknown option with a
 * suggestion from closestOption, and checkValues turns the texts into settings. Last come the
 * checks of which modes and options go together. cliUsage builds a Parser over a throwaway CliArgs
 * only to render the help.
 */
#include "cli/cliargs.h"

#include "engine/computation.h"
#include "engine/localzone.h"
#include "engine/vezerror.h"
#include "engine/series.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <cmath>
#include <memory>

namespace {

// Our usage lines head the help, with what vezcalc does; CLI11's own usage line knows one form.
class HelpFormatter : public CLI::Formatter {
public:
    // An empty description keeps CLI11 from printing one; what vezcalc does is part of the usage
    // text below instead.
    std::string make_description(const CLI::App *) const override { return {}; }
    // Both parameters are ignored, so the same usage text heads the help whatever the app and its
    // name.
    std::string make_usage(const CLI::App *, std::string) const override
    {
        return "Usage: vezcalc [options] FILE\n"
               "       vezcalc --summary [options] FILE|FOLDER...\n"
               "       vezcalc --stats [options] FILE\n"
               "       vezcalc --format jsonl [--files-from LIST] [options] [FILE|FOLDER...]\n"
               "Computes the Mean Kinetic Temperature (VEZ) of a logger file as KALORIX II does and\n"
               "writes the result table (tab-separated, CR LF) to standard output. FILE - is\n"
               "standard input. With --summary, computes every FILE and every *.csv and *.VEZ file\n"
               "of every FOLDER into one table: file,series,readings,vez_c,vez_f,min_c,max_c,\n"
               "mean_c,stop,format and the time columns (one line per file and series). With\n"
               "--stats, analyses FILE over the\n"
               "timestamps of its label columns, one row per probe.\n";
    }
};

const char *const kFooter =
    "Every computation appends a line to the computation log VEZ_Log.jsonl of the program\n"
    "folder (--home or VEZ_HOME; else the per-user application data folder); a log that\n"
    "cannot be written is a warning on standard error.\n"
    "A FILE whose name does not contain \".csv\" is read as a classical reading list.\n"
    "--format csv, json and jsonl write one record per series, data set and energy: file,\n"
    "date, options, series, data_set, energy, unit, readings, vez_c, vez_f, min_c, max_c,\n"
    "mean_c, stop, sha256, size, log_seq (\".\" decimals, ISO date, no trailer; see man\n"
    "vezcalc); jsonl writes each as its file is done.\n"
    "\n"
    "Examples:\n"
    "  vezcalc warehouse_probes.csv\n"
    "  vezcalc --column \"Probe 1\" --data-set \"Every 2nd row\" -o result.csv probes.csv\n"
    "  vezcalc --energy=19.87 --kcal --sweep stability_chamber.VEZ\n"
    "  logger-export | vezcalc --format json -\n"
    "  vezcalc --summary --format json logs/2026-03 > march.json\n"    "  find logs -name '*.csv' -print0 | vezcalc --format jsonl --files-from - -0\n"
    "  vezcalc --stats --limits 2:8 --class cct --tz Europe/Berlin fridge.csv\n"
    "\n"
    "Exit status: 0 success, 1 the computation stopped (message on standard error; with\n"
    "--summary: any file stopped), 2 a usage error or an unreadable file.";

// The parser over `a`; `exclude`, the CSV format options and the options below that take a
// value of their own form receive their texts, checked after the parse.
struct Parser {
    CLI::App app{"", "vezcalc"};
    // These texts stay empty unless the option is given; checkValues and checkCsvOverrides read
    // and convert them after the parse.
    std::string exclude;
    std::string delimiter, decimal, skipLines, dateOrder;
    std::string rolling, limits, timeRule;
    std::string maxGap, storageClass;
    // Mapped to the energy unit and the bad-time rule at the end of checkValues, which writes both
    // whether or not the flag was given.
    bool kcal = false, skipBadTimes = false;
    // Kept so that parseCliArgs can ask count(): with expected(0, 1), "--verify-log" with no FILE
    // leaves verifyLogFile empty, the same as not giving it.
    CLI::Option *verifyLog = nullptr;  // given with or without its FILE

    // Options bind to fields of `a` by reference, so parsing writes into the caller's CliArgs, and
    // `a` must outlive the parse.
    explicit Parser(CliArgs &a)
    {
        app.formatter(std::make_shared<HelpFormatter>());
        app.footer(kFooter);
        app.set_help_flag();  // --help is ours: it prints and ends with status 0, no exception
        // Unknown words go to remaining() instead of throwing, and parseCliArgs sorts them into
        // files and unknown options.
        app.allow_extras();   // unknown options are reported in our words, below
        // An option given twice keeps its last value, e.g. "--energy 1 --energy 2" gives "2";
        // --keep-column sets TakeAll for itself.
        app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        app.get_formatter()->column_width(26);

        const char *read = "Reading the file";
        app.add_option("--column", a.settings.column, "a column identifier, or \"All columns\" (default)")
            ->type_name("TEXT")->group(read);
        app.add_option("--data-set", a.settings.dataSet, "\"All rows\" (default), \"Every 2nd row\" ... \"Every 10th row\"")
            ->type_name("TEXT")->group(read);
        app.add_flag("--all-data-sets", a.settings.allDataSets, "all ten data sets")->group(read);
        app.add_option("--exclude", exclude, "leading label columns: 0, 1 or 2 (default: detected)")
            ->type_name("N")->group(read);
        app.add_flag("--row-average", a.settings.rowAverage, "use row averages")->group(read);
        app.add_flag("--row-low-high", a.settings.rowLowHigh, "use row low/high values")->group(read);
        app.add_flag("--unequal-time", a.settings.unequalTime, "unequal time intervals (column 1 weights, column 2 readings)")
            ->group(read);
        app.add_flag("--fahrenheit", a.settings.fahrenheit, "the data is in degrees F (columns whose header names no unit)")->group(read);
        app.add_option("--delimiter", delimiter, "CSV fields are separated by comma, semicolon or tab\n(default: as the file shows)")
            ->type_name("D")->group(read);
        app.add_option("--decimal", decimal, "decimal separator of CSV cells: point or comma\n(default: as the file shows)")
            ->type_name("D")->group(read);
        app.add_option("--skip-lines", skipLines, "lines above the CSV header (default: found in the file)")
            ->type_name("N")->group(read);
        app.add_option("--date-order", dateOrder, "day-month or month-day (default: as the dates show)")
            ->type_name("O")->group(read);
        // Each --keep-column takes one word, so "--keep-column A B" leaves B as a FILE; every
        // occurrence is collected.
        app.add_option("--keep-column", a.csv.keepColumns, "compute the column headed TEXT although its header\nnames another quantity; may be given again")
            ->type_name("TEXT")->group(read)->allow_extra_args(false)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        app.add_flag("--keep-trailer", a.csv.keepTrailer, "read the summary lines after the readings (Minimum,\nAverage ...) as readings")
            ->group(read);
        app.add_option("--sheet", a.csv.sheet, "read the workbook's sheet NAME or number N (default: the\nfirst that holds readings)")
            ->type_name("NAME|N")->group(read);
        app.add_option("--type", a.type, "read FILE as csv, or vez: a reading list (default: by its name)")
            ->type_name("csv|vez")->group(read);

        const char *energy = "Activation energy";
        app.add_option("--energy", a.settings.energy, "activation energy (default 83.144)")->type_name("TEXT")->group(energy);
        app.add_flag("--kcal", kcal, "the energy is in kcal/mole (default kJ/mole)")->group(energy);
        app.add_flag("--sweep", a.settings.sweep, "energies from 1/4 to 2 times the energy in 1/4 steps")->group(energy);

        const char *output = "Output";
        app.add_option("-o,--output", a.output, "write the table to PATH instead of standard output")
            ->type_name("PATH")->group(output);
        app.add_option("--format", a.format,
                       "tsv: the result file (default); csv, json: records for\nprograms; jsonl: one JSON record a line, "
                       "each written\nas its file is computed")
            ->type_name("tsv|csv|json|jsonl")->group(output);
        app.add_flag("--summary", a.summary, "several files and folders into one table (see above)")->group(output);
        app.add_option("--files-from", a.filesFrom, "also compute the files and folders named in LIST, one\na line "
                                                    "(- : standard input)")
            ->type_name("LIST")->group(output);
        app.add_flag("-0,--null", a.nulNames, "the names in the --files-from list end with NUL")->group(output);
        app.add_flag("--recursive", a.recursive, "read the subfolders of every FOLDER too")->group(output);
        app.add_flag("--strict", a.strict, "stop (exit 1) where a warning would say that the\nresult differs "
                                           "from what was asked")
            ->group(output);
        app.add_flag("-q,--quiet", a.quiet, "no progress and no notes on standard error (warnings\nthat change a result "
                                            "are still said)")
            ->group(output);
        app.add_flag("-v,--verbose", a.verbose, "say how each file was read and the time taken")->group(output);

        const char *time = "Time analysis";
        app.add_flag("--stats", a.stats,
                     "per-probe statistics over the timestamps of the label\ncolumns, one row per probe: "
                     "csv (default) or json")
            ->group(time);
        app.add_option("--from", a.settings.from, "only readings at or after TIME, e.g. \"2026-01-01 00:00\"")
            ->type_name("TIME")->group(time);
        app.add_option("--to", a.settings.to, "only readings before TIME")->type_name("TIME")->group(time);
        app.add_option("--tz", a.settings.zone, "zone of timestamps without an offset (default: this\nmachine's)")
            ->type_name("ZONE")->group(time);
        app.add_option("--rolling", rolling, "rolling VEZ window, e.g. 30d (default) or 24h")
            ->type_name("DURATION")->group(time);
        app.add_option("--limits", limits, "temperature limits: time outside and excursions")
            ->type_name("LOW:HIGH")->group(time);
        app.add_option("--class", storageClass, "evaluate the excursions by storage class: a\nname, or a class of your own, e.g.\nrange=2:8,allowed=0:15,window=24h,vez=8")
            ->type_name("crt|cct|cct-spikes|DEFINITION")->group(time);
        app.add_option("--max-gap", maxGap, "a step longer than this is an outage (default:\ntwice the nominal interval), e.g. 90min or 2h")
            ->type_name("DURATION")->group(time);
        app.add_option("--time-rule", timeRule, "how --unequal-time weighs readings by their times")
            ->type_name("steps|trapezoid")->group(time);
        app.add_flag("--skip-bad-times", skipBadTimes, "skip rows whose time goes backwards instead of\nstopping")
            ->group(time);

        const char *other = "Other";
        app.add_option("--validation-report", a.validationReport,
                       "compute the reference cases and write the validation\nreport (PDF) to PATH; no FILE "
                       "(exit 1 when a case fails)")
            ->type_name("PATH")->group(other);
        app.add_option("--report", a.report, "also write the report of record of the run (PDF) to PATH")
            ->type_name("PATH")->group(other);
        // expected(0, 1): the option may stand alone or take one FILE.
        verifyLog = app.add_option("--verify-log", a.verifyLogFile,
                                   "check the chain of the computation log (default: the\nprogram "
                                   "folder's); no FILE to compute (exit 1 on a break)")
                        ->expected(0, 1)->type_name("[FILE]")->group(other);
        app.add_option("--expect", a.expect, "with --verify-log: the entry SEQ must have the SHA-256\nSHA256 "
                                             "(the anchor a report prints)")
            ->type_name("SEQ:SHA256")->group(other);
        app.add_option("--home", a.home, "the program folder, which holds the computation log")
            ->type_name("DIR")->group(other);
        app.add_flag("-h,--help", a.help, "print this help and exit")->group(other);
        app.add_flag("-V,--version", a.version, "print the version and exit")->group(other);

        // The empty group keeps the positional FILE out of the option groups of the help, which
        // the usage lines already cover.
        app.add_option("FILE", a.files, "")->group("");
    }

    // get_lnames gives names without dashes; the "--" is added here, so each result looks as the
    // user would type it, ready for closestOption.
    std::vector<std::string> longNames() const
    {
        std::vector<std::string> names;
        for (const CLI::Option *o : app.get_options())
            for (const std::string &n : o->get_lnames())
                names.push_back("--" + n);
        return names;
    }
};

// The option a CLI11 error is about: the first word of its message that starts with "-"
// ("--column: 1 required TEXT missing", "Could not convert: --kcal = maybe").
std::string optionOf(const CLI::Error &e)
{
    const std::string what = e.what();
    // The rfind(x, 0) == 0 tests are starts-with tests. "--column: 1 required TEXT missing" starts
    // at 0; in "Could not convert: --kcal = maybe", " -" is found at 17.
    size_t at = what.rfind(" -", 0) == 0 || what.rfind('-', 0) == 0 ? 0 : what.find(" -");
    if (at == std::string::npos)
        return "an option";
    at = what.find('-', at);
    // The name ends at a space, colon or equals sign: from 18 the space at 24 gives "--kcal". If
    // none follows, npos minus `at` is still huge, and substr takes the rest of the message.
    return what.substr(at, what.find_first_of(" :=", at) - at);
}

// Levenshtein distance kept in a single row: "colum" to "column" is 1 (one insertion).
size_t editDistance(const std::string &a, const std::string &b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // `diagonal` keeps the previous row's value at j - 1 before this row overwrites it.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // Deletion, insertion, or substitution (free when the characters match), whichever is
            // cheapest.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Exact matches only: "Comma" and " comma" are refused.
bool oneOf(const std::string &value, std::initializer_list<const char *> allowed)
{
    return std::any_of(allowed.begin(), allowed.end(), [&](const char *a) { return value == a; });
}

// The CSV format options of `p` into `csv`.
bool checkCsvOverrides(const Parser &p, vez::CsvOverrides &csv, std::string &error)
{
    // An empty text leaves the CsvOverrides field as it was, so the file's own format decides.
    if (!p.delimiter.empty()) {
        // The word and the character itself are both taken: "comma" and "," give the same
        // delimiter. "comma" means a different thing for --decimal.
        if (oneOf(p.delimiter, {"comma", ","}))
            csv.delimiter = ',';
        else if (oneOf(p.delimiter, {"semicolon", ";"}))
            csv.delimiter = ';';
        else if (oneOf(p.delimiter, {"tab", "\t"}))
            csv.delimiter = '\t';
        else {
            error = "--delimiter takes comma, semicolon or tab";
            return false;
        }
    }
    if (!p.decimal.empty()) {
        if (oneOf(p.decimal, {"point", "."}))
            csv.decimal = '.';
        else if (oneOf(p.decimal, {"comma", ","}))
            csv.decimal = ',';
        else {
            error = "--decimal takes point or comma";
            return false;
        }
    }
    if (!p.skipLines.empty()) {
        // At most six characters, all digits, so std::stoi can neither throw nor overflow; "+3",
        // "-1" and "3 " are refused.
        if (p.skipLines.size() > 6 || p.skipLines.find_first_not_of("0123456789") != std::string::npos) {
            error = "--skip-lines takes a number of lines";
            return false;
        }
        csv.skipLines = std::stoi(p.skipLines);
    }
    if (!p.dateOrder.empty()) {
        if (oneOf(p.dateOrder, {"day-month", "dmy"}))
            csv.dateOrder = vez::DateOrder::DayMonth;
        else if (oneOf(p.dateOrder, {"month-day", "mdy"}))
            csv.dateOrder = vez::DateOrder::MonthDay;
        else {
            error = "--date-order takes day-month or month-day";
            return false;
        }
    }
    return true;
}

// The checks of the values, in our words.
bool checkValues(CliArgs &args, const Parser &parser, std::string &error)
{
    const std::string &exclude = parser.exclude;
    if (!checkCsvOverrides(parser, args.csv, error))
        return false;
    // This check also runs when --data-set was not given, on whatever dataSet already holds, and
    // compares it exactly against kDataSetNames.
    if (!std::any_of(std::begin(vez::kDataSetNames), std::end(vez::kDataSetNames),
                     [&](const char *name) { return args.settings.dataSet == name; })) {
        error = "unknown data set \"" + args.settings.dataSet + "\"";
        return false;
    }
    if (!exclude.empty()) {
        if (!oneOf(exclude, {"0", "1", "2"})) {
            error = "--exclude takes 0, 1 or 2";
            return false;
        }
        // The single digit becomes its number: "2" gives 2.
        args.settings.exclude = exclude[0] - '0';
    }
    // The empty text means --format was not given, and it passes here and later where only an
    // explicit "tsv" is refused.
    if (!oneOf(args.format, {"", "tsv", "csv", "json", "jsonl"})) {
        error = "--format takes tsv, csv, json or jsonl";
        return false;
    }
    if (!oneOf(args.type, {"", "csv", "vez"})) {
        error = "--type takes csv or vez";
        return false;
    }
    // parseDuration returns nothing for a text it cannot read, and that is refused here; otherwise
    // the seconds replace the setting.
    if (!parser.rolling.empty()) {
        const std::optional<double> seconds = vez::parseDuration(parser.rolling);
        if (!seconds) {
            error = "--rolling takes a duration such as 30d or 24h";
            return false;
        }
        args.settings.rollingSeconds = *seconds;
    }
    if (!parser.limits.empty()) {
        const std::optional<vez::Limits> limits = vez::parseLimits(parser.limits);
        if (!limits) {
            error = "--limits takes LOW:HIGH with LOW below HIGH, e.g. 2:8";
            return false;
        }
        args.settings.limits = limits;
    }
    if (!parser.maxGap.empty()) {
        const std::optional<double> gap = vez::parseDuration(parser.maxGap);
        if (!gap) {
            error = "--max-gap takes a duration such as 90min, 2h or 1d";
            return false;
        }
        args.settings.maxGapSeconds = *gap;
    }
    // Called even without --class, with an empty text; setStorageClass's own message is appended
    // after our list of the accepted forms.
    try {
        vez::setStorageClass(args.settings, parser.storageClass);
    } catch (const std::invalid_argument &e) {
        error = std::string("--class takes crt, cct, cct-spikes or a class of your own such as "
                            "range=2:8,allowed=0:15,window=24h,vez=8: ") + e.what();
        return false;
    }
    // Said before any file is read, in the same words whatever the run.
    if (!args.settings.zone.empty()) {
        // The zone is built only to see whether the system knows it, and is then discarded, so a
        // bad --tz stops the run before any file is opened.
        try {
            vez::LocalZone zone(args.settings.zone);
        } catch (const vez::VezError &) {
            error = "--tz " + args.settings.zone + " is no time zone this system knows: give a zone name such as Europe/Berlin or UTC";
            return false;
        }
    }
    // No --time-rule means Steps; timeRuleOf gives nothing for any other unknown name, which is
    // refused below.
    const std::optional<vez::TimeRule> rule = parser.timeRule.empty() ? vez::TimeRule::Steps : vez::timeRuleOf(parser.timeRule);
    if (!rule) {
        error = "--time-rule takes steps or trapezoid";
        return false;
    }
    args.settings.timeRule = *rule;
    // These three settings are always written here, so their values follow the flags alone,
    // whatever the settings held before.
    args.settings.unit = parser.kcal ? vez::EnergyUnit::Kcal : vez::EnergyUnit::KJ;
    args.settings.badTimes = parser.skipBadTimes ? vez::BadTimeRule::Skip : vez::BadTimeRule::Refuse;
    return true;
}

} // namespace

// Suggests the known name closest to an unknown option, or returns nothing. Ties go to the first
// name in `names`, since only a strictly smaller distance replaces the best.
std::string closestOption(const std::string &typed, const std::vector<std::string> &names)
{
    // "-colum", "--colum" and "--colum=x" all mean the word "colum".
    std::string word = typed.substr(0, typed.find('='));
    word.erase(0, word.find_first_not_of('-'));
    // Words under three letters, such as "-x" or "--ab", get no suggestion.
    if (word.size() < 3)
        return {};
    std::string best;
    // For "colum" (5 letters), max(2, 5 / 4) + 1 = 3, so distances up to 2 count: "--column" at
    // distance 1 wins. A 12-letter word allows up to 3.
    size_t bestDistance = std::max<size_t>(2, word.size() / 4) + 1;  // farther is no likely typo
    std::vector<std::string> extending;                            // the names `word` starts
    for (const std::string &name : names) {
        // Every name from longNames starts with "--", so find_first_not_of never returns npos
        // here.
        const std::string bare = name.substr(name.find_first_not_of('-'));
        if (bare.rfind(word, 0) == 0)
            extending.push_back(name);
        const size_t d = editDistance(word, bare);
        if (d < bestDistance) {
            bestDistance = d;
            best = name;
        }
    }
    // A prefix is used only when no name is close and exactly one name extends the word. For
    // "--verif", "verify-log" is 5 edits away, over the limit of 2, yet it is the only name
    // starting with "verif", so "--verify-log" is suggested.
    if (best.empty() && extending.size() == 1)
        return extending.front();
    return best;
}

// Parser must bind to a CliArgs, so an unused one is made just to render the help text.
std::string cliUsage()
{
    CliArgs unused;
    std::string text = Parser(unused).app.help();
    // One empty line between the groups, not CLI11's two.
    for (size_t at; (at = text.find("\n\n\n")) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

// An option that takes a value given an empty one ("--energy=", "--energy ''") would take the
// next word or nothing as its value: refused by name.
bool refuseEmptyValues(int argc, char **argv, const CLI::App &app, std::string &error)
{
    // The raw words are scanned for "--name=" with nothing after the equals sign. Words after "--"
    // are files, so the scan stops there. For example, "--energy=" gives "--energy needs a value".
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--")
            break;
        const size_t equals = word.find('=');
        if (!word.starts_with("--") || equals == std::string_view::npos || equals + 1 != word.size())
            continue;
        error = std::string(word.substr(0, equals)) + " needs a value";
        return false;
    }
    // This catches an empty value given as a separate word ("--energy ''"). Only given options
    // that take a value with a minimum above zero are checked, so a bare --verify-log passes.
    for (const CLI::Option *o : app.get_options())
        if (o->get_type_size() > 0 && o->count() > 0)
            for (const std::string &value : o->results())
                if (value.empty() && o->get_expected_min() > 0) {
                    error = o->get_name() + " needs a value";
                    return false;
                }
    return true;
}

// The order matters: parse, empty values, leftover words, value checks, then combinations. On
// false, `error` holds the reason, and `args` may already be partly filled.
bool parseCliArgs(int argc, char **argv, CliArgs &args, std::string &error)
{
    Parser parser(args);
    try {
        parser.app.parse(argc, argv);
        if (!refuseEmptyValues(argc, argv, parser.app, error))
            return false;
    } catch (const CLI::ArgumentMismatch &e) {
        error = optionOf(e) + " needs a value";
        return false;
    } catch (const CLI::ConversionError &e) {
        error = optionOf(e) + " takes no value";
        return false;
    } catch (const CLI::ParseError &e) {
        error = std::string("cannot read the command line: ") + e.what();
        return false;
    }
    // The first "--" ends the options; after it, even words starting with "-" are files. A lone
    // "-" is always a file (standard input) because it has only one character.
    bool optionsEnded = false;
    for (const std::string &extra : parser.app.remaining()) {
        if (extra == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && extra.size() > 1 && extra[0] == '-') {
            error = "unknown option " + extra;
            const std::string suggestion = closestOption(extra, parser.longNames());
            if (!suggestion.empty())
                error += "; did you mean " + suggestion + "?";
            return false;
        }
        args.files.push_back(extra);
    }
    // count() tells "--verify-log" with no FILE apart from no --verify-log at all.
    args.verifyLog = parser.verifyLog->count() > 0;
    if (!checkValues(args, parser, error))
        return false;
    // The first file is kept apart in args.file, which the mode checks below test.
    if (!args.files.empty())
        args.file = args.files.front();
    // This runs before the early return, so a stray --expect is refused even alongside --help or
    // --version.
    if (!args.expect.empty() && !args.verifyLog) {
        error = "--expect goes with --verify-log";
        return false;
    }
    // These runs need no FILE and skip every check below; for example, "--help --quiet --verbose"
    // is accepted.
    if (args.help || args.version || args.verifyLog || (!args.validationReport.empty() && args.file.empty()))
        return true;
    // With --files-from, the names may all come from the list, so no FILE is needed.
    if (args.file.empty() && args.filesFrom.empty()) {
        error = "no FILE given";
        return false;
    }
    if (args.nulNames && args.filesFrom.empty()) {
        error = "--null goes with --files-from";
        return false;
    }
    // Both would read standard input, and one of them would find it already consumed.
    if (args.filesFrom == kStandardInput
        && std::find(args.files.begin(), args.files.end(), std::string(kStandardInput)) != args.files.end()) {
        error = "--files-from - reads the names from standard input: FILE - cannot be read from it too";
        return false;
    }
    // Only explicit record formats count; no --format and "tsv" both mean the result table.
    const bool records = oneOf(args.format, {"csv", "json", "jsonl"});
    // This applies whatever the format: several FILEs without --summary are refused even with
    // jsonl.
    if (args.files.size() > 1 && !args.summary) {
        error = "several FILEs given: use --summary for one table over all of them";
        return false;
    }
    if (!args.filesFrom.empty() && !args.summary && !records) {
        error = "--files-from lists files for --summary or --format csv, json or jsonl";
        return false;
    }
    // Only an explicit "tsv" is refused; --summary without --format passes.
    if (args.summary && args.format == "tsv") {
        error = "--summary writes csv or json";
        return false;
    }
    // Likewise, --stats without --format passes; explicit tsv or jsonl, or a --files-from list, is
    // refused.
    if (args.stats && (args.format == "tsv" || args.format == "jsonl" || !args.filesFrom.empty())) {
        error = "--stats writes csv or json of one FILE";
        return false;
    }
    if (args.stats && args.summary) {
        error = "--stats and --summary exclude each other";
        return false;
    }
    // The analysis has no report of record: taking --report and writing none would pass for done.
    if (args.stats && !args.report.empty()) {
        error = "--stats and --report exclude each other";
        return false;
    }
    if (args.settings.rowAverage && args.settings.rowLowHigh) {
        error = "--row-average and --row-low-high exclude each other";
        return false;
    }
    if (args.quiet && args.verbose) {
        error = "--quiet and --verbose exclude each other";
        return false;
    }
    return true;
}
