#pragma once
// A shell for tests: records what would have been started or opened and reports the
// scripted result.
#include "app/shell.h"

#include <QString>
#include <vector>

class FakeShell : public Shell {
public:
    struct Run {
        QString program, file, workingFolder;
    };
    std::vector<Run> runs;
    std::vector<QString> opened;
    int runResult = Shell::Started;  // the launcher's number (see Shell::Result)
    bool openResult = true;

    int runProgram(const QString &program, const QString &file, const QString &workingFolder = QString()) override
    {
        runs.push_back({program, file, workingFolder});
        return runResult;
    }
    bool openDocument(const QString &pathOrUrl) override
    {
        opened.push_back(pathOrUrl);
        return openResult;
    }
};
