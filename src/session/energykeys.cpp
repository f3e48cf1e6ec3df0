/*
 * Turns a key press in the energy box into one of the kinds the box acts on, chooses the command
 * Enter runs, and tests single characters for the key filter.
 */
#include "session/energykeys.h"

#include <cstring>

namespace session {

EnergyKey energyKey(int key, Qt::KeyboardModifiers modifiers, bool isPaste, bool isSelectAll)
{
    // The paste and select-all bindings are checked before the key code, so they win over any key
    // code they share.
    if (isPaste)
        return EnergyKey::Paste;
    if (isSelectAll)
        return EnergyKey::SelectAll;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return EnergyKey::PassBy;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return or Enter with Ctrl or Alt held is no Enter command; it reaches the key filter
        // like any typed key.
        return modifiers & (Qt::ControlModifier | Qt::AltModifier) ? EnergyKey::Typed : EnergyKey::Enter;
    case Qt::Key_Escape:
        return EnergyKey::Ignored;
    default:
        return EnergyKey::Typed;
    }
}

EnterCommand enterCommand(bool recalculateShown, bool csvFileLoaded)
{
    if (recalculateShown)
        return EnterCommand::Recalculate;
    return csvFileLoaded ? EnterCommand::ComputeVez : EnterCommand::None;
}

bool energyCharacterAccepted(int character)
{
    // Zero is refused before strchr, which would otherwise match the string's own terminating
    // null.
    return character == 8 || (character > 0 && character < 128 && std::strchr("0123456789.,", character));
}

} // namespace session
