#pragma once
// The layout checker: what is on screen must read and press well at every common shape.
//   truckgame --check-layout [--quiet] [WALK.scn ...]
// runs walks through the screens (tools/layout/*.scn by default) headless; each
// `layout "NAME"` line in a walk checks the screen as it stands, at 16:9, 4:3 and 19.5:9:
// no two visible widgets overlap unless one lies wholly on the other or is meant to cover
// others, no widget reaches off the screen, no widget lies under a banner that is on
// screen, no button is hidden behind an opaque panel, and every text has a contrast of at
// least 4.5:1 with what is behind it. On a phone held sideways (844x390 CSS px at 3x, a
// 47 px notch on the left) the canvas is the safe area, and every enabled button and slider
// must be 44 CSS px on its short side, every driving control 48, and no button within 16 CSS
// px of a driving control. `layout "NAME" needs /PATH ...` also asks that every
// button under those paths can be seen and pressed. Every problem is reported; the exit code is 0 only
// when there is none.
#include <string>
#include <vector>

#include "app/screen/UiCanvas.h"

// The problems of the screen as it stands, for a canvas of this shape. `needed`: paths
// whose buttons the player must be able to press here (none may lie behind a panel).
std::vector<std::string> checkLayoutNow(const UiCanvas& canvas, const std::vector<std::string>& needed = {});
// WCAG contrast ratio of two opaque colours (1 to 21).
float contrastRatio(Color a, Color b);
// The colour a text is edged with when nothing opaque lies behind it.
Color outlineFor(Color text);

int checkLayoutMain(int argc, char** argv);
