#pragma once
// The program folder holds the settings file VEZ.dta, the result file and the validation
// document. It is the executable's folder when that is writable (a build tree, a portable copy),
// else, and always for an installed copy, the per-user application data folder; `--home DIR` or the environment variable VEZ_HOME
// put it anywhere (tests use that).
#include <QString>
#include <QStringList>

namespace vez {

class ProgramFolder {
public:
    explicit ProgramFolder(const QString &path);

    // Picks the folder as described above from the program's arguments and environment, and
    // creates it when missing. `executableFolder` is the folder of the running executable.
    static ProgramFolder resolve(const QStringList &arguments, const QString &executableFolder);
    // The value of `--home DIR` or `--home=DIR`, empty without one.
    static QString homeArgument(const QStringList &arguments);

    // The data folder used when nothing else is known: "c:\VEZ\" on Windows, the folder VEZ in
    // the user's home elsewhere, always with its trailing separator.
    static QString defaultDataFolder();

    // The folder in native form, without a trailing separator (except at a root).
    const QString &path() const { return m_path; }
    // A file of the folder: the folder, a separator and the name.
    QString filePath(const QString &name) const;

    QString settingsFilePath() const { return filePath(QStringLiteral("VEZ.dta")); }
    bool settingsFileExists() const;
    // The first line of VEZ.dta (without its line end), read no further than a sane length.
    // Empty when the file holds no usable folder: it cannot be read, or its first line is
    // longer than kMaxSettingsLine bytes. Throws VezError: 53 when the file is missing, 75
    // when it is empty (there is no first line).
    QString readDataFolder() const;
    static constexpr qint64 kMaxSettingsLine = 32767;
    // Writes VEZ.dta whole: the one line and CR LF, through a temporary file that replaces the
    // old one only once it is safely written. Throws VezError: 61 disk full, 70 permission
    // denied, 76 the folder is gone, 75 any other failure. The old file stays on failure.
    void writeDataFolder(const QString &dataFolder) const;

private:
    QString m_path;
};

} // namespace vez
