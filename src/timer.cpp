#include "timer.h"

#include <cmath>
#include <cstdio>

#include "GameManager.h"

void timer::Start() { TimerOn = true; }

void timer::Update() {
  if (!TimerOn) return;
  if (TimeLeft > 0) {
    TimeLeft -= Time::deltaTime();
    updateTimer(TimeLeft);
    return;
  }
  Debug::Log("Time is UP!");
  TimeLeft = 0;
  TimerOn = false;
  if (auto* gm = GameManager::_INSTGAMEMANGER.get()) gm->FAILED_();
}

void timer::updateTimer(float currentTime) {
  currentTime += 1;
  float minutes = std::floor(currentTime / 60);
  float seconds = std::floor(std::fmod(currentTime, 60.0f));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02.0f:%02.0f", minutes, seconds);
  if (TimerTxt) TimerTxt->text = buf;
}

static const TypeRegistration<timer> reg("timer", [](auto& t) {
  t.field("TimeLeft", &timer::TimeLeft);
  t.field("TimerOn", &timer::TimerOn);
  t.field("TimerTxt", &timer::TimerTxt);
  t.method("updateTimer", &timer::updateTimer);
});
