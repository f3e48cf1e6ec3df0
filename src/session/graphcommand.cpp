/*
 * The single rule for when the Graph button shows.
 */
#include "session/graphcommand.h"

namespace session {

bool graphCommandShown(bool singleResultColumn, bool classicalList, size_t readingsListed)
{
    return (singleResultColumn || classicalList) && readingsListed >= 2;
}

} // namespace session
