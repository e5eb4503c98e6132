// Draws every interface picture of the game into assets/ui/ (the files are checked in):
//   ui_art OUT_DIR
// Each picture is one function below, drawn at the size it is shown at on a 3840x2160 screen
// (the largest widget showing it, at twice the 1920x1080 layout), so that none is enlarged there;
// the loading background, a whole screen, is drawn for 1920x1080 to keep its file and texture small.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

using namespace art;

namespace {

const RGBA kInk = hex(0x1B1F24), kWhite = hex(0xF8F9FA), kNavy = hex(0x14213D), kOrange = hex(0xF08C00);
const RGBA kGold = hex(0xF6C343), kGoldDeep = hex(0xE09A13), kGoldRim = hex(0x9C6608);

// The shape turned by `deg` degrees about c.
Sdf turned(Sdf s, V2 c, float deg) {
  // The sample point is turned back by the angle before the shape is asked, which turns the shape
  // itself forward. With y growing downward, positive degrees go clockwise: at -90 a point 10
  // above c reads the shape 10 to the right of c, so a right-pointing arrow points up. Rotation
  // keeps distances, so outline widths stay true.
  float a = deg * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
  // Captured by value, since the returned function outlives this call's locals.
  return [=](V2 p) {
    float x = p.x - c.x, y = p.y - c.y;
    return s({c.x + x * cs + y * sn, c.y - x * sn + y * cs});
  };
}
// Flips about the vertical line x = width / 2, so a shape that is not centred there also changes
// place. With width 128, a bar at x 89 moves to x 39.
Sdf mirrored(Sdf s, float width) {
  return [=](V2 p) { return s({width - p.x, p.y}); };
}

void coin(Image& im) {
  // Coordinates are laid out on a grid 128 units wide, and k turns units into pixels: 2 for a 256
  // pixel picture. The other drawing functions with a k scale the same way, some from the height
  // or a different grid size, so a picture can be resized without touching its shapes.
  float k = im.width() / 128.0f;
  V2 c{64 * k, 64 * k};
  im.shadow(circle(c, 58 * k), {0, 4 * k}, 6 * k, 0.35f);
  im.fill(circle(c, 58 * k), kGoldRim);
  // Painted over the larger rim disc, so the 5 units between radius 53 and 58 stay visible as the
  // edge. The order of the fills matters here.
  im.fill(circle(c, 53 * k), radial({52 * k, 48 * k}, 70 * k, hex(0xFFE38A), kGoldDeep));
  im.fill(ring(c, 42 * k, 4 * k), alpha(hex(0xB87A0B), 0.8f));
  std::vector<V2> star;
  // Ten corners 36 degrees apart, alternating between radius 27 and 12, make five points. Starting
  // at -90 degrees puts the first tip straight up: at k = 2 it lies 54 pixels above the star's
  // centre, which is itself 4 pixels below the coin's.
  for (int i = 0; i < 10; ++i) {
    float a = -3.14159265f / 2 + i * 3.14159265f / 5, r = (i % 2 ? 12 : 27) * k;
    star.push_back({c.x + r * std::cos(a), c.y + 2 * k + r * std::sin(a)});
  }
  im.badge(polygon(star), vertical(36 * k, hex(0xFFF5CC), 92 * k, hex(0xFFD43B)), hex(0xB87A0B), 3 * k);
  // The box spans x 14 to 66 and y 14 to 58, which keeps only the upper left arc of the ring as a
  // highlight.
  im.fill(intersect(ring(c, 47 * k, 5 * k), box({40 * k, 36 * k}, {26 * k, 22 * k})), alpha(kWhite, 0.45f), 2 * k);
}

void lock(Image& im) {
  float k = im.width() / 128.0f;
  // The box cuts the ring off below y 62. The legs added next are centred at x 40 and 88, the
  // ring's radius of 24 either side of 64, so they carry on from the arc without a step.
  Sdf shackle = intersect(ring({64 * k, 50 * k}, 24 * k, 12 * k), box({64 * k, 36 * k}, {40 * k, 26 * k}));
  shackle = unite(shackle, unite(box({40 * k, 62 * k}, {6 * k, 10 * k}), box({88 * k, 62 * k}, {6 * k, 10 * k})));
  Sdf body = box({64 * k, 86 * k}, {40 * k, 30 * k}, 10 * k);
  im.shadow(unite(shackle, body), {0, 4 * k}, 6 * k);
  im.badge(shackle, vertical(20 * k, hex(0xDEE2E6), 70 * k, hex(0x868E96)), hex(0x343A40), 3 * k);
  // Drawn after the shackle so that it covers the leg ends: the legs run down to y 72, while the
  // body starts at y 56.
  im.badge(body, vertical(56 * k, hex(0xFFD43B), 116 * k, hex(0xE8590C)), hex(0x7A3B00), 4 * k);
  im.fill(unite(circle({64 * k, 80 * k}, 8 * k), polygon({{58 * k, 82 * k}, {70 * k, 82 * k}, {66 * k, 100 * k}, {62 * k, 100 * k}})),
          hex(0x3B1F00));
}

void hand(Image& im) {  // a pointing hand, the finger up and to the left
  float k = im.width() / 128.0f;
  Sdf finger = segment({60 * k, 22 * k}, {60 * k, 70 * k}, 22 * k);
  Sdf palm = box({70 * k, 88 * k}, {26 * k, 24 * k}, 14 * k);
  Sdf knuckles = unite(segment({76 * k, 66 * k}, {76 * k, 76 * k}, 18 * k), segment({92 * k, 70 * k}, {92 * k, 80 * k}, 16 * k));
  Sdf thumb = segment({38 * k, 84 * k}, {50 * k, 96 * k}, 18 * k);
  // The parts are joined upright and turned once about the picture's centre, so they keep their
  // fit and share one outline. The fingertip at (60, 22) ends up near (40, 30).
  Sdf whole = turned(unite(unite(finger, palm), unite(knuckles, thumb)), {64 * k, 64 * k}, -30);
  im.shadow(whole, {3 * k, 5 * k}, 6 * k);
  im.badge(whole, vertical(10 * k, hex(0xFFFFFF), 120 * k, hex(0xFFE8CC)), kInk, 4 * k);
  // Built around the fingertip's upright position, then given the same pivot and angle as the
  // hand. Change both turns together or the arc leaves the finger.
  Sdf tap = turned(intersect(ring({60 * k, 22 * k}, 20 * k, 4 * k), box({60 * k, 4 * k}, {30 * k, 14 * k})), {64 * k, 64 * k}, -30);
  im.fill(tap, alpha(kWhite, 0.9f));
}

// The disc behind the music buttons. Each of them calls this before filling its white sign, as the
// disc would otherwise cover it.
void musicBase(Image& im) {
  float k = im.width() / 128.0f;
  V2 c{64 * k, 64 * k};
  im.shadow(circle(c, 56 * k), {0, 4 * k}, 6 * k);
  im.fill(circle(c, 56 * k), kOrange);
  im.fill(circle(c, 50 * k), vertical(14 * k, hex(0x2B3F6B), 114 * k, hex(0x15213B)));
}
void musicPlay(Image& im) {
  float k = im.width() / 128.0f;
  musicBase(im);
  im.fill(offset(polygon({{52 * k, 40 * k}, {52 * k, 88 * k}, {90 * k, 64 * k}}), 2 * k), kWhite);
}
void musicPause(Image& im) {
  float k = im.width() / 128.0f;
  musicBase(im);
  im.fill(unite(box({52 * k, 64 * k}, {7 * k, 22 * k}, 3 * k), box({76 * k, 64 * k}, {7 * k, 22 * k}, 3 * k)), kWhite);
}
void musicNext(Image& im) {
  float k = im.width() / 128.0f;
  musicBase(im);
  Sdf g = unite(polygon({{38 * k, 44 * k}, {38 * k, 84 * k}, {62 * k, 64 * k}}), polygon({{62 * k, 44 * k}, {62 * k, 84 * k}, {86 * k, 64 * k}}));
  im.fill(unite(g, box({89 * k, 64 * k}, {4 * k, 20 * k}, 2 * k)), kWhite);
}
void musicPrevious(Image& im) {
  float k = im.width() / 128.0f, w = static_cast<float>(im.width());
  musicBase(im);
  Sdf g = unite(polygon({{38 * k, 44 * k}, {38 * k, 84 * k}, {62 * k, 64 * k}}), polygon({{62 * k, 44 * k}, {62 * k, 84 * k}, {86 * k, 64 * k}}));
  // Uses the same sign as musicNext, flipped as a whole, so the bar moves from x 89 to x 39. The
  // coordinates are repeated rather than shared: a change to one sign has to be made in both.
  im.fill(mirrored(unite(g, box({89 * k, 64 * k}, {4 * k, 20 * k}, 2 * k)), w), kWhite);
}
void musicNote(Image& im) {  // the folded music player: two quavers joined by a beam
  float k = im.width() / 128.0f;
  musicBase(im);
  // Each head tilts about its own centre, so its place does not shift. The right head, its stem
  // and the beam's right end all sit 6 units higher than on the left, which keeps the stems
  // equally long.
  Sdf heads = unite(turned(box({48 * k, 86 * k}, {12 * k, 9 * k}, 8 * k), {48 * k, 86 * k}, -20),
                    turned(box({82 * k, 80 * k}, {12 * k, 9 * k}, 8 * k), {82 * k, 80 * k}, -20));
  Sdf stems = unite(box({58 * k, 62 * k}, {3 * k, 24 * k}), box({92 * k, 56 * k}, {3 * k, 24 * k}));
  Sdf beam = polygon({{55 * k, 36 * k}, {95 * k, 30 * k}, {95 * k, 42 * k}, {55 * k, 48 * k}});
  im.fill(unite(heads, unite(stems, beam)), kWhite);
}

// An arrow pointing right, inside a w x h box centred at c.
Sdf arrowRight(V2 c, float w, float h) {
  // xm is where the shaft meets the head, just right of the middle, and t is half the shaft's
  // thickness. For w = 104 and h = 96 centred at 64, the shaft runs from x 12 to 69.2 and the head
  // from there to 116.
  float x0 = c.x - w / 2, x1 = c.x + w / 2, xm = c.x + w * 0.05f, t = h * 0.22f;
  return polygon({{x0, c.y - t}, {xm, c.y - t}, {xm, c.y - h / 2}, {x1, c.y}, {xm, c.y + h / 2}, {xm, c.y + t}, {x0, c.y + t}});
}

void indicator(Image& im, bool left) {
  float k = im.width() / 128.0f, w = static_cast<float>(im.width());
  Sdf a = offset(arrowRight({64 * k, 64 * k}, 104 * k, 96 * k), 2 * k);
  // Mirrored before the shadow and gradient are applied, so both directions are lit alike and the
  // shadow falls the same way.
  if (left) a = mirrored(a, w);
  im.shadow(a, {0, 4 * k}, 5 * k);
  im.badge(a, vertical(16 * k, hex(0x8CE99A), 112 * k, hex(0x2F9E44)), hex(0x1B4D22), 5 * k);
}
void indicatorLeft(Image& im) { indicator(im, true); }
void indicatorRight(Image& im) { indicator(im, false); }

void goalArrow(Image& im) {
  float k = im.width() / 128.0f;
  // Turning by -90 makes the arrow point up. The shadow offset and gradient below are in picture
  // coordinates, so they still run downward, from the tip to the tail.
  Sdf a = turned(offset(arrowRight({64 * k, 64 * k}, 100 * k, 104 * k), 2 * k), {64 * k, 64 * k}, -90);
  im.shadow(a, {0, 5 * k}, 6 * k);
  im.badge(a, vertical(10 * k, hex(0xFFE066), 118 * k, hex(0xF59F00)), hex(0x5C3A00), 5 * k);
}

// Every length is a fraction of r, so the wheel scales with its radius alone. The opacity a goes
// into the colours of the wheel, grips and centre cap, but not into the shadow call.
void wheelShape(Image& im, V2 c, float r, float a) {
  Sdf rim = ring(c, r * 0.82f, r * 0.26f);
  Sdf hub = circle(c, r * 0.24f);
  Sdf spokes = unite(segment({c.x - r * 0.8f, c.y + r * 0.05f}, {c.x + r * 0.8f, c.y + r * 0.05f}, r * 0.16f),
                     segment(c, {c.x, c.y + r * 0.8f}, r * 0.18f));
  Sdf wheel = unite(rim, unite(hub, spokes));
  im.shadow(wheel, {0, r * 0.05f}, r * 0.06f);
  im.badge(wheel, vertical(c.y - r, alpha(hex(0x5C636A), a), c.y + r, alpha(hex(0x212529), a)), alpha(kInk, a), r * 0.03f);
  // Cut out of the rim itself, so the coloured grips follow its curve at the left and right. The
  // offset on the next line equals the badge's outline width, r * 0.03; keep the two in step.
  Sdf grips = intersect(rim, unite(box({c.x - r * 0.82f, c.y}, {r * 0.2f, r * 0.3f}), box({c.x + r * 0.82f, c.y}, {r * 0.2f, r * 0.3f})));
  im.fill(offset(grips, -r * 0.03f), alpha(kOrange, a));
  im.fill(circle(c, r * 0.12f), alpha(hex(0xADB5BD), a));
}
void steeringWheel(Image& im) { wheelShape(im, {im.width() / 2.0f, im.height() / 2.0f}, im.width() * 0.47f, 0.92f); }
void controlsWheel(Image& im) { wheelShape(im, {im.width() / 2.0f, im.height() / 2.0f}, im.height() * 0.44f, 1); }

// s is half the key's side, so s = 34 gives a key 68 wide.
void key(Image& im, V2 c, float s, bool left) {
  Sdf k = box(c, {s, s}, s * 0.25f);
  im.shadow(k, {0, s * 0.1f}, s * 0.1f);
  im.badge(k, vertical(c.y - s, hex(0x495057), c.y + s, hex(0x212529)), kInk, s * 0.06f);
  Sdf a = arrowRight(c, s * 1.1f, s * 1.1f);
  // Turned about the key's own centre rather than mirrored, because mirrored() flips about the
  // middle of a picture and would move a key that is not there. The arrow is symmetric top to
  // bottom, so half a turn equals a flip.
  im.fill(left ? turned(a, c, 180) : a, kWhite);
}
// half holds half the width and half the height, as box() takes them. The corner radius, shadow
// and outline follow half.x, so a taller pedal keeps the same edge.
void pedal(Image& im, V2 c, V2 half, RGBA accent) {
  Sdf p = box(c, half, half.x * 0.3f);
  im.shadow(p, {0, half.x * 0.15f}, half.x * 0.15f);
  im.badge(p, vertical(c.y - half.y, hex(0x495057), c.y + half.y, hex(0x212529)), kInk, half.x * 0.08f);
  // Five tread bars spaced evenly about the centre, the outer ones at 0.64 of the half height.
  // With a half height of 62 they are 19.84 apart and end 39.68 from the centre.
  for (int i = -2; i <= 2; ++i)
    im.fill(box({c.x, c.y + i * half.y * 0.32f}, {half.x * 0.62f, half.y * 0.05f}, half.y * 0.05f), alpha(accent, 0.9f));
}
void controlsTouch(Image& im) {
  // Scaled by height, so a 770x440 picture is 336 units wide and 192 high; x positions here may go
  // up to 336, not 192.
  float k = im.height() / 192.0f;
  key(im, {58 * k, 120 * k}, 34 * k, true);
  key(im, {140 * k, 120 * k}, 34 * k, false);
  pedal(im, {236 * k, 116 * k}, {22 * k, 40 * k}, hex(0xE03131));
  pedal(im, {292 * k, 100 * k}, {26 * k, 62 * k}, hex(0x51CF66));
}
// The on-screen driving controls: pedals and steering keys, each filling its picture.
void pedalGas(Image& im) { pedal(im, {im.width() / 2.0f, im.height() / 2.0f}, {im.width() * 0.36f, im.height() * 0.42f}, hex(0x51CF66)); }
void pedalBrake(Image& im) { pedal(im, {im.width() / 2.0f, im.height() / 2.0f}, {im.width() * 0.36f, im.height() * 0.40f}, hex(0xE03131)); }
void steerLeft(Image& im) { key(im, {im.width() / 2.0f, im.height() / 2.0f}, im.width() * 0.40f, true); }
void steerRight(Image& im) { key(im, {im.width() / 2.0f, im.height() / 2.0f}, im.width() * 0.40f, false); }
void controlsTilt(Image& im) {
  float k = im.height() / 192.0f;
  V2 c{im.width() / 2.0f, 104 * k};
  Sdf phone = turned(box(c, {88 * k, 46 * k}, 14 * k), c, -14);
  im.shadow(phone, {0, 5 * k}, 6 * k);
  im.badge(phone, solid(hex(0x212529)), hex(0x0B0D0F), 3 * k);
  // The screen shares the body's centre and angle, which keeps its border even along each side.
  // Its gradient is not turned and stays vertical in the picture.
  im.fill(turned(box(c, {74 * k, 36 * k}, 6 * k), c, -14), vertical(60 * k, hex(0x74C0FC), 150 * k, hex(0x1971C2)));
  // One pass per side. The signs chosen by left make the right arrow the exact reflection of the
  // left: in a 336 unit wide picture the tips lie at x 38 and 298.
  for (bool left : {true, false}) {
    float x = left ? 40 * k : im.width() - 40 * k;
    // The ring's centre lies 40 units towards the phone and the box keeps only the ring's outer
    // part, so each arc bulges away from the phone.
    Sdf arc = intersect(ring({x + (left ? 40 : -40) * k, 60 * k}, 44 * k, 8 * k), box({x, 40 * k}, {24 * k, 30 * k}));
    im.fill(arc, kOrange);
    V2 tip{x + (left ? -2 : 2) * k, 84 * k};
    im.fill(polygon({{tip.x - 12 * k, tip.y - 6 * k}, {tip.x + 12 * k, tip.y - 6 * k}, {tip.x, tip.y + 12 * k}}), kOrange);
  }
}

void joystick(Image& im) {
  float k = im.width() / 256.0f;
  V2 c{128 * k, 128 * k};
  im.fill(circle(c, 124 * k), alpha(hex(0x000000), 0.28f));
  im.fill(ring(c, 118 * k, 8 * k), alpha(kWhite, 0.55f));
  im.shadow(circle(c, 52 * k), {0, 6 * k}, 8 * k);
  // The gradient's centre is up and to the left of the knob's, which makes the flat disc look
  // domed.
  im.fill(circle(c, 52 * k), radial({116 * k, 112 * k}, 64 * k, hex(0xF1F3F5), hex(0x868E96)));
}

}  // namespace

namespace pictures {
// The value of which picks the picture. main passes 0-2 to truck, 0-1 to offer, 0-13 to scene and
// 0-3 to loading.
void truck(Image& im, int which);
void offer(Image& im, int which);
void scene(Image& im, int which);
void loadingBackground(Image& im);
void loading(Image& im, int which);
}  // namespace pictures

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ui_art OUT_DIR\n");
    // Exit codes: 2 for wrong arguments, 1 if at least one picture could not be saved, 0 when all
    // were written.
    return 2;
  }
  struct Job {
    // Used as the file name without its extension, so renaming a job renames the picture it
    // writes.
    std::string name;
    int w, h;
    std::function<void(Image&)> draw;
  };
  std::vector<Job> jobs = {
      {"coin", 256, 256, coin},
      {"lock", 256, 256, lock},
      {"hand", 320, 320, hand},
      {"music_play", 192, 192, musicPlay},
      {"music_pause", 192, 192, musicPause},
      {"music_next", 192, 192, musicNext},
      {"music_previous", 192, 192, musicPrevious},
      {"music_note", 192, 192, musicNote},
      {"indicator_left", 192, 192, indicatorLeft},
      {"indicator_right", 192, 192, indicatorRight},
      {"arrow", 256, 256, goalArrow},
      {"steering_wheel", 640, 640, steeringWheel},
      {"controls_wheel", 770, 440, controlsWheel},
      {"controls_touch", 770, 440, controlsTouch},
      {"controls_tilt", 770, 440, controlsTilt},
      {"joystick", 520, 520, joystick},
      {"pedal_gas", 400, 520, pedalGas},
      {"pedal_brake", 220, 380, pedalBrake},
      {"steer_left", 384, 384, steerLeft},
      {"steer_right", 384, 384, steerRight},
      {"loading_background", 1920, 1080, pictures::loadingBackground},
      {"loading_cargo", 960, 540, [](Image& im) { pictures::loading(im, 0); }},
      {"loading_timber", 960, 540, [](Image& im) { pictures::loading(im, 1); }},
      {"loading_bottles", 960, 540, [](Image& im) { pictures::loading(im, 2); }},
      {"loading_animals", 960, 540, [](Image& im) { pictures::loading(im, 3); }},
  };
  // The jobs run after this loop has ended, so t is captured by value; a reference would dangle.
  // Names count from 1 and indices from 0: truck1 is drawn with which = 0. The loops below capture
  // their counters the same way.
  for (int t = 0; t < 3; ++t)
    jobs.push_back({"truck" + std::to_string(t + 1), 600, 400, [t](Image& im) { pictures::truck(im, t); }});
  for (int o = 0; o < 2; ++o)
    jobs.push_back({o == 0 ? "offer_first" : "offer_second", 520, 320, [o](Image& im) { pictures::offer(im, o); }});
  // Scenes: 0-9 the levels' thumbnails, then mode 1, mode 2, day, night.
  const char* sceneNames[] = {"level0", "level1", "level2", "level3", "level4", "level5", "level6",
                              "level7", "level8", "level9", "mode1", "mode2", "day", "night"};
  // The position in sceneNames is also the index given to scene(), so the order matters. A new
  // scene needs a name there and a higher bound here, and s >= 10 decides which ones get the wide
  // 840x600 size instead of 448x448.
  for (int s = 0; s < 14; ++s) {
    bool wide = s >= 10;
    jobs.push_back({sceneNames[s], wide ? 840 : 448, wide ? 600 : 448, [s](Image& im) { pictures::scene(im, s); }});
  }
  int failures = 0;
  // Each image lives for one pass only, so the pictures are not all held in memory together.
  for (auto& j : jobs) {
    Image im(j.w, j.h);
    j.draw(im);
    std::string err = im.save(std::string(argv[1]) + "/" + j.name + ".png");
    // An empty string means the file was saved. A failure is reported and counted but does not
    // stop the rest.
    if (!err.empty()) {
      std::fprintf(stderr, "ui_art: %s\n", err.c_str());
      ++failures;
    }
  }
  // Counts only what was saved: of 44 jobs with 2 failures it prints 42, and the exit code is 1.
  std::printf("ui_art: %zu pictures in %s\n", jobs.size() - failures, argv[1]);
  return failures ? 1 : 0;
}
