#pragma once
// How long the way to the first frame in a window takes, phase by phase, counted from the
// moment the kernel started this process (loading the program and its libraries included).
// `truckgame --window --first-frame` prints it after the first frame is shown.
#include <string>

namespace startup_clock {
// Milliseconds since this process started; -1 when the system does not say.
double msSinceProcessStart();
// Notes that `phase` ends now (a literal: kept by address). The first mark of a name counts.
void mark(const char* phase);
// "phase 12 ms, phase 30 ms, ...; first frame shown N ms after the process started" from
// the marks so far, each phase's own share (from the mark before it); the last mark is the
// frame shown.
std::string report();
}  // namespace startup_clock
