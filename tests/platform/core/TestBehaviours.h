#pragma once
// Small fixtures for engine tests: a behaviour that records the hooks it receives.
#include <string>
#include <vector>

#include "platform/core/Engine.h"

// Every hook appends "<name>.<Hook>" to a shared journal.
class Recorder : public Behaviour {
 public:
  static std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
  }
  std::string label;
  void note(const char* hook) { journal().push_back(label + "." + hook); }
  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void Update() override { note("Update"); }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }
  void OnApplicationFocus(bool f) override { note(f ? "Focus(true)" : "Focus(false)"); }
  void OnApplicationPause(bool p) override { note(p ? "Pause(true)" : "Pause(false)"); }
};
