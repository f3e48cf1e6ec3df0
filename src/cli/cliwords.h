#pragma once
// The messages of the computation say what the window shows; where they talk about the window
// (its boxes, its Help button, the Windows regional setting), vezcalc says the same in terms of
// its options and files. Everything else is passed on as it is.
#include "cli/cliargs.h"
#include "engine/message.h"

#include <optional>
#include <string>

vez::Message inCliWords(const vez::Message &m);

// --unequal-time on a file whose layout the check refuses: the run stops (status 1) with this.
vez::Message unequalTimeRefused();

// A typed energy that is read as less than it says ("83,144" is read as 83): the note that says
// what was used and how to write it. None when the text is wholly a number.
std::optional<std::string> energyReadingNote(const std::string &typed, bool kcal);
