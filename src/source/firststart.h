#pragma once
// The first start of an installed copy: the default data folder does not exist yet, and an empty
// file list tells a new user nothing. The package ships examples; they become the first data.
#include <QString>

namespace vez {

class FirstStart {
public:
    // When the executable in `executableFolder` belongs to an installed copy and `dataFolder`
    // does not exist, creates `dataFolder` with a copy of the shipped examples. True when it did.
    // A build tree or a portable copy, and an existing folder, are left alone; a copy that fails
    // leaves what it managed (the start goes on with that folder either way).
    static bool provideExamples(const QString &dataFolder, const QString &executableFolder);

    // The data folder of a first start (no settings file). An installed copy, or any copy once
    // ~/VEZ/ exists, uses ~/VEZ/ (given the examples by provideExamples). A copy run where it was
    // built or from its source folder points at its own examples/, as ./run does, so a first
    // start never shows the empty list of a folder that is not there.
    static QString dataFolder(const QString &executableFolder);
};

} // namespace vez
