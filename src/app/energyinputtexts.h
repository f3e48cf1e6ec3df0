#pragma once
// What the activation-energy input says: the unit-change notes and the default-value question,
// word for word (the trailing blanks are the program's own).
#include "engine/message.h"

namespace EnergyInputTexts {

// After a change of unit; the longer form when readings are listed, to point at the commands.
inline vez::Message unitChanged(bool readingsListed)
{
    vez::Message m;
    if (readingsListed)
        m.lines = {"The unit for the activation energy has changed. ",
                   "Enter the activation energy with the selected unit, ",
                   "then click the Recalculate or Get VEZ button ", "to recalculate VEZ."};
    else
        m.lines = {"The unit for the activation energy has changed. ",
                   "Enter the activation energy with the selected unit. "};
    return m;
}

inline vez::Message resetToDefaultQuestion()
{
    vez::Message m;
    m.buttons = vez::MessageButtons::YesNo;
    m.defaultButton = vez::Message::Default::No;
    m.lines = {"This will reset the Activation Energy", "value to 83.144 kJ/mole.", "", "Are you sure?"};
    return m;
}

} // namespace EnergyInputTexts
