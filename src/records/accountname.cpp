/*
 * Gives the account name from the effective user's password entry where the system has one, else
 * from the first non-empty of USERNAME, USER or LOGNAME.
 */
#include "records/accountname.h"

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

QString accountName()
{
#ifndef _WIN32
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
#endif
    for (const char *variable : {"USERNAME", "USER", "LOGNAME"})
        if (const QString name = qEnvironmentVariable(variable); !name.isEmpty())
            return name;
    // Empty when neither the system nor any of the three variables names the account.
    return QString();
}
