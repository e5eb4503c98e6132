#pragma once
// Counting the heap allocations of the windowed frame, for the frame benchmark. The game
// itself counts nothing: these default to "not available", and the benchmark program
// build/window_allocs (bench/window/) provides the counting ones, which tell the
// allocations made by our own code from those made inside the graphics driver (and other
// libraries) by the call stack of each.
struct AllocCounts {
  long ours = 0;     // the game, the engine and the libraries built into it (Dear ImGui)
  long driver = 0;   // the OpenGL driver and what it uses (Mesa, LLVM, X)
  long other = 0;    // any other shared library (SDL, C++ runtime's own, ...)
};

bool allocProbeAvailable();
void allocProbeStart();
// What was counted since allocProbeStart(), counting on.
AllocCounts allocProbeCounts();
// Stops counting; what was counted since allocProbeStart().
AllocCounts allocProbeStop();
