#pragma once
// The busy (hourglass) pointer: computations show it while they run. Whether the program is
// busy is the window session's state; the pointer only shows it, and tells the window when
// another part of the program (the error report, a launch) puts it back.
#include <functional>

namespace BusyPointer {
bool isBusy();
void setBusy();   // shows the hourglass (once; calling again changes nothing)
void setNormal(); // back to the normal pointer, however often busy was set
// `follow` hears every change of the pointer (true: the hourglass) until `owner` stops it.
void follow(const void *owner, std::function<void(bool)> follow);
void stopFollowing(const void *owner);
} // namespace BusyPointer
