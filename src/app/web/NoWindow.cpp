// The Node build of the scenario runner has no window: the window's options say so.
#include <cstdio>

namespace {
int noWindow() {
  std::fprintf(stderr, "truckgame: this build runs scenario files only; the window is the page's (build-web/site)\n");
  return 2;
}
}  // namespace

int desktopMain(int, char**) { return noWindow(); }
int checkLayoutMain(int, char**) { return noWindow(); }
