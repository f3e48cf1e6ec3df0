#include "cli/summary.h"

#include "engine/showntext.h"

#include "cli/cliinput.h"
#include "cli/clilog.h"
#include "cli/clirequest.h"
#include "cli/outputguard.h"
#include "cli/cliwords.h"
#include "cli/recordreportrun.h"
#include "cli/resultrecord.h"
#include "cli/terminal.h"
#include "cli/timestats.h"
#include "road/road.h"
#include "engine/classicalfile.h"
#include "engine/columnreadings.h"
#include "engine/computerun.h"
#include "engine/formula.h"
#include "engine/messages.h"
#include "engine/rowtimes.h"
#include "engine/timeanalysis.h"
#include "engine/series.h"
#include "engine/seriesfigures.h"
#include "engine/vezerror.h"
#include "results/summarytable.h"
#include "source/filenames.h"
#include "source/platformfile.h"
#include "source/refusedfile.h"
#include "source/sourcefiles.h"
#include "source/systemlocale.h"
#include "source/wholefile.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

// The table's numbers are for other programs: "." as the decimal point whatever the locale.
const vez::NumberLocale kTableNumbers;

// A file that stops: the reason ends its computation, and the summary goes on with the next.
struct FileStop {
    std::string text;
};

// The stop column holds the whole message (recordStopText).
FileStop stopOf(const vez::Message &m, bool = false)
{
    return FileStop{recordStopText(m)};
}

// A line of the table: the figures of one result of `file`, with the energy as the result
// table labels it.
ResultRecord lineOf(const std::string &file, const vez::SeriesFigures &f, const CliArgs &a)
{
    ResultRecord line;
    line.file = file;
    line.series = f.series;
    line.seriesName = f.seriesName;
    line.dataSet = f.dataSet >= 0 ? vez::kDataSetNames[size_t(f.dataSet)] : "";
    // The energy as the result table labels it ("20.786 kJ/mole"), with "." decimals.
    const vez::ActivationEnergy ae = vez::readActivationEnergy(a.energy, a.kcal);
    line.energy = vez::energyText(f.energyIndex, a.sweep ? ae.kJ / 4 : ae.kJ, a.kcal, kTableNumbers);
    line.unit = ae.unitWord;
    line.energy.resize(line.energy.size() - std::min(line.energy.size(), ae.unitWord.size() + 1));
    line.readings = f.stats.n;
    const vez::FigureTexts t = vez::figureTexts(f);
    line.vezC = t.vezC;
    line.vezF = t.vezF;
    line.minC = t.minC;
    line.maxC = t.maxC;
    line.meanC = t.meanC;
    return line;
}

// The file's lines through the one road: a line per series, with its time columns where the
// file has stamps.
void fileLines(FileSummary &fs, const CliArgs &a, const std::string &path, const vez::NumberLocale &locale, int threads,
               vez::ReadingMemo *memo, bool csv)
{
    vez::FileSource source(
        path,
        [&](vez::DataGrid &grid, vez::CsvFormat &format) {
            if (!loadCsvInput(a, grid, path, format))
                throw FileStop{"the file cannot be read"};
        },
        [&] {
            try {
                return readingListLines(path);
            } catch (const vez::FileRefused &) {
                throw;
            } catch (const vez::VezError &e) {
                throw stopOf(errorStopMessage(e, "vez16", "p03", path));
            }
        });
    vez::RoadOptions options = roadOptions(locale);
    options.threads = threads;
    options.readingMemo = memo;
    options.figures = true;
    options.timeFigures = true;
    options.loaded = [&](const vez::CsvFormat &format) {
        fs.format = format.line();
        if (a.verbose) {
            std::string note = format.line();
            if (!format.leftOut.empty())
                note.append(1, '\n').append(format.leftOutText());
            fs.notes.push_back(note);
        }
    };
    vez::RoadOutcome out;
    try {
        out = vez::run(computationOf(a, csv), source, options);
    } catch (const vez::RefusedFile &refused) {
        throw FileStop{refused.message().text(" ")};
    } catch (const vez::ReadRefusal &e) {
        throw FileStop{e.where()};
    } catch (const std::invalid_argument &) {
        throw FileStop{"no column \"" + a.column + "\""};
    } catch (const RequestStop &s) {
        throw stopOf(s.message);
    }
    for (const vez::Message &m : out.notes)
        fs.notes.push_back(inCliWords(m).text("\n"));
    if (const std::optional<OutcomeStop> stop = outcomeStop(out))
        throw stop->kind == OutcomeStop::Kind::Refusal ? FileStop{stop->where} : stopOf(stop->message);
    std::optional<vez::LocalZone> zone;
    for (const vez::SeriesFigures &f : out.figures) {
        fs.lines.push_back(lineOf(path, f, a));
        if (f.index < out.times.size() && out.times[f.index]) {
            if (!zone)
                zone.emplace(a.tz);
            fs.lines.back().time = timeFields(*out.times[f.index], *zone);
        }
    }
    // A file without a single data column computes nothing and stops nowhere; it must not
    // vanish from the table.
    if (fs.lines.empty())
        throw stopOf(vez::messages::noData());
}

void stopFile(FileSummary &fs, const std::string &path, const std::string &text)
{
    ResultRecord line;
    line.file = path;
    line.stop = text.empty() ? std::string("stopped") : text;
    fs.lines = {line};
    fs.stopped = true;
}

void writeStderr(const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// The files of the arguments in order: a file as given, a folder as its *.csv (not the result
// file), *.xlsx and *.VEZ files, sorted as the window's list. False (and `error`) for an argument that
// is neither a file nor a folder.
bool summaryInputs(const std::vector<std::string> &arguments, std::vector<std::string> &files, std::string &error)
{
    for (const std::string &argument : arguments) {
        const QString path = FileNames::fromBytes(argument);
        const PlatformFile::Kind kind = PlatformFile::kindOf(path);
        if (kind == PlatformFile::Kind::Folder) {
            const QString folder = QDir::toNativeSeparators(QDir(path).absolutePath()) + QDir::separator();
            QStringList names = vez::SourceFiles::list(folder, QStringLiteral("*.csv"), true)
                                + vez::SourceFiles::list(folder, QStringLiteral("*.VEZ"));
            std::sort(names.begin(), names.end(), vez::SourceFiles::lessThan);
            const QString prefix = path.endsWith(QLatin1Char('/')) || path.endsWith(QDir::separator())
                                       ? path
                                       : path + QDir::separator();
            for (const QString &name : names)
                files.push_back(FileNames::toBytes(prefix + name).toStdString());
        } else if (kind != PlatformFile::Kind::Missing || isStandardInput(argument)) {
            files.push_back(argument);
        } else {
            error = "cannot read " + vez::shownText(argument) + ": no such file or folder";
            return false;
        }
    }
    return true;
}

} // namespace

FileSummary summariseFile(const CliArgs &options, const std::string &path, const vez::NumberLocale &locale, int threads,
                          vez::ReadingMemo *memo)
{
    FileSummary fs;
    const bool csv = readsAsCsv(options, path);
    try {
        fileLines(fs, options, path, locale, threads, memo, csv);
    } catch (const FileStop &s) {
        stopFile(fs, path, s.text);
    } catch (const vez::FileRefused &e) {
        stopFile(fs, path, e.reason());
    } catch (const vez::VezError &e) {
        stopFile(fs, path, stopOf(errorStopMessage(e, csv ? "vez70" : "vez16", "p03", ""), true).text);
    } catch (const std::bad_alloc &) {
        stopFile(fs, path, "out of memory");
    } catch (const std::exception &e) {
        stopFile(fs, path, e.what());
    }
    for (ResultRecord &line : fs.lines)
        line.format = fs.format;
    return fs;
}

QJsonObject summaryResults(const FileSummary &fs)
{
    if (fs.stopped)
        return stopResults(fs.lines.empty() ? std::string("stopped") : fs.lines.front().stop);
    QJsonArray lines;
    for (const ResultRecord &l : fs.lines)
        lines.append(QJsonArray{QString::fromStdString(l.series), double(l.readings), QString::fromStdString(l.vezC),
                                QString::fromStdString(l.vezF), QString::fromStdString(l.minC),
                                QString::fromStdString(l.maxC), QString::fromStdString(l.meanC)});
    return QJsonObject{{QStringLiteral("results"),
                        QJsonObject{{QStringLiteral("header"), QJsonArray{"series", "readings", "vez_c", "vez_f", "min_c",
                                                                          "max_c", "mean_c"}},
                                    {QStringLiteral("rows"), lines}}}};
}

std::string summaryRow(const ResultRecord &l)
{
    return SummaryTable::row({l.file, l.series, l.readings, l.vezC, l.vezF, l.minC, l.maxC, l.meanC, l.stop, l.format,
                              l.time});
}

int runSummary(const CliArgs &a)
{
    std::vector<std::string> files;
    std::string error;
    if (!summaryInputs(a.files, files, error)) {
        std::fprintf(stderr, "vezcalc: %s\n", error.c_str());
        return 2;
    }
    if (const std::string clash = outputsOverwriteInput(a, files); !clash.empty()) {
        std::fprintf(stderr, "vezcalc: %s\n", clash.c_str());
        return 2;
    }
    // The entry checks of a file selection hold for every file alike.
    if (const std::optional<vez::Message> stop = energyEntryStop(a.energy, "vez70", "")) {
        writeStderr(stop->text("\n") + "\n");
        return 1;
    }
    if (const std::optional<std::string> note = energyReadingNote(a.energy, a.kcal); note && !a.quiet)
        writeStderr(*note + "\n");
    QElapsedTimer clock;
    clock.start();
    const vez::NumberLocale locale = SystemLocale::numbers();
    keepFreedMemory();

    // Files go to the cores one at a time; a file alone keeps the cores for its own columns.
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int workers = int(std::min<size_t>(size_t(cores), std::max<size_t>(files.size(), 1)));
    const int inner = workers > 1 ? 1 : cores;
    std::vector<FileSummary> results(files.size());
    std::atomic<size_t> next{0};
    std::mutex progressLock;
    size_t done = 0;
    const bool showProgress = standardErrorIsTerminal() && !a.quiet;
    auto work = [&] {
        // The files of one thread share what their cell texts read as.
        vez::ReadingMemo memo;
        for (size_t i = next++; i < files.size(); i = next++) {
            results[i] = summariseFile(a, files[i], locale, inner, &memo);
            results[i].input = inputFactsOf(files[i]);
            if (showProgress) {
                std::lock_guard<std::mutex> g(progressLock);
                ++done;
                std::fprintf(stderr, "vezcalc: %zu/%zu %s%s\n", done, files.size(), vez::shownText(files[i]).c_str(),
                             results[i].stopped ? " (stopped)" : "");
            }
        }
    };
    std::vector<std::thread> pool;
    for (int w = 1; w < workers; ++w)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();

    std::vector<ResultRecord> records;
    bool anyStopped = false;
    std::vector<InputFacts> inputs;
    std::vector<QJsonObject> outcomes;
    for (const FileSummary &fs : results) {
        inputs.push_back(fs.input);
        outcomes.push_back(summaryResults(fs));
    }
    const std::vector<ComputationLog::Appended> logged = logComputations(a, inputs, outcomes);
    for (size_t i = 0; i < files.size(); ++i) {
        if (a.verbose)
            writeStderr("vezcalc: " + vez::shownText(files[i]) + ": read as " + (readsAsCsv(a, files[i]) ? "a CSV file" : "a reading list")
                        + "\n");
        if (!a.quiet)
            for (const std::string &note : results[i].notes)
                writeStderr(vez::shownText(files[i]) + ":\n" + note + "\n");
        // One file's records: its stop is the run's, and goes where a stop's message goes.
        if (!a.summary && results[i].stopped)
            writeStderr("vezcalc: " + vez::shownText(files[i]) + ": " + results[i].lines.front().stop + "\n");
        records.insert(records.end(), results[i].lines.begin(), results[i].lines.end());
        anyStopped = anyStopped || results[i].stopped;
    }
    if (a.verbose)
        writeStderr("vezcalc: " + std::to_string(files.size()) + " file(s) computed in " + std::to_string(clock.elapsed())
                    + " ms\n");
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    std::string table;
    if (a.format == "json")
        table = recordsJson(records, a, today);
    else if (a.format == "csv")
        table = recordsCsv(records, a, today);
    else {
        table = SummaryTable::header();
        for (const ResultRecord &line : records)
            table += summaryRow(line);
    }
    if (const int status = writeOutput(table, a))
        return status;
    if (!a.report.empty())
        if (const int status = writeSummaryReport(a, results, logged))
            return status;
    return anyStopped ? 1 : 0;
}

int writeOutput(const std::string &text, const CliArgs &a)
{
    if (a.output.empty())
        return writeResultToStdout(text);
    try {
        WholeFile::write(QString::fromLocal8Bit(a.output.c_str()), text);
    } catch (const vez::VezError &e) {
        const auto *refused = dynamic_cast<const vez::FileRefused *>(&e);
        std::fprintf(stderr, "vezcalc: cannot write %s: %s\n", a.output.c_str(),
                     refused ? refused->reason().c_str() : vez::errorDescription(e.number()));
        return 2;
    }
    return 0;
}
