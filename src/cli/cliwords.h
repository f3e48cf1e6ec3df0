#pragma once
// The messages of the computation say what the window shows; where they talk about the window
// (its boxes, its Help button, the Windows regional setting), vezcalc says the same in terms of
// its options and files. Everything else is passed on as it is.
#include "cli/cliargs.h"
#include "engine/message.h"
#include "engine/vezerror.h"

#include <optional>
#include <string>

vez::Message inCliWords(const vez::Message &m);

// --unequal-time on a file whose layout the check refuses: the run stops (status 1) with this.
vez::Message unequalTimeRefused();

// A typed energy that is read as less than it says ("83,144" is read as 83): the note that says
// what was used and how to write it. None when the text is wholly a number.
std::optional<std::string> energyReadingNote(const std::string &typed, bool kcal);

// A reading list's stop in vezcalc's words: past the plausibility limit with no decimal comma
// in the file, the window's comma advice does not fit.
vez::Message listStopInCliWords(const vez::Message &stop, bool plausibility, char listDecimal);

// An error that ends a run, in vezcalc's words: what was wrong, where (`file`, the file being
// read; "" where none), and what to do. The window's error report (its codes, trace tags and
// the old runtime's wording) is the window's alone.
vez::Message errorInCliWords(const vez::VezError &e, const std::string &file);

// A stop as the records keep it (--summary, --format csv|json, the log): the whole message, its
// lines joined with " / ", a quoted cell cut at 80 characters.
std::string recordStopText(const vez::Message &stop);
