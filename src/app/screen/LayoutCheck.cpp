#include "app/screen/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "app/GameApp.h"
#include "app/Runner.h"
#include "app/ScenarioApi.h"
#include "app/scenario/Script.h"
#include "app/screen/DesktopSettings.h"
#include "app/screen/InputMap.h"
#include "app/screen/SpriteStyle.h"
#include "app/screen/TextLayout.h"
#include "app/screen/UiPictures.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/ui/OnScreenSwitch.h"

namespace {

struct Item {
  GameObject* go = nullptr;
  std::string path;
  Rect box;                 // the rectangle, or a text's ink
  bool image = false, text = false, pressable = false, overlay = false, disabled = false;
  bool opaque = false;      // hides what lies wholly behind it
  bool blocks = false;      // a big panel that takes the presses aimed at what lies behind it
  std::string coveredBy;    // the later widget it lies wholly behind, if any
  Color fill{0, 0, 0, 0};   // an image's colour (mean for pictures)
  Color fillLight{0, 0, 0, 0};  // its lightest shading (buttons and panels)
  Color textColor{1, 1, 1, 1};
  int fontSize = 0;
};

// Smaller text than this (canvas units of a 1080-high screen) is hard to read on a phone.
constexpr int kSmallestFont = 28;
// On a touch screen, CSS pixels between a widget and a driving control: a thumb that lands
// a little off its pedal must not press the widget beside it.
constexpr float kTouchGap = 16;

std::string pathOf(const GameObject& go) {
  std::string p = "/" + go.name();
  for (const GameObject* g = go.parent(); g; g = g->parent()) p = "/" + g->name() + p;
  return p;
}

// a is b or one of b's ancestors.
bool under(const GameObject* a, const GameObject* b) {
  for (const GameObject* g = b; g; g = g->parent())
    if (g == a) return true;
  return false;
}
bool related(const GameObject* a, const GameObject* b) { return under(a, b) || under(b, a); }

bool contains(const Rect& a, const Rect& b, float tol = 1) {
  return b.x >= a.x - tol && b.y >= a.y - tol && b.x + b.w <= a.x + a.w + tol && b.y + b.h <= a.y + a.h + tol;
}
bool intersects(const Rect& a, const Rect& b, float min = 2) {
  float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > min && h > min;
}

// The image of a widget, as the painter draws it: its style and colour.
bool imageOf(GameObject& go, Item& it) {
  auto* img = go.GetComponent<Image>();
  bool button = go.GetComponent<Button>() != nullptr;
  if (!(img && img->enabled) && !button) return false;
  SpriteStyle st = spriteStyle(img && img->enabled ? img->sprite : "button");
  Color c = img && img->enabled ? img->color : Color{1, 1, 1, 1};
  Color mid = tint(midColor(st), c), light = tint(st.top, c);
  bool picture = st.kind == SpriteKind::Picture || st.kind == SpriteKind::Card;
  if (picture) {
    UiPicture* pic = uiPicture(st.picture);
    mid = light = pic ? tint(pic->mean(), c) : Color{0, 0, 0, 0};
  }
  if (std::max(mid.a, light.a) < 0.01f) return false;
  it.image = true;
  it.overlay = st.overlay;
  it.fill = mid;
  it.fillLight = light;
  it.opaque = !picture && std::min(tint(st.top, c).a, tint(st.bottom, c).a) >= 0.9f;
  it.blocks = mid.a > 0.5f;  // with its size: see markCovered
  return true;
}

void collect(GameObject& go, const UiCanvas& canvas, bool disabled, std::vector<Item>& out) {
  if (!go.activeInHierarchy() || OnScreenSwitch::offScreen(go)) return;
  Rect r = canvas.rectOf(go);
  auto* button = go.GetComponent<Button>();
  auto* slider = go.GetComponent<Slider>();
  bool off = disabled || (button && !button->interactable) || (slider && !slider->interactable);
  if (r.w > 0.5f && r.h > 0.5f) {
    Item it;
    it.go = &go;
    it.path = pathOf(go);
    it.box = r;
    it.pressable = button || slider;
    it.disabled = off;
    if (imageOf(go, it) || slider) out.push_back(it);
    if (auto* t = go.GetComponent<Text>(); t && t->enabled && !t->text.empty() && t->color.a > 0.01f) {
      Item tx;
      tx.go = &go;
      tx.path = it.path;
      tx.box = layoutText(t->text, t->fontSize, t->alignment, r).ink;
      tx.text = true;
      tx.disabled = off;
      tx.textColor = t->color;
      tx.fontSize = t->fontSize;
      out.push_back(tx);
    }
  }
  for (auto& ch : go.children())
    if (!ch->GetComponent<Canvas>()) collect(*ch, canvas, off, out);
}

float luminance(Color c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

Color over(Color top, Color below) {
  float a = std::clamp(top.a, 0.0f, 1.0f);
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

// The worst contrast a text has with the images behind it (its own and its ancestors').
// Nothing opaque behind: the painter edges the text, so the edge is its background.
float textContrast(const Item& t, const std::vector<Item>& items, size_t index) {
  std::vector<const Item*> behind;
  for (size_t i = 0; i < index; ++i)
    if (items[i].image && under(items[i].go, t.go) && contains(items[i].box, t.box, 4))
      behind.push_back(&items[i]);
  size_t base = behind.size();
  while (base > 0 && !behind[base - 1]->opaque) --base;
  if (base == 0) return contrastRatio(t.textColor, outlineFor(t.textColor));
  float worst = 21;
  for (bool lightEnd : {false, true}) {
    Color bg{0.5f, 0.5f, 0.5f, 1};
    for (size_t i = base - 1; i < behind.size(); ++i) bg = over(lightEnd ? behind[i]->fillLight : behind[i]->fill, bg);
    worst = std::min(worst, contrastRatio(over(t.textColor, bg), bg));
  }
  return worst;
}

std::string describe(const Item& it) { return it.path + (it.text ? " (text)" : ""); }

// What lies wholly behind an opaque widget, or behind a big panel that takes the presses
// (the painter's rule: half the screen or more), is meant to be covered.
void markCovered(std::vector<Item>& items, const Rect& screen) {
  for (size_t j = 0; j < items.size(); ++j) {
    const Item& b = items[j];
    // Only a panel covers on purpose; a small widget over another hides it by mistake.
    bool big = b.box.w * b.box.h >= 0.5f * screen.w * screen.h;
    if (!b.image || !big || !(b.opaque || b.blocks)) continue;
    for (size_t i = 0; i < j; ++i)
      if (items[i].coveredBy.empty() && !related(items[i].go, b.go) && contains(b.box, items[i].box))
        items[i].coveredBy = b.path;
  }
}

void checkPairs(const std::vector<Item>& items, std::vector<std::string>& out) {
  std::vector<bool> hidden(items.size(), false);  // said once: not again for what lies on it
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = i + 1; j < items.size() && !hidden[i]; ++j) {
      const Item &a = items[i], &b = items[j];
      if (!a.coveredBy.empty() || !b.coveredBy.empty()) continue;
      if (related(a.go, b.go) || !intersects(a.box, b.box)) continue;
      if (a.overlay || b.overlay) continue;
      bool onIt = contains(a.box, b.box);
      if (contains(b.box, a.box) && b.image && !onIt) {  // drawn later and all over it
        out.push_back(describe(a) + " lies hidden under " + describe(b));
        hidden[i] = true;
        continue;
      }
      bool wholly = onIt || contains(b.box, a.box);
      // Lines of text over each other never read, whichever holds the other.
      if (wholly && !(a.pressable && b.pressable) && !(a.text && b.text)) continue;
      out.push_back(describe(a) + (wholly ? " and " + describe(b) + " lie one inside the other" : " overlaps " + describe(b)));
    }
}

std::string cssPx(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

// A touch screen's own rules: targets a thumb can hit, driving controls bigger still, and
// a gap between a driving control and any widget that could be pressed by mistake.
void touchProblems(const UiCanvas& canvas, const std::vector<Item>& items, std::vector<std::string>& out) {
  const float perCss = canvas.cssToCanvas(1), least = ScreenProfile::kTouchTarget * perCss - 0.5f;
  auto target = [](const Item& it) { return it.pressable && !it.text && !it.disabled; };
  for (auto& it : items)
    if (target(it) && std::min(it.box.w, it.box.h) < least)
      out.push_back(it.path + " is " + cssPx(it.box.w / perCss) + "x" + cssPx(it.box.h / perCss) +
                    " CSS px, too small for a thumb (" + cssPx(ScreenProfile::kTouchTarget) + " at least)");
  Rect screen{0, 0, canvas.width, canvas.height};
  for (auto& [name, r] : drivingControlRects(canvas)) {
    if (std::min(r.w, r.h) < ScreenProfile::kTouchControl * perCss - 0.5f)
      out.push_back(name + " is " + cssPx(r.w / perCss) + "x" + cssPx(r.h / perCss) + " CSS px (" +
                    cssPx(ScreenProfile::kTouchControl) + " at least)");
    if (!contains(screen, r)) out.push_back(name + " reaches out of the safe area");
    const float gap = kTouchGap * perCss;
    Rect near{r.x - gap, r.y - gap, r.w + 2 * gap, r.h + 2 * gap};
    for (auto& it : items)
      if (target(it) && intersects(it.box, near, 0) && !intersects(it.box, r))
        out.push_back(it.path + " is closer than " + cssPx(kTouchGap) + " CSS px to " + name);
  }
}

}  // namespace

float contrastRatio(Color a, Color b) {
  float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color outlineFor(Color text) { return luminance(text) > 0.3f ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1}; }

std::vector<std::string> checkLayoutNow(const UiCanvas& canvas, const std::vector<std::string>& needed) {
  std::vector<Item> items;
  std::vector<GameObject*> canvases;
  canvasesInDrawOrder(canvases);
  for (GameObject* c : canvases) collect(*c, canvas, false, items);
  std::vector<std::string> out;
  Rect screen{0, 0, canvas.width, canvas.height};
  markCovered(items, screen);
  for (auto& it : items) {
    bool isNeeded = std::any_of(needed.begin(), needed.end(), [&](auto& n) { return it.path.rfind(n, 0) == 0; });
    if (isNeeded && it.pressable && !it.disabled && !it.coveredBy.empty())
      out.push_back(it.path + " is needed here but lies behind " + it.coveredBy);
  }
  // A walk that names a widget it needs and reaches a screen without it checks the wrong screen.
  for (auto& n : needed)
    if (std::none_of(items.begin(), items.end(), [&](const Item& it) { return it.path.rfind(n, 0) == 0; }))
      out.push_back(n + " is needed here but is not on the screen");
  std::erase_if(items, [](const Item& it) { return !it.coveredBy.empty(); });
  for (auto& it : items)
    if (!contains(screen, it.box) && !contains(it.box, screen)) out.push_back(describe(it) + " reaches off the screen");
  checkPairs(items, out);
  for (auto& [name, r] : drivingControlRects(canvas))
    for (auto& it : items)
      if (intersects(it.box, r) && !contains(it.box, r) && !it.overlay) out.push_back(describe(it) + " overlaps " + name);
  for (const auto& b : ads::SimulatedAdNetwork::get().banners()) {
    if (!b.onScreen || b.destroyed || !b.loaded) continue;
    Rect br = canvas.bannerRect(b);
    for (auto& it : items)
      if (intersects(it.box, br) && !contains(it.box, br) && !it.overlay)
        out.push_back(describe(it) + " lies under a " + std::to_string(b.size.width) + "x" +
                      std::to_string(b.size.height) + " banner");
    for (auto& [name, r] : drivingControlRects(canvas))
      if (intersects(r, br))
        out.push_back(name + " lies under a " + std::to_string(b.size.width) + "x" + std::to_string(b.size.height) + " banner");
  }
  if (canvas.screen.touch) touchProblems(canvas, items, out);
  for (auto& it : items)
    if (it.text && it.fontSize < kSmallestFont)
      out.push_back(it.path + " text of size " + std::to_string(it.fontSize) + " is too small to read on a phone (" +
                    std::to_string(kSmallestFont) + " at least)");
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].text && !items[i].disabled)
      if (float c = textContrast(items[i], items, i); c < 4.5f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", c);
        out.push_back(items[i].path + " text contrast " + buf + ":1 is below 4.5:1");
      }
  return out;
}

namespace {

struct Shape {
  std::string name;
  int w, h;
  float interfaceSize;
  ScreenProfile screen;
};
// A phone held sideways: 844x390 CSS px at 3 device pixels each, its notch on the left.
ScreenProfile phoneScreen() {
  ScreenProfile p;
  p.touch = true;
  p.pixelsPerCss = 3;
  p.insetL = 47;
  return p;
}
// The three shapes at the interface size as laid out, and each at both ends of the sizes
// the settings offer (between the ends, widgets only move in step); the phone likewise at
// the sizes a touch screen offers.
const std::vector<Shape>& shapes() {
  static const std::vector<Shape> all = [] {
    const Shape base[] = {{"16:9", 1920, 1080, 1, {}}, {"4:3", 1440, 1080, 1, {}}, {"19.5:9", 2340, 1080, 1, {}}};
    std::vector<Shape> out(std::begin(base), std::end(base));
    auto sizes = DesktopSettings::interfaceSizes(false);
    for (int percent : {sizes.front(), sizes.back()})
      if (percent != 100)
        for (const Shape& s : base)
          out.push_back({s.name + " at " + std::to_string(percent) + "%", s.w, s.h, percent / 100.0f, {}});
    const ScreenProfile phone = phoneScreen();
    out.push_back({"phone", 2532, 1170, 1, phone});
    auto touchSizes = DesktopSettings::interfaceSizes(true);
    for (int percent : {touchSizes.front(), touchSizes.back()})
      if (percent != 100) out.push_back({"phone at " + std::to_string(percent) + "%", 2532, 1170, percent / 100.0f, phone});
    return out;
  }();
  return all;
}

struct Finding {
  std::string screen, problem;
  std::vector<std::string> shapes;  // where it shows
};
std::vector<Finding>& findings() {
  static std::vector<Finding> f;
  return f;
}
int& screensChecked() {
  static int n = 0;
  return n;
}

const ScenarioRegistration regLayout([] {
  registerScenarioCommand({
      "layout",
      ScenarioCommand::When::AfterLaunch,
      [](const std::vector<ScenarioToken>& a) {
        bool ok = !a.empty() && a[0].quoted && (a.size() == 1 || (a[1].text == "needs" && a.size() > 2));
        return ok ? "" : "layout expects the screen's name in quotes, then optionally: needs /PATH ...";
      },
      [](const std::vector<ScenarioToken>& a, ScenarioWorld&) -> std::string {
        ++screensChecked();
        std::vector<std::string> needed;
        for (size_t i = 2; i < a.size(); ++i) needed.push_back(a[i].text);
        for (const Shape& sh : shapes())
          for (auto& p : checkLayoutNow(UiCanvas::forWindow(sh.w, sh.h, sh.interfaceSize, sh.screen), needed)) {
            auto& f = findings();
            auto it = std::find_if(f.begin(), f.end(), [&](auto& x) { return x.screen == a[0].text && x.problem == p; });
            if (it == f.end()) f.push_back({a[0].text, p, {sh.name}});
            else if (std::find(it->shapes.begin(), it->shapes.end(), sh.name) == it->shapes.end()) it->shapes.push_back(sh.name);
          }
        return "";
      },
      nullptr,
  });
});

}  // namespace

int checkLayoutMain(int argc, char** argv) {
  namespace fs = std::filesystem;
  RunnerOptions o;
  o.baseDir = GameApp::findBaseDir();
  o.quiet = true;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--check-layout" || a == "--quiet") continue;
    if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "truckgame: --check-layout takes walk files only, not '%s'\n", a.c_str());
      return 2;
    }
    files.push_back(a);
  }
  if (files.empty()) {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(o.baseDir + "/tools/layout", ec))
      if (e.path().extension() == ".scn") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
      std::fprintf(stderr, "truckgame: --check-layout: no walks in %s/tools/layout\n", o.baseDir.c_str());
      return 2;
    }
  }
  // In this process, one walk after another, so the findings stay here.
  bool ok = true;
  for (auto& f : files) {
    fs::path dir = fs::temp_directory_path() / ("truckgame-layout-" + std::to_string(getpid()));
    fs::create_directories(dir);
    ok = scn::runFile(f, dir.string(), o) && ok;
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  auto joined = [](const std::vector<std::string>& names) {
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
  };
  for (auto& f : findings())
    std::printf("LAYOUT %s [%s]: %s\n", f.screen.c_str(), joined(f.shapes).c_str(), f.problem.c_str());
  std::vector<std::string> shapeNames;
  for (const Shape& sh : shapes()) shapeNames.push_back(sh.name);
  std::printf("layout: %d screens checked at %s; %zu problems\n", screensChecked(), joined(shapeNames).c_str(), findings().size());
  return ok && findings().empty() ? 0 : 1;
}
