/*
 * Maps engine error numbers to the descriptions the error report prints, builds VezError from a
 * number and an optional detail, and gives file refusals their worded reasons. FileTooLarge and
 * NotText hand a fixed number and a reason to FileRefused, which stores "path: reason" as the
 * detail and keeps the reason on its own; sizeText writes the byte counts for the too-large
 * message.
 */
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
    // Any number not listed, ErrInvalidCall among them, gets the description of error 5.
    default: return "Invalid procedure call or argument";
    }
}

VezError::VezError(int number) : VezError(number, std::string()) {}

// what() holds the description alone; the detail is kept apart.
VezError::VezError(int number, const std::string &detail)
    : std::runtime_error(errorDescription(number)), m_number(number), m_detail(detail)
{
}

namespace {
std::string sizeText(unsigned long long bytes)
{
    const char *units[] = {"bytes", "KB", "MB", "GB", "TB"};
    int u = 0;
    unsigned long long whole = bytes;
    // Divides only while the size is an exact multiple of 1024, so 5368709120 bytes becomes "5
    // GB"; the first remainder stops the loop.
    while (whole >= 1024 && u < 4 && whole % 1024 == 0) {
        whole /= 1024;
        ++u;
    }
    if (u > 0)
        return std::to_string(whole) + " " + units[u];
    // Not a round number of units: the nearest tenth of the largest one it reaches.
    double value = double(bytes);
    // Otherwise scales by 1024 up to TB and rounds to a tenth: 4294967294 is no multiple of 1024,
    // so value is about 3.99999999814 GB, tenths = long(40.4999...) = 40, giving "4.0 GB".
    while (value >= 1024 && u < 4) {
        value /= 1024;
        ++u;
    }
    // Under 1024 bytes no unit applies; zero gives "0 bytes".
    if (u == 0)
        return std::to_string(bytes) + " bytes";
    const long tenths = long(value * 10 + 0.5);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + units[u];
}

std::string tooLargeReason(unsigned long long size, unsigned long long limit)
{
    // The limit is given both exactly and rounded, so the report shows the precise bound.
    return "The file holds " + sizeText(size) + "; the program reads files of up to " + std::to_string(limit)
           + " bytes (" + sizeText(limit) + ").";
}
} // namespace

FileRefused::FileRefused(int number, const std::string &path, const std::string &reason)
    : VezError(number, path + ": " + reason), m_reason(reason)
{
}

FileTooLarge::FileTooLarge(const std::string &path, unsigned long long size, unsigned long long limit)
    : FileRefused(ErrOutOfMemory, path, tooLargeReason(size, limit))
{
}

NotText::NotText(const std::string &path)
    : FileRefused(ErrPathFileAccess, path,
                  "The file is not text: it holds NUL bytes (binary data, or UTF-16 without its byte-order mark).")
{
}

} // namespace vez
