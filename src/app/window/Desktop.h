#pragma once
// The window frontend: plays the game in a window with sound, draws the widgets, the
// simulated ads and the on-screen controls, and feeds keyboard, mouse, touch and gamepad
// input to the same paths the scenario runner uses.
//   truckgame --window [--size WxH] [--scene N] [--data-dir DIR] [--seed N] [--record FILE.scn]
//                                                  F9 saves the session so far under DIR/recordings/
//   truckgame --window --first-frame               ends once the first frame is shown and prints how
//                                                  long each step there took (StartupClock.h); a fresh
//                                                  store of its own unless --data-dir
//   truckgame --has-window                         exit 0 when a window can be opened
//   truckgame --screenshot FILE [--after S] [--click X,Y@S ...] [--scene N] [scenario.scn]
//   truckgame --bench-frames N [--level L] [--night] [--mirror]
//                                                  frame times while a level is played (PlayBench.h)
//   --render-scale S (0.5 .. 1) fixes the 3D pass's resolution for any of these
#include <string>

// True for the options that start the desktop frontend.
bool isDesktopOption(const std::string& arg);
// Runs the frontend with the whole command line; returns the process exit code.
int desktopMain(int argc, char** argv);
