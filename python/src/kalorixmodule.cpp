// kalorix._kalorix: the engine for Python. Files are computed by the very function vezcalc
// computes a file with (summariseFile), so the records are vezcalc's records; the package around
// it (kalorix/__init__.py) turns them into Python's values and exceptions. Python's lock is let
// go while a file is read and computed: every call works on its own data, as vezcalc's threads do.
#include "settings.h"
#include "sourcefile.h"

#include "cli/cliinput.h"
#include "cli/clilog.h"
#include "cli/clirequest.h"
#include "cli/resultrecord.h"
#include "cli/summary.h"
#include "cli/timestats.h"
#include "engine/columnreadings.h"
#include "engine/probetimes.h"
#include "engine/vezerror.h"
#include "source/refusedfile.h"
#include "source/systemlocale.h"

#include <QDate>
#include <QJsonDocument>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace py = pybind11;

namespace {

// Content refused ("row 7, column "T1": "5,2,1" is not a number") and a file that cannot be
// read (its reason): the package raises kalorix.Refused and kalorix.Unreadable from these.
struct RefusalText : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct UnreadableText : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What `work` returns; what it raises about the file as the refusal or the unreadable file it is.
template<class Work>
auto inPythonTerms(Work work) -> decltype(work())
{
    try {
        return work();
    } catch (const vez::TimeStatsStop &s) {
        throw RefusalText(s.what());
    } catch (const vez::RefusedFile &refused) {
        throw RefusalText(refused.message().text(" "));
    } catch (const vez::ReadRefusal &e) {
        throw RefusalText(e.where());
    } catch (const vez::FileRefused &e) {
        throw UnreadableText(e.reason());
    } catch (const vez::VezError &e) {
        throw RefusalText(std::string(vez::errorDescription(e.number())) + (e.detail().empty() ? "" : ", " + e.detail()));
    }
}

std::string jsonText(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(); }

QJsonObject jsonObject(const std::string &text) { return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object(); }

// The options of a call, with a computation's written form (when given) deciding what it holds.
CliArgs callArgs(const std::vector<std::string> &options, const std::string &path, const std::optional<std::string> &computation)
{
    CliArgs a = argsOf(options, path);
    if (computation) {
        const vez::ReadComputation read = vez::readWrittenForm(*computation);
        if (!read.ok())
            throw std::invalid_argument("not a computation's written form: " + read.error);
        applyComputation(a, read.computation);
    }
    return a;
}

// One file computed as `vezcalc --format json FILE` computes it.
struct FileRun {
    std::string records;  // the records' JSON document
    std::string input;    // the input's facts as the log names them (path, size, modified, sha256)
    std::string outcome;  // what the log holds of the result: "results" or "stop"
    std::string summary;  // the file's lines of the --summary table
    bool stopped = false;
};

FileRun computeFile(const std::string &path, const std::vector<std::string> &options,
                    const std::optional<std::string> &computation)
{
    CliArgs a = callArgs(options, path, computation);
    a.format = "json";
    py::gil_scoped_release unlocked;
    // The files of one thread share what their cell texts read as, as vezcalc --summary's do.
    thread_local vez::ReadingMemo memo;
    FileSummary fs = summariseFile(a, path, SystemLocale::numbers(), 1, &memo);
    // The records name the bytes computed, as vezcalc's do (the log's sequence is the caller's).
    const InputFacts input = inputFactsOf(path);
    for (ResultRecord &line : fs.lines) {
        line.sha256 = input.sha256.toStdString();
        line.size = input.size;
    }
    FileRun run;
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    run.records = recordsStart(a, today);
    for (const ResultRecord &line : fs.lines)
        run.records += recordText(line, a, today, &line == &fs.lines.front());
    run.records += recordsEnd(a, !fs.lines.empty());
    run.input = jsonText(input.json());
    run.outcome = jsonText(summaryResults(fs));
    run.stopped = fs.stopped;
    for (const ResultRecord &line : fs.lines)
        run.summary += summaryRecord(line);
    return run;
}

std::string statsFile(const std::string &path, const std::vector<std::string> &options,
                      const std::optional<std::string> &computation)
{
    CliArgs a = callArgs(options, path, computation);
    a.format = "json";
    a.stats = true;
    py::gil_scoped_release unlocked;
    return inPythonTerms([&] { return timeStatsTable(a); });
}

// Appends one entry per file to the computation log of `home`, in the order given; the log's
// sequence number of each (0 where the log could not be written: `warning` says why).
py::tuple appendLog(const std::string &home, const std::vector<std::string> &options,
                    const std::optional<std::string> &computation, const std::vector<std::pair<std::string, std::string>> &entries)
{
    CliArgs a = callArgs(options, "-", computation);
    a.home = home;
    std::vector<InputFacts> inputs;
    std::vector<QJsonObject> outcomes;
    for (const auto &[input, outcome] : entries) {
        const QJsonObject o = jsonObject(input);
        InputFacts f;
        f.path = o.value(QStringLiteral("path")).toString();
        f.size = qint64(o.value(QStringLiteral("size")).toDouble(-1));
        f.modified = QDateTime::fromString(o.value(QStringLiteral("modified")).toString(), Qt::ISODate);
        f.sha256 = o.value(QStringLiteral("sha256")).toString();
        inputs.push_back(f);
        outcomes.push_back(jsonObject(outcome));
    }
    std::vector<ComputationLog::Appended> appended;
    {
        py::gil_scoped_release unlocked;
        appended = logComputations(a, inputs, outcomes);
    }
    std::vector<long long> sequences;
    std::string warning;
    for (const ComputationLog::Appended &e : appended) {
        sequences.push_back(e.ok ? e.sequence : 0);
        if (!e.ok && warning.empty())
            warning = e.warning.toStdString();
    }
    return py::make_tuple(sequences, warning);
}

// A vector handed to numpy without a copy: the array owns it from here on.
py::array_t<double> owned(std::vector<double> &&values, size_t offset)
{
    auto *held = new std::vector<double>(std::move(values));
    py::capsule free(held, [](void *p) { delete static_cast<std::vector<double> *>(p); });
    const size_t n = held->size() > offset ? held->size() - offset : 0;
    return py::array_t<double>({n}, {sizeof(double)}, held->data() + (n ? offset : 0), free);
}

py::array timesArray(const SourceFile &s)
{
    std::vector<double> seconds;
    {
        py::gil_scoped_release unlocked;
        seconds = s.times();
    }
    if (seconds.empty())
        return py::none();
    py::array_t<int64_t> out(seconds.size());
    int64_t *to = out.mutable_data();
    for (size_t i = 0; i < seconds.size(); ++i)
        to[i] = std::isnan(seconds[i]) ? INT64_MIN : int64_t(std::llround(seconds[i]));  // INT64_MIN is NaT
    return out.attr("view")("datetime64[s]");
}

std::unique_ptr<SourceFile> readFile(const std::string &path, const std::vector<std::string> &options)
{
    const CliArgs a = argsOf(options, path);
    py::gil_scoped_release unlocked;
    return inPythonTerms([&] { return std::make_unique<SourceFile>(a); });
}

py::array readingsArray(const SourceFile &s, const std::string &name)
{
    std::vector<double> values;
    {
        py::gil_scoped_release unlocked;
        try {
            values = s.readings(name);
        } catch (const vez::ReadRefusal &e) {
            throw RefusalText(e.where());
        }
    }
    return owned(std::move(values), 1);
}

vez::Computation computationFromJson(const std::string &text)
{
    const vez::ReadComputation read = vez::readWrittenForm(text);
    if (!read.ok())
        throw std::invalid_argument("not a computation's written form: " + read.error);
    return read.computation;
}

void bindComputation(py::module_ &m)
{
    py::class_<vez::Computation>(m, "Computation", "Every setting that shapes a result, in its one written form.")
        .def(py::init<>())
        .def("to_json", &vez::writtenForm, "The written form, as the computation log and the records hold it.")
        .def_static("from_json", &computationFromJson, py::arg("text"), "A written form read back.")
        .def_static("dropped", [](const std::string &text) { return vez::readWrittenForm(text).dropped; },
                    "The settings of a written form this version does not keep.")
        .def_property_readonly("csv", &vez::Computation::csv)
        .def_property_readonly("kcal", &vez::Computation::kcal)
        .def_readwrite("column", &vez::Computation::column)
        .def_readwrite("data_set", &vez::Computation::dataSet)
        .def_readwrite("all_data_sets", &vez::Computation::allDataSets)
        .def_readwrite("row_average", &vez::Computation::rowAverage)
        .def_readwrite("row_low_high", &vez::Computation::rowLowHigh)
        .def_readwrite("unequal_time", &vez::Computation::unequalTime)
        .def_readwrite("fahrenheit", &vez::Computation::fahrenheit)
        .def_readwrite("energy", &vez::Computation::energy)
        .def_readwrite("sweep", &vez::Computation::sweep)
        .def_readwrite("zone", &vez::Computation::zone)
        .def_readwrite("rolling_seconds", &vez::Computation::rollingSeconds)
        .def("__eq__", [](const vez::Computation &a, const vez::Computation &b) { return a == b; })
        .def("__repr__", [](const vez::Computation &c) { return "kalorix.Computation.from_json('" + vez::writtenForm(c) + "')"; });
}

} // namespace

PYBIND11_MODULE(_kalorix, m)
{
    m.doc() = "The engine of KALORIX II: vezcalc's computation of a file, for Python";
    m.attr("version") = VEZ_VERSION;
    py::register_exception<RefusalText>(m, "RefusalText", PyExc_ValueError);
    py::register_exception<UnreadableText>(m, "UnreadableText", PyExc_OSError);
    bindComputation(m);

    py::class_<FileRun>(m, "FileRun")
        .def_readonly("records", &FileRun::records)
        .def_readonly("input", &FileRun::input)
        .def_readonly("outcome", &FileRun::outcome)
        .def_readonly("summary", &FileRun::summary)
        .def_readonly("stopped", &FileRun::stopped);
    m.def("summary_header", &SummaryTable::header);
    m.def("summary_stop_line", [](const std::string &path, const std::string &stop) {
        ResultRecord r;
        r.file = path;
        r.stop = stop;
        return summaryRecord(r);
    });
    m.def("compute_file", &computeFile, py::arg("path"), py::arg("options"), py::arg("computation") = py::none());
    m.def("stats_file", &statsFile, py::arg("path"), py::arg("options"), py::arg("computation") = py::none());
    m.def("append_log", &appendLog, py::arg("home"), py::arg("options"), py::arg("computation"), py::arg("entries"));
    m.def("computation_of", [](const std::vector<std::string> &options, const std::string &path) {
        const CliArgs a = argsOf(options, path);
        return computationOf(a, readsAsCsv(a, path));
    }, py::arg("options"), py::arg("path"));

    py::class_<SourceFile>(m, "SourceFile")
        .def_property_readonly("path", &SourceFile::path)
        .def_property_readonly("format", [](const SourceFile &s) {
            py::dict d;
            for (const auto &[key, value] : s.formatFields())
                d[py::str(key)] = value;
            return d;
        })
        .def_property_readonly("probes", &SourceFile::probes)
        .def_property_readonly("left_out", &SourceFile::leftOut)
        .def_property_readonly("times", &timesArray)
        .def("readings", &readingsArray, py::arg("name"));
    m.def("read_file", &readFile, py::arg("path"), py::arg("options"));
}
