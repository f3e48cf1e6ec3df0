#include "cli/summary.h"

#include "engine/showntext.h"

#include "cli/cliinput.h"
#include "cli/clilog.h"
#include "cli/clirequest.h"
#include "cli/outputguard.h"
#include "cli/cliwords.h"
#include "cli/reportmodule.h"
#include "cli/inputlist.h"
#include "cli/recordsink.h"
#include "cli/resultrecord.h"
#include "cli/resultwarning.h"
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
#include "fileio/filenames.h"
#include "fileio/platformfile.h"
#include "source/refusedfile.h"
#include "source/sourcefiles.h"
#include "source/systemlocale.h"
#include "fileio/wholefile.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iterator>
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
    const vez::ActivationEnergy ae = vez::readActivationEnergy(a.settings.energy, a.settings.kcal());
    line.energy = vez::energyText(f.energyIndex, a.settings.sweep ? ae.kJ / 4 : ae.kJ, a.settings.kcal(), kTableNumbers);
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
        if (a.verbose)
            fs.notes.push_back(format.line());
        if (!format.leftOut.empty())
            fs.warnings.push_back(format.leftOutText());
    };
    vez::RoadOutcome out;
    try {
        out = vez::run(computationOf(a, csv), source, options);
    } catch (const vez::RefusedFile &refused) {
        throw FileStop{refused.message().text(" ")};
    } catch (const vez::ReadRefusal &e) {
        throw FileStop{e.where()};
    } catch (const std::invalid_argument &) {
        throw FileStop{"no column \"" + a.settings.column + "\""};
    } catch (const RequestStop &s) {
        throw stopOf(s.message);
    }
    for (const vez::Message &m : out.notes)
        fs.notes.push_back(inCliWords(m).text("\n"));
    if (const std::optional<OutcomeStop> stop = outcomeStop(out))
        throw stop->kind == OutcomeStop::Kind::Refusal ? FileStop{stop->where}
                                                       : stopOf(stop->message, stop->kind == OutcomeStop::Kind::Error);
    if (!out.skippedRows.empty())
        fs.warnings.push_back(out.skippedRows);
    if (a.strict && !fs.warnings.empty())
        throw FileStop{strictStop(fs.warnings.front())};
    std::optional<vez::LocalZone> zone;
    for (const vez::SeriesFigures &f : out.figures) {
        fs.lines.push_back(lineOf(path, f, a));
        if (f.index < out.times.size() && out.times[f.index]) {
            if (!zone)
                zone.emplace(a.settings.zone);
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

namespace {

// The files computed ahead of the one written next, at most: the table follows the input's order
// and its memory stays the same however many files there are.
constexpr size_t kAhead = 64;

// The files of a run computed by a pool of threads and handed over in input order: the one
// written next and those after it that are done, at once (their log lines are written together).
class OrderedFiles {
public:
    OrderedFiles(const CliArgs &a, const std::vector<std::string> &files) : m_args(a), m_files(files), m_slots(kAhead) {}

    void start()
    {
        const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
        const int workers = int(std::min<size_t>(size_t(cores), std::max<size_t>(m_files.size(), 1)));
        // A file alone keeps the cores for its own columns.
        m_inner = workers > 1 ? 1 : cores;
        m_showProgress = standardErrorIsTerminal() && !m_args.quiet;
        for (int w = 0; w < workers; ++w)
            m_pool.emplace_back([this] { work(); });
    }

    // The next files in order (at least one, none at the end).
    std::vector<FileSummary> next()
    {
        std::vector<FileSummary> out;
        std::unique_lock<std::mutex> g(m_lock);
        m_changed.wait(g, [&] { return m_written == m_files.size() || m_slots[m_written % kAhead].has_value(); });
        while (m_written < m_files.size() && m_slots[m_written % kAhead]) {
            out.push_back(std::move(*m_slots[m_written % kAhead]));
            m_slots[m_written++ % kAhead].reset();
        }
        m_changed.notify_all();
        return out;
    }

    // No further file is begun (the table can no longer be written); the pool ends.
    void stop()
    {
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_stopped = true;
        }
        m_changed.notify_all();
        finish();
    }

    void finish()
    {
        for (std::thread &t : m_pool)
            t.join();
        m_pool.clear();
    }

    ~OrderedFiles() { stop(); }

private:
    void work()
    {
        const vez::NumberLocale locale = SystemLocale::numbers();
        // The files of one thread share what their cell texts read as.
        vez::ReadingMemo memo;
        for (;;) {
            size_t i;
            {
                std::unique_lock<std::mutex> g(m_lock);
                m_changed.wait(g, [&] { return m_stopped || m_next >= m_files.size() || m_next < m_written + kAhead; });
                if (m_stopped || m_next >= m_files.size())
                    return;
                i = m_next++;
            }
            FileSummary fs = summariseFile(m_args, m_files[i], locale, m_inner, &memo);
            fs.input = inputFactsOf(m_files[i]);
            // The record holds the fingerprint now: the run keeps none per file.
            if (!isStandardInput(m_files[i]))
                WholeFile::forgetRead(QString::fromLocal8Bit(m_files[i].c_str()));
            std::lock_guard<std::mutex> g(m_lock);
            if (m_showProgress)
                std::fprintf(stderr, "vezcalc: %zu/%zu %s%s\n", ++m_done, m_files.size(), vez::shownText(m_files[i]).c_str(),
                             fs.stopped ? " (stopped)" : "");
            m_slots[i % kAhead] = std::move(fs);
            m_changed.notify_all();
        }
    }

    const CliArgs &m_args;
    const std::vector<std::string> &m_files;
    std::vector<std::optional<FileSummary>> m_slots;  // file i at i % kAhead while it waits
    std::mutex m_lock;
    std::condition_variable m_changed;
    size_t m_next = 0, m_written = 0, m_done = 0;
    bool m_stopped = false, m_showProgress = false;
    int m_inner = 1;
    std::vector<std::thread> m_pool;
};

// What standard error says of a file, in input order: how it was read, its warnings (even
// with --quiet) and, for the records of one file, its stop.
void sayOfFile(const CliArgs &a, const std::string &file, const FileSummary &fs)
{
    const std::string shown = vez::shownText(file);
    if (a.verbose)
        writeStderr("vezcalc: " + shown + ": read as " + (readsAsCsv(a, file) ? "a CSV file" : "a reading list") + "\n");
    if (!a.quiet)
        for (const std::string &note : fs.notes)
            writeStderr(shown + ":\n" + note + "\n");
    for (const std::string &warning : fs.warnings)
        sayResultWarning(a, "vezcalc: " + shown + ": " + warning);
    if (!a.summary && fs.stopped)
        writeStderr("vezcalc: " + shown + ": " + fs.lines.front().stop + "\n");
}

} // namespace

int runSummary(const CliArgs &a)
{
    std::vector<std::string> files;
    std::string error;
    if (!listInputs(a, files, error)) {
        std::fprintf(stderr, "vezcalc: %s\n", error.c_str());
        return 2;
    }
    if (const std::string clash = outputsOverwriteInput(a, files); !clash.empty()) {
        std::fprintf(stderr, "vezcalc: %s\n", clash.c_str());
        return 2;
    }
    // The entry checks of a file selection hold for every file alike.
    if (const std::optional<vez::Message> stop = energyEntryStop(a.settings.energy, "vez70", "")) {
        writeStderr(stop->text("\n") + "\n");
        return 1;
    }
    if (const std::optional<std::string> note = energyReadingNote(a.settings.energy, a.settings.kcal()))
        if (sayResultWarning(a, *note)) {
            writeStderr("vezcalc: " + strictStop("nothing computed") + "\n");
            return 1;
        }
    RecordSink sink(a);
    if (const int status = sink.open())
        return status;
    QElapsedTimer clock;
    clock.start();
    keepFreedMemory();
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    // The report needs every file at its end; the table needs none once written.
    std::vector<FileSummary> kept;
    std::vector<ComputationLog::Appended> logged;
    bool anyStopped = false, anyRecord = false;
    size_t written = 0;
    OrderedFiles computed(a, files);
    computed.start();
    if (const int status = sink.write(recordsStart(a, today)))
        return status;
    for (std::vector<FileSummary> batch; !(batch = computed.next()).empty();) {
        std::vector<InputFacts> inputs;
        std::vector<QJsonObject> outcomes;
        for (const FileSummary &fs : batch) {
            inputs.push_back(fs.input);
            outcomes.push_back(summaryResults(fs));
        }
        // Logged before written: each record names its log line.
        const std::vector<ComputationLog::Appended> appended = logComputations(a, inputs, outcomes);
        std::string text;
        for (size_t i = 0; i < batch.size(); ++i) {
            FileSummary &fs = batch[i];
            sayOfFile(a, files[written++], fs);
            for (ResultRecord &record : fs.lines) {
                record.sha256 = fs.input.sha256.toStdString();
                record.size = fs.input.size;
                record.logSeq = i < appended.size() && appended[i].ok ? appended[i].sequence : 0;
                text += recordText(record, a, today, !anyRecord);
                anyRecord = true;
            }
            anyStopped = anyStopped || fs.stopped;
        }
        if (const int status = sink.write(text))
            return status;
        if (!a.report.empty()) {
            std::move(batch.begin(), batch.end(), std::back_inserter(kept));
            logged.insert(logged.end(), appended.begin(), appended.end());
        }
    }
    computed.finish();
    if (a.verbose)
        writeStderr("vezcalc: " + std::to_string(files.size()) + " file(s) computed in " + std::to_string(clock.elapsed())
                    + " ms\n");
    if (const int status = sink.finish(recordsEnd(a, anyRecord)))
        return status;
    if (!a.report.empty())
        if (const int status = ReportModule::entries().summaryReport(a, kept, logged))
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
