#pragma once
// Rear-view mirrors on the widget canvas. The "mirror" look is a housing round a glass; a
// widget carrying a RearView shows the scene in that glass, drawn by the renderer from a
// draw callback at the widget's own place in the draw list: widgets drawn before it lie
// under the view, widgets drawn after it over it.
#include <functional>
#include <memory>
#include <vector>

#include "app/screen/UiCanvas.h"
#include "platform/render/DrawList.h"

struct ImDrawList;
struct ImDrawCmd;
class RearView;

// Draws the scene from a view into a rectangle of the bound frame, in its pixels with the
// origin at the bottom left (the renderer's drawView).
using ViewDrawer = std::function<void(const ViewSetup& view, int x, int y, int width, int height)>;

class MirrorPainter {
 public:
  using Box = UiCanvas::Box;
  void setDrawer(ViewDrawer d) { drawer_ = std::move(d); }
  // A new frame: the last frame's views have been drawn.
  void begin() { used_ = 0; }
  // The housing at b: shadow, shaded body, rims, and the glass dark until a view fills it.
  static void housing(ImDrawList& dl, Box b, Color top, Color bottom, float scale);
  // Where the glass of a housing at b lies.
  static Box glass(Box b, float scale);
  // The rear view, in the glass of a housing at b when `framed` (its rounded edge then goes
  // over the view's corners), else over the whole of b. Nothing without a drawer or a
  // vehicle to look back from.
  void view(ImDrawList& dl, const RearView& rv, Box b, Color top, Color bottom, float scale, bool framed);

  // A box of the draw list in pixels of the frame it is drawn into, as the widgets' own
  // drawing maps it (the draw list's origin and its units' size in pixels; the display's
  // height in units), with GL's rows counted from the bottom.
  struct FrameRect {
    int x, y, width, height;
  };
  static FrameRect frameRect(Box b, Vector2 origin, Vector2 scale, float displayHeight);

 private:
  struct Pending {
    const ViewDrawer* drawer = nullptr;
    ViewSetup view;
    Box box{};
  };
  static void run(const ImDrawList* list, const ImDrawCmd* cmd);
  Pending& next();
  ViewDrawer drawer_;
  std::vector<std::unique_ptr<Pending>> pending_;  // kept between frames: the draw list points at them
  size_t used_ = 0;
};
