#pragma once
// What a key pressed in the activation-energy box does, before the box's own key filter sees
// it. Moving the focus or the cursor is no edit: those keys pass by and clear nothing, so the
// keyboard can leave the box again. Enter runs the command that uses the typed energy; Esc is
// taken and does nothing. Paste and select-all work, a paste going through the typed-key rule
// one character at a time.
#include <QtCore/qnamespace.h>


namespace session {

enum class EnergyKey {
    Typed,      // a typed character: the key filter decides
    PassBy,     // focus or cursor movement, an editing key without text: the box handles it
    Enter,      // runs enterCommand()
    Ignored,    // taken without any effect (Esc)
    Paste,      // the clipboard text typed character by character, then one change
    SelectAll,  // the box selects its text, nothing is cleared
};

// The kind of a key press. `isPaste` and `isSelectAll` are the platform's key bindings for the
// two (Ctrl+V, Shift+Insert; Ctrl+A), which the caller knows from the event.
EnergyKey energyKey(int key, Qt::KeyboardModifiers modifiers, bool isPaste, bool isSelectAll);

enum class EnterCommand { None, Recalculate, ComputeVez };

// Enter in the energy box: Recalculate while its button shows, else Get VEZ while a CSV file is
// loaded, else nothing.
EnterCommand enterCommand(bool recalculateShown, bool csvFileLoaded);

// The characters the key filter lets into the box: digits, "." and ",", and Backspace (8).
bool energyCharacterAccepted(int character);

} // namespace session
