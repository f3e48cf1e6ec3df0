#pragma once
// Handing things to the desktop: starting an outside program with a file, opening a
// document or a web address with its default program. Tests use a recording fake.
#include <QString>
#include <functional>

class Shell {
public:
    // What a launch returns, numbered as the original platform's shell numbers them: 32 or
    // more when the program started, else the kind of failure.
    enum Result : int {
        NoSuchProgram = 2, // "File not found."
        NoSuchPath = 3,    // "Invalid path.": the file or the working folder is not there
        AccessDenied = 5,  // "Sharing or Protection Error."
        NoAssociation = 31,
        Started = 42,
    };

    virtual ~Shell() = default;
    // Starts `program` with `file` as one argument (never through a command line); a relative
    // file is taken from `workingFolder`. The program names of the original platform
    // ("NOTEPAD.EXE", "EXCEL.EXE") stand for the desktop's text editor and spreadsheet program.
    virtual int runProgram(const QString &program, const QString &file, const QString &workingFolder = QString()) = 0;
    // Opens a local file (by path) or a web address with the desktop's default action.
    // False when the file is missing or the desktop refuses.
    virtual bool openDocument(const QString &pathOrUrl) = 0;

    // A launch that runProgram reported as started but that the desktop's opener gave up on
    // later (the opener may wait for the program it started): the program asked for and the
    // launcher's number for the failure. The one set when runProgram was called is called.
    std::function<void(const QString &program, int result)> onLateFailure;
};

class QtShell : public Shell {
public:
    int runProgram(const QString &program, const QString &file, const QString &workingFolder = QString()) override;
    bool openDocument(const QString &pathOrUrl) override;

    // The command lines tried for a program name, best first (a program and its leading
    // arguments); empty when only the desktop's default action is left.
    static QList<QStringList> candidates(const QString &program);

private:
    int openWithDesktop(const QString &program, const QString &file);
};
