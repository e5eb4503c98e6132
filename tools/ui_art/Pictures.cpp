// The bigger pictures: trucks seen from the side, offer cards, landscape thumbnails for
// the levels, modes and lighting, and the loading screen's backdrop.
#include <cmath>

#include "Canvas.h"

using namespace art;

namespace {

// Builds each picture back to front on an Image, so call order decides what hides what. The
// unnamed namespace's painters draw one object from an anchor point and a scale, and the functions
// in pictures work out those positions and scales from the image's size. scene and
// loadingBackground take their colours and road curve from lookOf and hand them on as a Look.
// Image y grows downward, so heights above an anchor are negative. No state is kept between calls,
// so the same size and index give the same picture.
const RGBA kInk = hex(0x1B1F24), kWhite = hex(0xF8F9FA);

// A small deterministic hash for the scenes' scattered details.
float noise(int i, int salt) {
  // Unsigned arithmetic wraps on overflow, so the big products are well defined and an (i, salt)
  // pair gives the same value on every run. A different salt gives an unrelated series for the
  // same i.
  unsigned h = static_cast<unsigned>(i) * 374761393u + static_cast<unsigned>(salt) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // The low 16 bits over 65535 give 0 to 1, both ends included; noise(0, 0) is exactly 0.
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

void wheel(Image& im, V2 c, float r) {
  im.fill(circle(c, r), hex(0x212529));
  im.fill(circle(c, r * 0.55f), hex(0xADB5BD));
  im.fill(circle(c, r * 0.2f), hex(0x495057));
}

// A truck seen from the left, its cab to the right, standing on y = ground.
void truckAt(Image& im, V2 at, float s, RGBA body, RGBA box) {
  // P turns truck units into pixels: with at = {500, 400} and s = 2, P(-60, -52) is {380, 296}.
  // Half extents, radii and line widths don't pass through P, so they carry their own factor s.
  auto P = [&](float x, float y) { return V2{at.x + x * s, at.y + y * s}; };
  Sdf trailer = art::box(P(-60, -52), {80 * s, 44 * s}, 6 * s);
  Sdf cab = polygon({P(24, -78), P(70, -78), P(92, -46), P(94, -10), P(24, -10)});
  Sdf chassis = art::box(P(0, -8), {140 * s, 7 * s}, 3 * s);
  im.fill(art::box(P(0, 2), {150 * s, 6 * s}, 6 * s), alpha(hex(0x000000), 0.3f), 6 * s);
  im.badge(chassis, solid(hex(0x343A40)), kInk, 2 * s);
  // Gradient ends are absolute image heights and must follow the shape by hand: the trailer's
  // centre at -52 with half height 44 spans -96 to -8, the same two numbers as here.
  im.badge(trailer, vertical(at.y - 96 * s, box, at.y - 8 * s, mix(box, hex(0x000000), 0.25f)), kInk, 3 * s);
  im.fill(art::box(P(-60, -52), {70 * s, 3 * s}), alpha(kWhite, 0.25f));
  im.badge(cab, vertical(at.y - 78 * s, body, at.y - 10 * s, mix(body, hex(0x000000), 0.3f)), kInk, 3 * s);
  im.fill(polygon({P(50, -72), P(66, -72), P(84, -46), P(50, -46)}), vertical(at.y - 72 * s, hex(0xD0EBFF), at.y - 46 * s, hex(0x74C0FC)));
  im.fill(art::box(P(90, -18), {5 * s, 4 * s}, 2 * s), hex(0xFFE066));
  // Painted last to cover the chassis. The centres lie 4 units above at.y and the radius is 15, so
  // the tyres reach 11 units below it.
  for (float x : {-110.0f, -78.0f, 58.0f}) wheel(im, P(x, -4), 15 * s);
}

// A flatbed truck seen from the left, its cab to the right, standing on y = ground; the bed
// is 160 units long and its top stands 26 units up.
void flatbedAt(Image& im, V2 at, float s, RGBA body) {
  auto P = [&](float x, float y) { return V2{at.x + x * s, at.y + y * s}; };
  im.fill(art::box(P(0, 2), {150 * s, 6 * s}, 6 * s), alpha(hex(0x000000), 0.3f), 6 * s);
  im.badge(art::box(P(0, -8), {140 * s, 7 * s}, 3 * s), solid(hex(0x343A40)), kInk, 2 * s);
  // Centre -20 less half height 6 puts the bed's top at -26, the level on which loading() sets its
  // cargo. Moving the bed means moving that cargo too.
  im.badge(art::box(P(-60, -20), {82 * s, 6 * s}, 2 * s), solid(hex(0x8C6A4A)), kInk, 2 * s);  // the bed
  for (float x : {-138.0f, -60.0f, 18.0f})  // stakes
    im.fill(art::box(P(x, -34), {2.5f * s, 12 * s}), hex(0x495057));
  Sdf cab = polygon({P(24, -78), P(70, -78), P(92, -46), P(94, -10), P(24, -10)});
  im.badge(cab, vertical(at.y - 78 * s, body, at.y - 10 * s, mix(body, hex(0x000000), 0.3f)), kInk, 3 * s);
  im.fill(polygon({P(50, -72), P(66, -72), P(84, -46), P(50, -46)}), vertical(at.y - 72 * s, hex(0xD0EBFF), at.y - 46 * s, hex(0x74C0FC)));
  im.fill(art::box(P(90, -18), {5 * s, 4 * s}, 2 * s), hex(0xFFE066));
  for (float x : {-110.0f, -78.0f, 58.0f}) wheel(im, P(x, -4), 15 * s);
}

// half is half the width; the half height is 0.8 of it. A crate with half = 20 is 40 wide and 32
// high, so its centre must be 16 above whatever it stands on.
void crate(Image& im, V2 c, float half) {
  Sdf b = art::box(c, {half, half * 0.8f}, half * 0.08f);
  im.badge(b, vertical(c.y - half, hex(0xE0A458), c.y + half, hex(0xB07035)), hex(0x5C3A1E), half * 0.1f);
  im.fill(segment({c.x - half * 0.8f, c.y - half * 0.6f}, {c.x + half * 0.8f, c.y + half * 0.6f}, half * 0.1f), alpha(hex(0x5C3A1E), 0.7f));
}

void timber(Image& im, V2 c, float len, float r) {  // one log lying along x, its cut end to the right
  Sdf log = art::box(c, {len / 2, r}, r);
  im.badge(log, vertical(c.y - r, hex(0xA0703F), c.y + r, hex(0x6B4423)), hex(0x3E2714), r * 0.18f);
  // The log's corners are rounded by its full radius, so the cut end's circle is centred r inside
  // the right tip: with len 140 and r 7, 63 to the right of the middle.
  V2 end{c.x + len / 2 - r, c.y};
  im.fill(circle(end, r * 0.8f), hex(0xE8C39E));
  im.fill(ring(end, r * 0.45f, r * 0.08f), alpha(hex(0x8C5A2B), 0.8f));
}

void bottleCrate(Image& im, V2 c, float half) {  // a crate of bottles, their necks showing
  for (int i = 0; i < 4; ++i) {
    // The four offsets are -0.72, -0.24, 0.24 and 0.72 of half, even about the middle. The bottles
    // come before the crate so that its front hides their lower parts.
    float x = c.x - half * 0.72f + i * half * 0.48f;
    im.badge(box({x, c.y - half * 0.75f}, {half * 0.13f, half * 0.32f}, half * 0.1f), solid(hex(0x2B8A3E)), hex(0x123D1C), half * 0.04f);
    im.fill(box({x, c.y - half * 1.12f}, {half * 0.06f, half * 0.12f}), hex(0x123D1C));
  }
  Sdf b = art::box({c.x, c.y}, {half, half * 0.55f}, half * 0.08f);
  im.badge(b, vertical(c.y - half, hex(0x4DABF7), c.y + half, hex(0x1864AB)), hex(0x0B3A66), half * 0.08f);
}

void cow(Image& im, V2 feet, float s, bool facingLeft) {  // standing on y = feet, about 60 s long
  // The sign flips x offsets about the feet and nothing else; the boxes and circles are
  // symmetrical, so mirroring their centres turns the whole animal round.
  float f = facingLeft ? -1.0f : 1.0f;
  auto P = [&](float x, float y) { return V2{feet.x + x * s * f, feet.y + y * s}; };
  for (float x : {-20.0f, -12.0f, 14.0f, 22.0f}) im.fill(art::box(P(x, -9), {2.5f * s, 9 * s}, 1.5f * s), hex(0x343A40));
  Sdf body = art::box(P(0, -26), {28 * s, 12 * s}, 8 * s);
  im.badge(body, solid(hex(0xF8F9FA)), kInk, 1.6f * s);
  im.fill(circle(P(-8, -28), 7 * s), hex(0x343A40));
  im.fill(circle(P(12, -24), 5 * s), hex(0x343A40));
  Sdf head = art::box(P(33, -34), {8 * s, 7 * s}, 4 * s);
  im.badge(head, solid(hex(0xF8F9FA)), kInk, 1.6f * s);
  im.fill(art::box(P(38, -30), {4 * s, 3.5f * s}, 2 * s), hex(0xFFC9C9));
  im.fill(segment(P(29, -41), P(26, -46), 1.6f * s), hex(0xE9ECEF));
}

// Two short strokes either side of what swings on a rope.
void swingMarks(Image& im, V2 c, float half, float s) {
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < 2; ++i) {
      // half is already in pixels, while the gaps scale with s: the strokes stand 8 and 17 units
      // beyond the edge. The outer one is shorter, 14 units against 20, and fainter.
      float x = c.x + side * (half + (8 + 9 * i) * s);
      im.fill(segment({x, c.y - (10 - 3 * i) * s}, {x, c.y + (10 - 3 * i) * s}, 2.2f * s), alpha(kWhite, 0.85f - 0.3f * i));
    }
}

}  // namespace

namespace pictures {

// What goes on while a level loads its truck: a crane lowers a crate onto the bed beside
// the two already there (which 0), a loader's grapple swings logs onto it (1), a forklift
// lifts up a crate of bottles (2), a cow walks up a ramp after another (3).
void loading(Image& im, int which) {
  // which must be 0 to 3, because it indexes two four-entry tables below; the last else branch
  // draws picture 1.
  float w = static_cast<float>(im.width()), h = static_cast<float>(im.height()), k = w / 640;
  float ground = h * 0.8f;
  Sdf card = box({w / 2, h / 2}, {w / 2 - 4 * k, h / 2 - 4 * k}, 18 * k);
  im.fill(card, vertical(0, hex(0x4DABF7), ground, hex(0xD0EBFF)), 1.5f);
  // Intersecting with the card keeps the ground inside its rounded lower corners.
  im.fill(intersect(card, box({w / 2, (ground + h) / 2}, {w / 2, (h - ground) / 2})), vertical(ground, hex(0x868E96), h, hex(0x495057)));
  // The yard behind: a shed and a fence line.
  im.badge(box({w * 0.2f, ground - 60 * k}, {110 * k, 60 * k}, 2 * k), solid(hex(0xCED4DA)), alpha(kInk, 0.5f), 2 * k);
  im.fill(box({w * 0.2f, ground - 124 * k}, {118 * k, 6 * k}), hex(0xC92A2A));
  im.fill(box({w * 0.2f, ground - 38 * k}, {40 * k, 38 * k}), hex(0x495057));
  // The cow picture sets the truck furthest right to make room behind it. At w = 640 the truck
  // stands at 384 and the second cow at 384 - 218 * 1.55, about 46; with 0.43 she would fall off
  // the left edge.
  const float truckX[] = {0.43f, 0.43f, 0.52f, 0.6f};
  // This local name hides the truckAt function for the rest of the body.
  V2 truckAt{w * truckX[which], ground + 8 * k};
  float s = 1.55f * k;
  // The same mapping as P in flatbedAt, so cargo can be placed in the truck's own units; it must
  // use the same anchor and scale.
  auto bed = [&](float x, float y) { return V2{truckAt.x + x * s, truckAt.y + y * s}; };
  const RGBA cabs[] = {hex(0x1971C2), hex(0x2F9E44), hex(0xE8590C), hex(0xC92A2A)};
  flatbedAt(im, truckAt, s, cabs[which]);
  RGBA steel = hex(0xF59F00), dark = hex(0x343A40);
  if (which == 0) {
    // Crates 40 units wide stand 42 apart, at -118 and -76, which leaves -34 as the empty place;
    // the hanging crate uses that x.
    crate(im, bed(-118, -44), 20 * s);
    crate(im, bed(-76, -44), 20 * s);
    // A tower crane on the right: its jib over the bed, the trolley above the empty place.
    float mast = w * 0.86f, top = h * 0.12f;
    im.badge(box({mast, (top + ground) / 2}, {9 * k, (ground - top) / 2}), solid(steel), dark, 2 * k);
    for (float y = top + 20 * k; y < ground - 10 * k; y += 34 * k)
      im.fill(segment({mast - 8 * k, y}, {mast + 8 * k, y + 26 * k}, 1.6f * k), dark);
    im.badge(box({w * 0.55f, top}, {w * 0.34f, 7 * k}), solid(steel), dark, 2 * k);
    im.badge(box({mast + 40 * k, top + 10 * k}, {22 * k, 14 * k}, 2 * k), solid(hex(0x495057)), dark, 2 * k);
    V2 load = bed(-34, -96);
    float trolley = load.x;
    im.fill(box({trolley, top + 10 * k}, {12 * k, 5 * k}), dark);
    im.fill(segment({trolley, top + 14 * k}, {load.x, load.y - 30 * s}, 1.5f * k), dark);
    im.fill(ring({load.x, load.y - 26 * s}, 5 * k, 2 * k), dark);
    // The slings end 16 units above the load's centre, which is the crate's top edge (0.8 * 20).
    // The crate is painted afterwards, over their ends.
    im.fill(segment({load.x, load.y - 24 * s}, {load.x - 16 * s, load.y - 16 * s}, 1.2f * k), dark);
    im.fill(segment({load.x, load.y - 24 * s}, {load.x + 16 * s, load.y - 16 * s}, 1.2f * k), dark);
    crate(im, load, 20 * s);
    swingMarks(im, load, 20 * s, s);
  } else if (which == 2) {
    bottleCrate(im, bed(-76, -40), 20 * s);
    bottleCrate(im, bed(-34, -40), 20 * s);
    // A forklift behind the truck lifting the next crate up to the bed's tail.
    V2 lift = bed(-118, -62);
    float mast = bed(-144, 0).x;
    // The mast runs from 30 units above the lifted crate down to the ground, so its length follows
    // the height of lift.
    im.fill(box({mast, (lift.y - 30 * s + ground) / 2}, {2.5f * s, (ground - lift.y + 30 * s) / 2}), dark);
    // The forks start at the mast, at -144, and run to -92 under the crate, whose half height is
    // 11 units.
    im.fill(box({lift.x, lift.y + 12 * s}, {26 * s, 2.5f * s}), dark);
    im.badge(box({mast - 30 * s, ground - 26 * s}, {26 * s, 16 * s}, 4 * s), solid(steel), dark, 2 * s);
    im.badge(box({mast - 38 * s, ground - 56 * s}, {14 * s, 16 * s}, 3 * s), solid(alpha(hex(0xD0EBFF), 0.9f)), dark, 2 * s);
    wheel(im, {mast - 46 * s, ground - 8 * s}, 8 * s);
    wheel(im, {mast - 14 * s, ground - 8 * s}, 8 * s);
    bottleCrate(im, lift, 20 * s);
    swingMarks(im, lift, 20 * s, s);
  } else if (which == 3) {
    // Sides on the bed, a cow already in and another at the foot of the ramp.
    im.fill(box(bed(-60, -46), {80 * s, 2 * s}), hex(0x8C6A4A));
    cow(im, bed(-70, -26), 1.0f * s, false);
    V2 tail = bed(-140, -26);
    // A thin slanted plank from the bed's tail to the ground; the bed's top is at -26, hence the
    // tail's height.
    Sdf ramp = polygon({tail, {tail.x, tail.y + 4 * s}, {tail.x - 34 * s, ground}, {tail.x - 46 * s, ground}});
    im.badge(ramp, solid(hex(0x8C6A4A)), kInk, 1.5f * s);
    cow(im, {tail.x - 78 * s, ground}, 1.0f * s, false);
  } else {
    // The step of 14 is twice the radius, so each log rests on the one beneath: centres at -35,
    // -49 and -63.
    for (int i = 0; i < 3; ++i) timber(im, bed(-66, -35 - 14 * i), 140 * s, 7 * s);
    // A pile by the road and the loader's crane behind the cab, its grapple over the bed.
    timber(im, {w * 0.87f, ground - 9 * k}, 120 * k, 9 * k);
    timber(im, {w * 0.87f + 8 * k, ground - 27 * k}, 110 * k, 9 * k);
    // The arm's joints in bed units. Neighbouring segments share a joint, so moving one point
    // keeps the arm connected.
    V2 post = bed(12, -26), knee = bed(12, -110), elbow = bed(-30, -150), grip = bed(-66, -104);
    im.badge(segment(post, knee, 12 * s), solid(dark), kInk, 1.5f * s);
    im.badge(segment(knee, elbow, 9 * s), solid(steel), dark, 1.5f * s);
    im.badge(segment(elbow, {grip.x, grip.y - 30 * s}, 7 * s), solid(steel), dark, 1.5f * s);
    for (float side : {-1.0f, 1.0f})
      im.fill(segment({grip.x, grip.y - 28 * s}, {grip.x + side * 14 * s, grip.y + 6 * s}, 4 * s), dark);
    timber(im, {grip.x, grip.y - 6 * s}, 130 * s, 7 * s);
    timber(im, {grip.x + 4 * s, grip.y + 8 * s}, 124 * s, 7 * s);
    swingMarks(im, grip, 65 * s, s);
  }
}

// which must be 0 to 2. The ground shadow is 300 units wide, so a scale of width / 330 leaves a
// small margin at both sides.
void truck(Image& im, int which) {
  const RGBA bodies[] = {hex(0x1971C2), hex(0xE8590C), hex(0x2F9E44)};
  const RGBA boxes[] = {hex(0xE9ECEF), hex(0xFFD43B), hex(0xCED4DA)};
  float s = im.width() / 330.0f;
  truckAt(im, {im.width() * 0.52f, im.height() * 0.8f}, s, bodies[which], boxes[which]);
}

void offer(Image& im, int which) {
  // Sizes scale with the height here, not the width. A which of 0 draws the gold discs; any other
  // value draws the truck.
  float w = static_cast<float>(im.width()), h = static_cast<float>(im.height()), k = h / 160;
  Sdf card = box({w / 2, h / 2}, {w / 2 - 6 * k, h / 2 - 6 * k}, 18 * k);
  RGBA top = which == 0 ? hex(0x7048E8) : hex(0x0C8599), bottom = which == 0 ? hex(0xAE3EC9) : hex(0x2B8A3E);
  im.shadow(card, {0, 4 * k}, 6 * k);
  im.badge(card, vertical(0, top, h, bottom), alpha(kWhite, 0.7f), 3 * k);
  for (int i = 0; i < 14; ++i)  // sparkles
    im.fill(circle({w * noise(i, 7 + which), h * noise(i, 11 + which)}, (1 + 2 * noise(i, 3)) * k), alpha(kWhite, 0.5f));
  if (which == 0) {
    for (int i = 0; i < 3; ++i) {
      V2 c{w * 0.5f + (i - 1) * 34 * k, h * 0.58f - (i == 1 ? 16 : 0) * k};
      // Each disc's shadow is painted just before the disc, so it also falls on the neighbour
      // already there: the discs are 34 apart with radius 30 and overlap.
      im.shadow(circle(c, 30 * k), {0, 3 * k}, 4 * k);
      im.badge(circle(c, 30 * k), radial({c.x - 8 * k, c.y - 10 * k}, 40 * k, hex(0xFFE38A), hex(0xE09A13)), hex(0x9C6608), 4 * k);
      im.fill(ring(c, 19 * k, 3 * k), alpha(hex(0xB87A0B), 0.8f));
    }
  } else {
    truckAt(im, {w * 0.5f, h * 0.8f}, 0.9f * k, hex(0xF08C00), hex(0xF8F9FA));
  }
}

// lookOf fills this by position, so a field added or moved here must be matched in its three
// initialisers.
struct Look {
  RGBA skyTop, skyLow, far, near, ground, road;
  bool night;
  float bend;  // the road's curve, -1 left .. 1 right
  int props;   // 0 none, 1 warehouses, 2 trees, 3 water
};

// Indices below 10 vary by remainders; 11 is dusk, 13 night and the rest day, with a straight
// road. For 7: 7 % 3 = 1 gives dusk and trees, 7 >= 6 greys the far hills, and odd with 7 % 4 = 3
// bends the road by -(0.3 + 0.45) = -0.75.
Look lookOf(int which) {
  const Look day{hex(0x4DABF7), hex(0xD0EBFF), hex(0x74A57F), hex(0x4F8A5B), hex(0x8CBF6A), hex(0x495057), false, 0, 2};
  const Look dusk{hex(0x5F3DC4), hex(0xFFC078), hex(0x7B5E7B), hex(0x5C4B6B), hex(0xA9805A), hex(0x3D3A40), false, 0, 1};
  const Look night{hex(0x0B1027), hex(0x27365E), hex(0x1E2B47), hex(0x17233A), hex(0x223A2E), hex(0x2B2F36), true, 0, 2};
  Look l = which == 13 ? night : which == 11 ? dusk : day;
  if (which < 10) {
    l = which % 3 == 0 ? day : which % 3 == 1 ? dusk : day;
    if (which >= 6) l.far = mix(l.far, hex(0x868E96), 0.5f);  // mode 2's hill country
    l.props = 1 + which % 3;
    l.bend = (which % 2 ? -1.0f : 1.0f) * (0.3f + 0.15f * (which % 4));
  }
  if (which == 10) l.props = 1;
  return l;
}

// The outline starts and ends at the image's bottom corners, with 17 ridge points between. The
// sine stays between about 0.59 and 0.95 and the noise factor between 0.4 and 1, so the ridge
// stays above base. The part below base is left for the ground to cover.
void hills(Image& im, float base, float height, RGBA c, int salt) {
  float w = static_cast<float>(im.width());
  std::vector<V2> pts{{0, static_cast<float>(im.height())}};
  for (int i = 0; i <= 16; ++i) {
    float x = w * i / 16, y = base - height * (0.4f + 0.6f * noise(i, salt)) * std::sin(3.14159f * (i % 4 + 1) / 5);
    pts.push_back({x, y});
  }
  pts.push_back({w, static_cast<float>(im.height())});
  im.fill(polygon(pts), c, 1.5f);
}

void road(Image& im, float horizon, const Look& l) {
  float w = static_cast<float>(im.width()), h = static_cast<float>(im.height());
  std::vector<V2> left, right;
  for (int i = 0; i <= 20; ++i) {
    // t runs from 0 at the horizon to 1 at the bottom edge; squaring it packs the steps together
    // far away, which gives the perspective.
    float t = i / 20.0f, y = horizon + (h - horizon) * t * t;
    // The bend fades to nothing at the bottom, so the road meets the viewer in the middle. With w
    // = 320 and bend 0.3 its centre at the horizon is 160 + 33.6.
    float cx = w / 2 + l.bend * w * 0.35f * (1 - t) * (1 - t), half = w * (0.02f + 0.38f * t * t);
    left.push_back({cx - half, y});
    // Inserting at the front stores the right edge from bottom to top, so left followed by right
    // walks round the road without crossing itself.
    right.insert(right.begin(), {cx + half, y});
  }
  std::vector<V2> shape = left;
  shape.insert(shape.end(), right.begin(), right.end());
  im.fill(polygon(shape), l.road, 1.2f);
  for (int i = 2; i < 20; i += 3) {  // centre dashes
    float t0 = i / 20.0f, t1 = (i + 1.3f) / 20.0f;
    // Repeats the centre line from the loop above; props() uses it as well, so a change to the
    // curve must be made in all three places.
    auto at = [&](float t) { return V2{w / 2 + l.bend * w * 0.35f * (1 - t) * (1 - t), horizon + (h - horizon) * t * t}; };
    im.fill(segment(at(t0), at(t1), 1 + 5 * t1 * t1 * (w / 320)), alpha(hex(0xFFE066), 0.9f));
  }
}

void props(Image& im, float horizon, const Look& l) {
  float w = static_cast<float>(im.width()), h = static_cast<float>(im.height()), k = w / 320;
  for (int i = 0; i < 5; ++i) {
    float side = i % 2 ? 1.0f : -1.0f, t = 0.15f + 0.15f * i, y = horizon + (h - horizon) * t * t;
    // Props stand clear of the road: its half width is 0.02 + 0.38 t² of w, theirs 0.12 + 0.42 t².
    // At t = 0.75 and w = 320 the gap is 39.2 pixels and a warehouse roof reaches 38.4.
    float x = w / 2 + side * w * (0.12f + 0.42f * t * t) + l.bend * w * 0.35f * (1 - t) * (1 - t), s = (0.4f + 1.6f * t) * k;
    if (l.props == 1) {
      im.badge(box({x, y - 14 * s}, {22 * s, 14 * s}, 2 * s), solid(mix(hex(0xCED4DA), l.far, 0.3f)), alpha(kInk, 0.7f), 1.5f * s);
      im.fill(box({x, y - 26 * s}, {24 * s, 3 * s}), hex(0xC92A2A));
    } else if (l.props == 2) {
      im.fill(box({x, y - 6 * s}, {2 * s, 6 * s}), hex(0x5C3D2E));
      im.fill(circle({x, y - 18 * s}, 11 * s), mix(l.near, hex(0x2B8A3E), l.night ? 0.2f : 0.6f));
    } else {
      im.fill(box({x, y - 2 * s}, {26 * s, 4 * s}, 4 * s), alpha(hex(0x339AF0), 0.9f));
    }
  }
}

void scene(Image& im, int which) {
  Look l = lookOf(which);
  float w = static_cast<float>(im.width()), h = static_cast<float>(im.height()), horizon = h * 0.48f;
  im.fill(box({w / 2, h / 2}, {w / 2, h / 2}), vertical(0, l.skyTop, horizon, l.skyLow), 0.5f);
  float k = w / 320;
  if (l.night) {
    for (int i = 0; i < 40; ++i)
      im.fill(circle({w * noise(i, 5), horizon * 0.9f * noise(i, 9)}, (0.6f + noise(i, 2)) * k), alpha(kWhite, 0.8f));
    // Cutting a slightly smaller disc, shifted right and up, out of the moon leaves a crescent.
    im.fill(subtract(circle({w * 0.76f, h * 0.18f}, 22 * k), circle({w * 0.76f + 10 * k, h * 0.16f}, 20 * k)), hex(0xFFF3BF));
  } else {
    im.fill(circle({w * 0.78f, h * 0.2f}, 30 * k), alpha(hex(0xFFF3BF), 0.35f), 10 * k);
    im.fill(circle({w * 0.78f, h * 0.2f}, 18 * k), hex(0xFFF9DB));
  }
  // Adding which to the salts gives each index its own ridges.
  hills(im, horizon + 4, h * 0.16f, l.far, which + 3);
  hills(im, horizon + 10, h * 0.08f, l.near, which + 17);
  // Hides the hills' lower parts, so it must follow them and precede the road.
  im.fill(box({w / 2, (horizon + 8 + h) / 2}, {w / 2, (h - horizon - 8) / 2}), vertical(horizon, l.near, h, l.ground), 0.5f);
  road(im, horizon + 6, l);
  // Must get the same horizon as road(), or the props drift off its edge.
  props(im, horizon + 6, l);
  if (which >= 10) truckAt(im, {w * 0.5f, h * 0.9f}, w / 700, which == 13 ? hex(0x1971C2) : hex(0xE8590C), hex(0xF1F3F5));
  // Painted last so that the truck and props darken with the landscape.
  if (l.night) im.fill(box({w / 2, h / 2}, {w / 2, h / 2}), alpha(hex(0x0B1027), 0.15f));
}

void loadingBackground(Image& im) {
  Look l = lookOf(11);
  float w = static_cast<float>(im.width()), h = static_cast<float>(im.height()), horizon = h * 0.55f;
  im.fill(box({w / 2, h / 2}, {w / 2, h / 2}), vertical(0, l.skyTop, horizon, l.skyLow), 0.5f);
  // The low sun reaches 0.08 h below the horizon; the hills painted next cover that part.
  im.fill(circle({w * 0.5f, horizon - h * 0.04f}, h * 0.12f), alpha(hex(0xFFF3BF), 0.9f));
  hills(im, horizon, h * 0.18f, l.far, 31);
  hills(im, horizon + 8, h * 0.09f, l.near, 47);
  im.fill(box({w / 2, (horizon + h) / 2 + 4}, {w / 2, (h - horizon) / 2}), vertical(horizon, l.near, h, hex(0x2B2240)), 0.5f);
  road(im, horizon + 8, l);
  // The bottom darkens under the bar and its percentage.
  im.fill(box({w / 2, h * 0.86f}, {w / 2, h * 0.16f}), vertical(h * 0.7f, alpha(hex(0x0B0D14), 0), h, alpha(hex(0x0B0D14), 0.85f)), 0.5f);
}

}  // namespace pictures
