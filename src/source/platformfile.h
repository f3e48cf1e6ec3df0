#pragma once
// The few calls about files that Qt does not offer, kept in one place: the error code of the
// last failed call, and pushing written data to the disk.
namespace PlatformFile {

// The system's error code of the last failed call (errno), to be read at once after it.
int lastError();
// True when `code` means the disk (or the user's share of it, or the size a process may
// write) is full.
bool isDiskFull(int code);
// True when `code` means access was refused.
bool isAccessDenied(int code);
// Forces the written data of an open file handle to the disk; false on failure.
bool syncToDisk(int handle);

} // namespace PlatformFile
