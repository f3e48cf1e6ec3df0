#pragma once
// A message box as data: the engine decides what to say, the app (through Dialogs) or the
// command-line companion decides how to show it. Lines are joined with CR LF.
#include <string>
#include <vector>

namespace vez {

enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageButtons { Ok, OkHelp, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct Message {
    std::string title = "KALORIX II";
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // The button that Enter presses: Help for OkHelp boxes, No for the questions that say so.
    enum class Default { First, Help, No } defaultButton = Default::First;
    int helpTopic = 0;  // topic of the help file for the Help button, 0 without one
    std::vector<std::string> lines;

    std::string text() const;            // lines joined with CR LF
    std::string text(const char *sep) const;
};

} // namespace vez
