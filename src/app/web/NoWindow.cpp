// The Node build of the scenario runner has no window: the window options say so.
#include <cstdio>

int desktopMain(int, char**) {
  std::fprintf(stderr, "truckgame: this build runs scenario files only; the window is the page's (build-web/site)\n");
  return 2;
}
