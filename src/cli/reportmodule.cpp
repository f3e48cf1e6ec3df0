#include "cli/reportmodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <dlfcn.h>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef VEZ_REPORT_MODULE
#define VEZ_REPORT_MODULE "vezcalc-report.so"
#endif
#ifndef VEZ_REPORT_FROM_BIN
#define VEZ_REPORT_FROM_BIN "../lib/kalorix2"
#endif

namespace ReportModule {

namespace {

const ReportEntries *opened = nullptr;

QString native(const QString &path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

// The running executable's folder, its links resolved (vezcalc creates no application object,
// which would say the same).
QString executableFolder()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return exe.isEmpty() ? QString() : QFileInfo(exe).absolutePath();
}

// Where the module is looked for, in this order: beside the executable (a build tree), then in
// the installed library folder, found from the executable's folder by a path fixed at build time.
// Never through the environment, the working folder or the loader's search path.
std::vector<QString> places(const QString &folder)
{
    const QDir bin(folder);
    const QString name = QStringLiteral(VEZ_REPORT_MODULE);
    return {native(bin.absoluteFilePath(name)),
            native(QDir(bin.absoluteFilePath(QStringLiteral(VEZ_REPORT_FROM_BIN))).filePath(name))};
}

// Loads the module at `path` and takes its entries: null, with the reason in `error`, when it
// cannot be loaded or is not of this build.
const ReportEntries *load(const QString &path, std::string &error)
{
    // dlopen, not QLibrary: given a path, it opens that file and no other (QLibrary would also try
    // variants of the name and processor-specific subfolders). Every symbol is bound at once, so
    // that a module that does not fit this program fails here rather than halfway through a
    // report. The module is never closed: Qt Gui does not unload.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *why = dlerror();
        error = why ? why : "the loader gives no reason";
        return nullptr;
    }
    const auto entry = reinterpret_cast<ReportEntriesFunction *>(dlsym(handle, VEZ_REPORT_ENTRIES_NAME));
    if (!entry) {
        error = "it has no " VEZ_REPORT_ENTRIES_NAME;
        return nullptr;
    }
    const ReportEntries *table = entry(VEZ_REPORT_BUILD);
    if (!table)
        error = "it comes from another build of vezcalc";
    return table;
}

} // namespace

bool open(const char *option)
{
    if (opened)
        return true;
    const QString folder = executableFolder();
    const std::vector<QString> candidates = folder.isEmpty() ? std::vector<QString>() : places(folder);
    for (const QString &path : candidates) {
        if (!QFileInfo(path).isFile())
            continue;
        std::string why;
        opened = load(path, why);
        if (!opened)
            std::fprintf(stderr, "vezcalc: %s: the report module %s cannot be used: %s\n", option,
                         QFile::encodeName(path).constData(), why.c_str());
        return opened != nullptr;
    }
    std::string looked;
    for (const QString &path : candidates)
        looked += (looked.empty() ? "" : " or ") + QFile::encodeName(path).toStdString();
    std::fprintf(stderr, "vezcalc: %s: the report module %s is missing (looked for %s)\n", option, VEZ_REPORT_MODULE,
                 looked.empty() ? "the executable's folder, which is unknown" : looked.c_str());
    return false;
}

const ReportEntries &entries()
{
    if (!opened)
        throw std::logic_error("the report module is not open");
    return *opened;
}

} // namespace ReportModule
