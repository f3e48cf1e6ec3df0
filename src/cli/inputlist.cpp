#include "cli/inputlist.h"

#include "cli/cliinput.h"
#include "engine/showntext.h"
#include "fileio/filenames.h"
#include "fileio/platformfile.h"
#include "source/sourcefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

QString q(const std::string &s) { return FileNames::fromBytes(s); }

class Lister {
public:
    Lister(const CliArgs &a, std::vector<std::string> &files) : m_args(a), m_files(files)
    {
        for (const std::string *output : {&a.output, &a.report})
            if (!output->empty())
                m_outputs.push_back(q(*output));
    }

    bool add(const std::string &argument, std::string &error)
    {
        const QString path = q(argument);
        const PlatformFile::Kind kind = PlatformFile::kindOf(path);
        if (kind == PlatformFile::Kind::Folder)
            addFolder(path);
        else if (kind != PlatformFile::Kind::Missing || isStandardInput(argument))
            m_files.push_back(argument);
        else {
            error = "cannot read " + vez::shownText(argument) + ": no such file or folder";
            return false;
        }
        return true;
    }

private:
    // `path` as given, its files, then (with --recursive) its subfolders in the same order.
    void addFolder(const QString &path)
    {
        const QString prefix = path.endsWith(QLatin1Char('/')) || path.endsWith(QDir::separator()) ? path : path + QDir::separator();
        const QString folder = QDir::toNativeSeparators(QDir(path).absolutePath()) + QDir::separator();
        QStringList names = vez::SourceFiles::list(folder, QStringLiteral("*.csv"), true)
                            + vez::SourceFiles::list(folder, QStringLiteral("*.VEZ"));
        std::sort(names.begin(), names.end(), vez::SourceFiles::lessThan);
        for (const QString &name : names)
            if (!isOutput(prefix + name))
                m_files.push_back(FileNames::toBytes(prefix + name).toStdString());
        QStringList subfolders = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(subfolders.begin(), subfolders.end(), vez::SourceFiles::lessThan);
        for (const QString &name : subfolders) {
            const QString sub = prefix + name;
            // A link to a folder may lead back up the tree: followed only when named itself.
            if (m_args.recursive && !QFileInfo(sub).isSymLink())
                addFolder(sub);
            else if (!m_args.quiet)
                std::fprintf(stderr, "vezcalc: %s: subfolder not read (%s)\n", vez::shownText(FileNames::toBytes(sub).toStdString()).c_str(),
                             m_args.recursive ? "a link to a folder" : "use --recursive");
        }
    }

    // An output of this run that an earlier run wrote (it starts as vezcalc's tables do): left
    // out. Any other file in an output's place is an input, and the run refuses to overwrite it.
    bool isOutput(const QString &path) const
    {
        return std::any_of(m_outputs.begin(), m_outputs.end(), [&](const QString &o) { return PlatformFile::sameFile(o, path); })
               && writtenByVezcalc(path);
    }

    static bool writtenByVezcalc(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray start = file.read(64);
        return std::any_of(std::begin(kTableStarts), std::end(kTableStarts), [&](const char *s) { return start.startsWith(s); });
    }
    // The first bytes of the summary table, the csv, json and jsonl records and a report.
    static constexpr const char *kTableStarts[] = {"file,series,readings,", "file,date,options,",
                                                   "{\n  \"schema\": \"vezcalc-records\"", "{\"file\": ", "%PDF-"};

    const CliArgs &m_args;
    std::vector<std::string> &m_files;
    std::vector<QString> m_outputs;
};

// The bytes of the list: standard input for "-"; any other as a stream, so that a pipe
// (--files-from <(find ...)) is read as well as a file.
bool readList(const std::string &name, std::string &text, std::string &error)
{
    std::FILE *f = isStandardInput(name) ? stdin : std::fopen(name.c_str(), "rb");
    if (!f) {
        error = "cannot read the list " + vez::shownText(name) + ": " + std::strerror(errno);
        return false;
    }
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    if (f != stdin)
        std::fclose(f);
    if (failed)
        error = "cannot read the list " + vez::shownText(name);
    return !failed;
}

} // namespace

std::vector<std::string> namesOfList(const std::string &text, bool nul)
{
    std::vector<std::string> names;
    const char end = nul ? '\0' : '\n';
    for (size_t at = 0; at < text.size();) {
        const size_t stop = std::min(text.find(end, at), text.size());
        std::string name = text.substr(at, stop - at);
        if (!nul && !name.empty() && name.back() == '\r')
            name.pop_back();
        if (!name.empty())
            names.push_back(std::move(name));
        at = stop + 1;
    }
    return names;
}

bool listInputs(const CliArgs &a, std::vector<std::string> &files, std::string &error)
{
    Lister lister(a, files);
    for (const std::string &argument : a.files)
        if (!lister.add(argument, error))
            return false;
    if (a.filesFrom.empty())
        return true;
    std::string text;
    if (!readList(a.filesFrom, text, error))
        return false;
    for (const std::string &name : namesOfList(text, a.nulNames))
        if (!lister.add(name, error)) {
            error += " (listed in " + vez::shownText(a.filesFrom) + ")";
            return false;
        }
    return true;
}
