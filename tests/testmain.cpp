// Runs every registered test class. Arguments: an optional class name first (only that class
// runs), then the usual QtTest arguments (function names, -v2 ...).
#include "testregistry.h"

#include <QApplication>
#include <QTest>
#include <cstring>
#include <memory>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    QString only;
    if (args.size() > 1 && !args[1].startsWith('-') && args[1].front().isUpper()) {
        only = args[1];
        args.removeAt(1);
    }
    int failures = 0;
    for (auto &[name, make] : testing_registry::all()) {
        if (!only.isEmpty() && only != QLatin1String(name))
            continue;
        std::unique_ptr<QObject> test(make());
        failures += QTest::qExec(test.get(), args);
    }
    return failures == 0 ? 0 : 1;
}
