/*
 * Draws the simulated network's banners, consent form and full-screen ads over the window, and
 * tests presses against the same geometry. draw() and press() share the helpers that place and
 * size the buttons and the close mark, so the two agree on where a press counts. draw() has to run
 * while an ad is up: it notes in shownId_ and shownAt_ which ad is showing and since when, and
 * press() closes only an ad timed that way. In both, a pending consent form goes before a
 * full-screen ad.
 */
#include "app/screen/AdsOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/screen/UiCanvas.h"
#include "app/screen/UiFonts.h"
#include "app/record/Record.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Engine.h"

namespace {
ImU32 rgba(float r, float g, float b, float a = 1) { return ImGui::ColorConvertFloat4ToU32({r, g, b, a}); }

// Takes half the measured size off the centre: a text of 100x20 centred on (400, 300) starts at
// (350, 290).
void centered(ImDrawList& dl, const UiFonts& fonts, float size, ImVec2 c, ImU32 color, const std::string& s) {
  ImVec2 t = fonts.measure(size, s.c_str());
  fonts.draw(dl, size, {c.x - t.x / 2, c.y - t.y / 2}, color, s.c_str());
}
}  // namespace

// A pending consent form counts as covering too, which matches the two cases in which press()
// takes a press.
bool AdsOverlay::coversScreen() const {
  return ads::SimulatedAdNetwork::get().fullScreenOnScreen() != 0 || ads::SimulatedConsent::get().formPending();
}

namespace {
// Half a touch target in window pixels on a touch screen (0 elsewhere).
float halfTarget() {
  const ScreenProfile& sc = UiCanvas::currentScreen();
  return sc.touch ? ScreenProfile::kTouchTarget / 2 * sc.pixelsPerCss : 0;
}
// The full-screen ad's close mark: its radius, 22 units of a 720-high window (a thumb's on a
// touch screen), and its centre in the top-right corner, inside the safe area.
float closeRadius(int height) { return std::max(22 * (height / 720.0f), halfTarget()); }
// Keeps 18 units between the mark's edge and the safe area. Without touch both terms agree (22 +
// 18 = 40 units, 80 pixels at a height of 1440); a larger, thumb-sized mark moves further in.
ImVec2 closeMark(int width, int height) {
  const ScreenProfile& sc = UiCanvas::currentScreen();
  float in = std::max(40 * (height / 720.0f), closeRadius(height) + 18 * (height / 720.0f));
  return {width - sc.insetR * sc.pixelsPerCss - in, sc.insetT * sc.pixelsPerCss + in};
}
// Centre of the consent form's accept (left) or decline (right) button, 220x64 units (at
// least a touch target tall on a touch screen); formHalfHeight: half its height in pixels.
ImVec2 formButton(int width, int height, bool accept) {
  // The centres lie 260 units apart and each button is 220 wide, so a gap of 40 remains and one
  // press cannot hit both.
  float s = height / 720.0f;
  return {width / 2.0f + (accept ? -130 : 130) * s, height / 2.0f + 80 * s};
}
float formHalfHeight(int height) { return std::max(32 * (height / 720.0f), halfTarget()); }
}  // namespace

bool AdsOverlay::press(float x, float y, int width, int height) const {
  auto& consent = ads::SimulatedConsent::get();
  if (consent.formPending()) {
    float s = height / 720.0f;
    for (bool accept : {true, false}) {
      ImVec2 c = formButton(width, height, accept);
      if (std::abs(x - c.x) <= 110 * s && std::abs(y - c.y) <= formHalfHeight(height)) {
        record::answerConsent(accept);
        consent.answerForm(accept);
      }
    }
    // The form is modal: a press beside its buttons is taken as well, and the form stays.
    return true;
  }
  auto& net = ads::SimulatedAdNetwork::get();
  uint64_t id = net.fullScreenOnScreen();
  if (!id) return false;
  double now = Engine::get().realtimeSinceStartup();
  ImVec2 c = closeMark(width, height);
  float r = closeRadius(height), dx = x - c.x, dy = y - c.y;
  // The id must be the one draw() timed, or shownAt_ would belong to an earlier ad and a new one
  // could be closed at once.
  if (id == shownId_ && now - shownAt_ >= 2.0 && dx * dx + dy * dy <= r * r) {
    record::closeAd();
    net.closeFullScreen();
  }
  // Taken even when it missed the mark or came too early.
  return true;
}

void AdsOverlay::draw(ImDrawList& dl, const UiFonts& fonts, int width, int height) {
  auto& net = ads::SimulatedAdNetwork::get();
  // Banners stand where the layout checker expects them: through the canvas.
  UiCanvas canvas = UiCanvas::forWindow(width, height);
  for (const ads::BannerRecord& b : net.banners()) {
    if (!b.onScreen || b.destroyed || !b.loaded) continue;
    UiCanvas::Box r = canvas.toWindow(canvas.bannerRect(b));
    float h = r.y1 - r.y0;
    dl.AddRectFilled({r.x0, r.y0}, {r.x1, r.y1}, rgba(0.97f, 0.97f, 0.92f));
    dl.AddRect({r.x0, r.y0}, {r.x1, r.y1}, rgba(0.3f, 0.3f, 0.3f), 0, 0, 2);
    // A banner with a negative width is labelled with the screen width from the network's
    // settings.
    centered(dl, fonts, std::clamp(h * 0.4f, 10.0f, 40 * canvas.scale), {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2},
             rgba(0.2f, 0.2f, 0.2f),
             "Test Ad  " + std::to_string(b.size.width < 0 ? net.settings().screenWidth : b.size.width) + "x" +
                 std::to_string(b.size.height));
  }

  auto& consent = ads::SimulatedConsent::get();
  double now = Engine::get().realtimeSinceStartup();
  // The notice's three seconds run from the frame that first sees the count change, not from the
  // answer.
  if (consent.formsShown() != formsSeen_) {
    formsSeen_ = consent.formsShown();
    formAt_ = now;
  }
  if (consent.formPending()) {  // the form waits for the player's answer
    float s = height / 720.0f;
    dl.AddRectFilled({0, 0}, {static_cast<float>(width), static_cast<float>(height)}, rgba(0, 0, 0, 0.6f));
    ImVec2 a{width / 2.0f - 320 * s, height / 2.0f - 150 * s}, z{width / 2.0f + 320 * s, height / 2.0f + 150 * s};
    dl.AddRectFilled(a, z, rgba(1, 1, 1, 0.97f), 10 * s);
    centered(dl, fonts, 26 * s, {width / 2.0f, a.y + 60 * s}, rgba(0.15f, 0.15f, 0.2f), "Consent form (test network)");
    centered(dl, fonts, 18 * s, {width / 2.0f, a.y + 110 * s}, rgba(0.3f, 0.3f, 0.35f),
             "May this game show ads chosen for you?");
    for (int i = 0; i < 2; ++i) {
      ImVec2 c = formButton(width, height, i == 0);
      float hh = formHalfHeight(height);
      dl.AddRectFilled({c.x - 110 * s, c.y - hh}, {c.x + 110 * s, c.y + hh},
                       i == 0 ? rgba(0.2f, 0.55f, 0.3f) : rgba(0.55f, 0.55f, 0.6f), 8 * s);
      centered(dl, fonts, 24 * s, c, rgba(1, 1, 1), i == 0 ? "Accept" : "Decline");
    }
    // A new full-screen ad is neither drawn nor timed while the form waits, so its two seconds
    // start once it can be seen.
    return;
  }
  // formAt_ is -1 until a form has been counted. The last test matters if the clock has gone back:
  // the difference would then be negative and pass as less than 3.
  if (formAt_ >= 0 && now - formAt_ < 3 && now >= formAt_) {
    float s = height / 720.0f;
    ImVec2 a{width / 2.0f - 300 * s, 60 * s}, z{width / 2.0f + 300 * s, 140 * s};
    dl.AddRectFilled(a, z, rgba(1, 1, 1, 0.95f), 8 * s);
    centered(dl, fonts, 20 * s, {width / 2.0f, (a.y + z.y) / 2}, rgba(0.15f, 0.15f, 0.2f),
             consent.lastAnswerAccepted() ? "Consent form (test network): accepted"
                                          : "Consent form (test network): declined");
  }

  uint64_t id = net.fullScreenOnScreen();
  if (!id) {
    // Forgetting the id gives the next ad a fresh start time, even if the same id returns.
    shownId_ = 0;
    return;
  }
  if (id != shownId_) {
    shownId_ = id;
    shownAt_ = now;
  }
  std::string kind = ads::formatName(net.fullScreenFormat());
  dl.AddRectFilled({0, 0}, {static_cast<float>(width), static_cast<float>(height)}, rgba(0.12f, 0.1f, 0.2f));
  float s = height / 720.0f;
  centered(dl, fonts, 64 * s, {width / 2.0f, height * 0.4f}, rgba(1, 1, 1), "Test Ad");
  centered(dl, fonts, 30 * s, {width / 2.0f, height * 0.52f}, rgba(0.8f, 0.8f, 0.9f), kind);
  // Feeds only the text: with a duration of 5 and 1.5 seconds shown it reads 3.5, and later it
  // stays at 0.0. Reaching zero closes nothing here.
  double left = net.settings().duration - (now - shownAt_);
  char buf[64];
  std::snprintf(buf, sizeof buf, "closes in %.1f s", std::max(0.0, left));
  centered(dl, fonts, 24 * s, {width / 2.0f, height * 0.62f}, rgba(0.7f, 0.7f, 0.8f), buf);
  // The same limit as in press(); change both together, or the mark would show without working or
  // work unseen.
  if (now - shownAt_ >= 2.0) {  // the close mark appears after two seconds
    ImVec2 c = closeMark(width, height);
    dl.AddCircleFilled(c, closeRadius(height), rgba(1, 1, 1, 0.9f));
    centered(dl, fonts, 28 * s, c, rgba(0.1f, 0.1f, 0.1f), "X");
  }
}
