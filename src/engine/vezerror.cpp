#include "engine/vezerror.h"

namespace vez {

const char *errorDescription(int number)
{
    switch (number) {
    case ErrOverflow: return "Overflow";
    case ErrOutOfMemory: return "Out of memory";
    case ErrSubscript: return "Subscript out of range";
    case ErrDivisionByZero: return "Division by zero";
    case ErrTypeMismatch: return "Type mismatch";
    case ErrFileNotFound: return "File not found";
    case ErrDeviceIO: return "Device I/O error";
    case ErrDiskFull: return "Disk full";
    case ErrPermission: return "Permission denied";
    case ErrPathFileAccess: return "Path/File access error";
    case ErrPathNotFound: return "Path not found";
    default: return "Invalid procedure call or argument";
    }
}

VezError::VezError(int number) : VezError(number, std::string()) {}

VezError::VezError(int number, const std::string &detail)
    : std::runtime_error(errorDescription(number)), m_number(number), m_detail(detail)
{
}

} // namespace vez
