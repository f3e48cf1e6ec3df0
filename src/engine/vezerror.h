#pragma once
// The one failure type of the engine: an error number and its description, as the error
// report prints them. Checks the program foresees show a message instead; this is for
// everything else (a text that is no number, a missing file, a division by zero ...).
#include <stdexcept>
#include <string>

namespace vez {

enum ErrorNumber : int {
    ErrInvalidCall = 5,      // "Invalid procedure call or argument": anything without a better number
    ErrOverflow = 6,         // "Overflow"
    ErrOutOfMemory = 7,      // "Out of memory"
    ErrSubscript = 9,        // "Subscript out of range"
    ErrDivisionByZero = 11,  // "Division by zero"
    ErrTypeMismatch = 13,    // "Type mismatch": a text that is no number
    ErrFileNotFound = 53,    // "File not found"
    ErrDeviceIO = 57,        // "Device I/O error": a read that failed or came back short
    ErrDiskFull = 61,        // "Disk full"
    ErrPermission = 70,      // "Permission denied"
    ErrPathFileAccess = 75,  // "Path/File access error"
    ErrPathNotFound = 76,    // "Path not found"
};

// The description printed in the error report for an error number.
const char *errorDescription(int number);

class VezError : public std::runtime_error {
public:
    explicit VezError(int number);
    VezError(int number, const std::string &detail);
    int number() const { return m_number; }
    // Extra words for logs and the command-line companion; the report shows the description only.
    const std::string &detail() const { return m_detail; }

private:
    int m_number;
    std::string m_detail;
};

// A file past the size the program reads (error 7, out of memory): refused before it is read,
// with a reason that names the file's size and the limit, for the report to show.
class FileTooLarge : public VezError {
public:
    FileTooLarge(const std::string &path, unsigned long long size, unsigned long long limit);
    // "The file holds 5368709120 bytes; the program reads files of up to 4294967294 bytes (4 GB)."
    const std::string &reason() const { return m_reason; }

private:
    std::string m_reason;
};

} // namespace vez
