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

// A file the program does not read at all, with a reason in words for the report to show
// after the number's description (the number alone would name the wrong cause).
class FileRefused : public VezError {
public:
    FileRefused(int number, const std::string &path, const std::string &reason);
    const std::string &reason() const { return m_reason; }

private:
    std::string m_reason;
};

// A file past the size the program reads (error 7, out of memory), refused before it is read:
// "The file holds 5 GB; the program reads files of up to 4294967294 bytes (4.0 GB)."
class FileTooLarge : public FileRefused {
public:
    FileTooLarge(const std::string &path, unsigned long long size, unsigned long long limit);
};

// A file with NUL bytes and no UTF-16 byte-order mark: binary data or UTF-16 without its mark,
// which would otherwise read as cells that are no numbers (error 75, path/file access error).
class NotText : public FileRefused {
public:
    explicit NotText(const std::string &path);
};

} // namespace vez
