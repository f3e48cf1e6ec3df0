#pragma once
#include <QString>

// The name of the account the program runs under, as the system knows it (not as the
// environment says, which anyone can set); the environment's only where the system has none.
QString accountName();
