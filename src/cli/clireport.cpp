#include "cli/clireport.h"

#include "engine/vezerror.h"
#include "report/validationreport.h"

#include <QDateTime>
#include <QFile>
#include <cstdio>
#include <optional>

OffscreenGui::OffscreenGui(int argc, char **argv) : m_argc(argc)
{
    // The PDF needs fonts, not a screen: a script on a server has none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Under cron or su there is no runtime folder: Qt would warn and fall back on a folder of a
    // guessable name in /tmp. A private one of our own (mode 0700) lives as long as the run.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && m_runtime.emplace().isValid()) {
        QFile::setPermissions(m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    }
    m_app = std::make_unique<QGuiApplication>(m_argc, argv);
}

OffscreenGui::~OffscreenGui()
{
    m_app.reset();
    if (m_runtime)
        qunsetenv("XDG_RUNTIME_DIR");
}

int runValidationReport(const std::string &path, int argc, char **argv)
{
    OffscreenGui gui(argc, argv);
    std::vector<ValidationReport::Outcome> outcomes;
    try {
        outcomes = ValidationReport::make(QString::fromLocal8Bit(path.c_str()), QDateTime::currentDateTime());
    } catch (const vez::VezError &e) {
        std::fprintf(stderr, "vezcalc: cannot write %s: %s\n", path.c_str(), vez::errorDescription(e.number()));
        return 2;
    }
    for (const ValidationReport::Outcome &o : outcomes)
        if (!o.pass)
            std::fprintf(stderr, "FAIL %s: expected %s, computed %s\n", qPrintable(o.name), qPrintable(o.expected),
                         qPrintable(o.computed));
    std::printf("%s\n", qPrintable(ValidationReport::verdictLine(outcomes)));
    return ValidationReport::allPassed(outcomes) ? 0 : 1;
}
