/*
 * Checks the run's output paths before anything is written. armOutputs protects the log and its
 * lock, then checks each output against the protected paths and the earlier outputs before
 * allowing it as a stream. outputsOverwriteInput protects the inputs and compares each output with
 * them. Both register their paths through WholeFile's protection calls.
 */
#include "cli/outputguard.h"

#include "cli/cliinput.h"
#include "cli/clilog.h"
#include "fileio/platformfile.h"
#include "fileio/wholefile.h"

#include <QString>

namespace {

// Paths are converted with the local 8-bit encoding.
QString q(const std::string &s) { return QString::fromLocal8Bit(s.c_str()); }

struct Output {
    const char *option;
    std::string path;
};

std::vector<Output> outputsOf(const CliArgs &a)
{
    std::vector<Output> out;
    // The order is fixed (--output, --report, --validation-report), and empty options are skipped.
    for (const Output &o : {Output{"--output", a.output}, Output{"--report", a.report},
                            Output{"--validation-report", a.validationReport}})
        if (!o.path.empty())
            out.push_back(o);
    return out;
}

} // namespace

std::string armOutputs(const CliArgs &a)
{
    const QString log = logPath(a);
    WholeFile::protectFromWrites(log, QStringLiteral("the computation log"));
    WholeFile::protectFromWrites(log + QStringLiteral(".lock"), QStringLiteral("the computation log's lock"));
    const std::vector<Output> outputs = outputsOf(a);
    for (size_t i = 0; i < outputs.size(); ++i) {
        const QString path = q(outputs[i].path);
        const std::string name = std::string(outputs[i].option) + " " + outputs[i].path;
        if (const QString what = WholeFile::protectedAs(path); !what.isEmpty())
            return name + " is " + what.toStdString() + "; it would be overwritten";
        // Each output is compared only with earlier ones, so --report X -o X gives "--report X is
        // also --output".
        for (size_t j = 0; j < i; ++j)
            if (WholeFile::sameTarget(path, q(outputs[j].path)))
                return name + " is also " + outputs[j].option + "; one would overwrite the other";
        // An output is allowed only after its checks pass; the first clash returns before any
        // later output is allowed.
        WholeFile::allowStream(path);
    }
    return {};
}

std::string outputsOverwriteInput(const CliArgs &a, const std::vector<std::string> &inputs)
{
    // Standard input has no path, so it is neither protected nor compared.
    for (const std::string &input : inputs)
        if (!isStandardInput(input))
            WholeFile::protectFromWrites(q(input), QStringLiteral("an input of this run"));
    for (const Output &o : outputsOf(a))
        for (const std::string &input : inputs)
            if (!isStandardInput(input) && PlatformFile::sameFile(q(o.path), q(input)))
                return std::string(o.option) + " " + o.path + " is the input file " + input + "; it would be overwritten";
    return {};
}
