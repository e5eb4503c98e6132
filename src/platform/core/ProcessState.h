#pragma once
// Process-wide values (class-wide instance references, values kept across scenes) and how
// to put them back at their start values: a restart of the game within one process (the
// scenario runner's kill and launch) must look like a fresh process.
#include <functional>

struct ProcessState {
  // Registers a function that restores one process-wide value.
  static void add(std::function<void()> reset);
  static void resetAll();
};
