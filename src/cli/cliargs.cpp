#include "cli/cliargs.h"

#include "engine/series.h"

#include <cstring>

const char *cliUsage()
{
    return "Usage: vezcalc [options] FILE\n"
           "       vezcalc --summary [options] FILE|FOLDER...\n"
           "Computes the Mean Kinetic Temperature (VEZ) of a logger file as KALORIX II does and\n"
           "writes the result table (tab-separated, CR LF) to standard output.\n"
           "With --summary, computes every FILE and every *.csv and *.VEZ file of every FOLDER\n"
           "and writes one comma-separated table: file,series,readings,vez_c,vez_f,min_c,max_c,\n"
           "mean_c,stop (one line per file and series).\n"
           "\n"
           "  --summary           several files and folders into one table (see above)\n"
           "  --column TEXT       a column identifier, or \"All columns\" (default)\n"
           "  --data-set TEXT     \"All rows\" (default), \"Every 2nd row\" ... \"Every 10th row\"\n"
           "  --all-data-sets     all ten data sets\n"
           "  --exclude N         leading label columns: 0, 1 or 2 (default: detected)\n"
           "  --row-average       use row averages\n"
           "  --row-low-high      use row low/high values\n"
           "  --unequal-time      unequal time intervals (column 1 weights, column 2 readings)\n"
           "  --fahrenheit        the data is in degrees F\n"
           "  --energy TEXT       activation energy (default 83.144)\n"
           "  --kcal              the energy is in kcal/mole (default kJ/mole)\n"
           "  --sweep             energies from 1/4 to 2 times the energy in 1/4 steps\n"
           "  --output PATH       write the table to PATH instead of standard output\n"
           "  --validation-report PATH\n"
           "                      compute the reference cases and write the validation report\n"
           "                      (PDF) to PATH; no FILE (exit 1 when a case fails)\n"
           "  --report PATH       also write the report of record of the run (PDF) to PATH\n"
           "  --verify-log [FILE] check the chain of the computation log (default: the program\n"
           "                      folder's); no FILE to compute (exit 1 on a break)\n"
           "  --home DIR          the program folder, which holds the computation log\n"
           "  --help, --version\n"
           "\n"
           "Every computation appends a line to the computation log VEZ_Log.jsonl of the program\n"
           "folder (--home or VEZ_HOME; else the per-user application data folder); a log that\n"
           "cannot be written is a warning on standard error.\n"
           "A FILE whose name does not contain \".csv\" is read as a classical reading list.\n"
           "Exit status: 0 success, 1 the computation stopped (message on standard error; with\n"
           "--summary: any file stopped), 2 a usage error or an unreadable file.\n";
}

bool parseCliArgs(int argc, char **argv, CliArgs &args, std::string &error)
{
    auto value = [&](int &i, std::string &out) {
        if (i + 1 >= argc) {
            error = std::string(argv[i]) + " needs a value";
            return false;
        }
        out = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::string v;
        if (a == "--help" || a == "-h") args.help = true;
        else if (a == "--version") args.version = true;
        else if (a == "--column") { if (!value(i, args.column)) return false; }
        else if (a == "--data-set") {
            if (!value(i, args.dataSet)) return false;
            bool known = false;
            for (const char *name : vez::kDataSetNames)
                known = known || args.dataSet == name;
            if (!known) {
                error = "unknown data set \"" + args.dataSet + "\"";
                return false;
            }
        }
        else if (a == "--all-data-sets") args.allDataSets = true;
        else if (a == "--exclude") {
            if (!value(i, v)) return false;
            if (v != "0" && v != "1" && v != "2") {
                error = "--exclude takes 0, 1 or 2";
                return false;
            }
            args.exclude = v[0] - '0';
        }
        else if (a == "--row-average") args.rowAverage = true;
        else if (a == "--row-low-high") args.rowLowHigh = true;
        else if (a == "--unequal-time") args.unequalTime = true;
        else if (a == "--fahrenheit") args.fahrenheit = true;
        else if (a == "--energy") { if (!value(i, args.energy)) return false; }
        else if (a == "--kcal") args.kcal = true;
        else if (a == "--sweep") args.sweep = true;
        else if (a == "--output") { if (!value(i, args.output)) return false; }
        else if (a == "--validation-report") { if (!value(i, args.validationReport)) return false; }
        else if (a == "--summary") args.summary = true;
        else if (a == "--home") { if (!value(i, args.home)) return false; }
        else if (a == "--report") { if (!value(i, args.report)) return false; }
        else if (a == "--verify-log") {
            args.verifyLog = true;
            // Its FILE is optional: the next argument, unless that is an option.
            if (i + 1 < argc && argv[i + 1][0] != '-')
                args.verifyLogFile = argv[++i];
        }
        else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return false;
        }
        else args.files.push_back(a);
    }
    if (!args.files.empty())
        args.file = args.files.front();
    if (args.help || args.version || args.verifyLog || (!args.validationReport.empty() && args.file.empty()))
        return true;
    if (args.file.empty()) {
        error = "no FILE given";
        return false;
    }
    if (args.files.size() > 1 && !args.summary) {
        error = "several FILEs given: use --summary for one table over all of them";
        return false;
    }
    if (args.rowAverage && args.rowLowHigh) {
        error = "--row-average and --row-low-high exclude each other";
        return false;
    }
    return true;
}
