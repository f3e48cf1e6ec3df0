#pragma once
// The read-only files the program ships (the help file, the validation document): beside the
// executable in a build tree or a portable copy, in the installed data folder (share/kalorix2
// beside bin/) in an installed copy. Every lookup of a shipped file goes through here.
#include <QString>

namespace vez {

class ShippedFiles {
public:
    // The installed data folder of an executable in `executableFolder`.
    static QString installedFolder(const QString &executableFolder);
    // True for an executable of an installed copy: the shipped files are in the installed data
    // folder and not beside it.
    static bool isInstalledLayout(const QString &executableFolder);
    // The path of the shipped file `name`: beside the executable when it is there, else in the
    // installed data folder when it is there, else the path beside the executable (which a
    // message can name).
    static QString find(const QString &name, const QString &executableFolder);
};

} // namespace vez
