/*
 * Counts the remaining time down frame by frame, refreshing the text, and on the first update that
 * finds none left stops itself and tells the GameManager, if there is one.
 */
#include "timer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "GameManager.h"

#include "platform/core/Debug.h"

void timer::Start() { TimerOn = true; }

void timer::Update() {
  if (!TimerOn) return;
  if (TimeLeft > 0) {
    // This can dip below zero; the next Update then sets it to 0 and fails the level.
    TimeLeft -= Time::deltaTime();
    updateTimer(TimeLeft);
    return;
  }
  Debug::Log("Time is UP!");
  TimeLeft = 0;
  TimerOn = false;
  if (auto* gm = GameManager::_INSTGAMEMANGER.get()) gm->FAILED_();
}

namespace {
// A whole number with at least two digits; a negative one keeps its sign in front ("-04").
std::string twoDigits(float whole) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%s%02.0f", whole < 0 ? "-" : "", std::fabs(whole));
  return buf;
}
}  // namespace

void timer::updateTimer(float currentTime) {
  // With the added second, 90.5 shows as 01:31 and 0.4 as 00:01.
  currentTime += 1;
  float minutes = std::floor(currentTime / 60);
  float seconds = std::floor(std::fmod(currentTime, 60.0f));
  if (TimerTxt) TimerTxt->text = twoDigits(minutes) + ":" + twoDigits(seconds);
}

void timer::Register(TypeBuilder<timer>& t) {
  t.field("TimeLeft", &timer::TimeLeft);
  t.field("TimerOn", &timer::TimerOn);
  t.field("TimerTxt", &timer::TimerTxt);
  t.method("updateTimer", &timer::updateTimer);
}
static const TypeRegistration<timer> reg("timer");
