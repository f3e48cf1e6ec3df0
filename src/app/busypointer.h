#pragma once
// The busy (hourglass) pointer: computations show it while they run, and handlers that would
// disturb the data look at it and do nothing while it shows.
namespace BusyPointer {
bool isBusy();
void setBusy();   // shows the hourglass (once; calling again changes nothing)
void setNormal(); // back to the normal pointer, however often busy was set
} // namespace BusyPointer
