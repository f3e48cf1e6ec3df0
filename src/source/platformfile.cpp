#include "source/platformfile.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace PlatformFile {

int lastError() { return errno; }

bool isDiskFull(int code)
{
    if (code == ENOSPC || code == EFBIG)
        return true;
#ifdef EDQUOT
    if (code == EDQUOT)
        return true;
#endif
    return false;
}

bool isAccessDenied(int code) { return code == EACCES || code == EPERM || code == EROFS; }

bool syncToDisk(int handle)
{
#ifdef _WIN32
    return _commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

} // namespace PlatformFile
