#pragma once
// What every window of the program shares: the program folder, the seams to the desktop
// (dialogs, clock, shell), the shared values and the error report. main.cpp makes one with the
// real seams; tests make one with fakes and a temporary program folder.
#include "app/errorreport.h"
#include "session/sharedvalues.h"
#include "source/programfolder.h"

class Dialogs;
class Clock;
class Shell;

struct AppContext {
    AppContext(const vez::ProgramFolder &folder, Dialogs &dialogs, Clock &clock, Shell &shell)
        : programFolder(folder), dialogs(dialogs), clock(clock), shell(shell), errors(shared, dialogs, clock)
    {
    }
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;

    vez::ProgramFolder programFolder;
    Dialogs &dialogs;
    Clock &clock;
    Shell &shell;
    SharedValues shared;
    ErrorReport errors;
};
