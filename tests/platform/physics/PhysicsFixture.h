/*
 * Gives physics tests the means to build objects, advance the engine and read what happened. A
 * test makes an inactive object with object(), adds components and sets their fields, then show()
 * activates it. steps() runs the frames, and the outcome is read from transforms, the trigger
 * journal or the log. The journal is static and shared by all TriggerLog components, so SetUp
 * empties it before each test.
 */
#pragma once
// Builds small physics worlds in code and steps them in game time: one fixed step (0.02 s)
// per frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/ProcessState.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/ProcessFixture.h"

// Records trigger callbacks as "Receiver.Enter(Other)" in one journal.
class TriggerLog : public Behaviour {
 public:
  static std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
  }
  void OnTriggerEnter(Collider& other) override { journal().push_back(name() + ".Enter(" + other.name() + ")"); }
  void OnTriggerExit(Collider& other) override { journal().push_back(name() + ".Exit(" + other.name() + ")"); }
};

class PhysicsFixture : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    TriggerLog::journal().clear();
  }

  // An inactive object: add components and set fields, then call show().
  GameObject* object(const std::string& name, Vector3 pos, GameObject* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->SetActive(false);
    g->transform().setLocalPosition(pos);
    return g;
  }
  static void show(GameObject* g) { g->SetActive(true); }
  template <class T>
  static T& add(GameObject* g) {
    return *g->AddComponent<T>();
  }
  static BoxCollider& box(GameObject* g, Vector3 size, bool trigger = false) {
    auto& c = add<BoxCollider>(g);
    c.size = size;
    c.isTrigger = trigger;
    return c;
  }
  GameObject* ground() {
    GameObject* g = object("Ground", {0, 0, 0});
    add<PlaneCollider>(g);
    show(g);
    return g;
  }
  // The callback runs ahead of each frame, so a move it makes is in place when that frame steps.
  // For example, steps(50) covers 50 x 0.02 = 1 s of game time.
  static void steps(int n, const std::function<void()>& each = {}) {
    for (int i = 0; i < n; ++i) {
      if (each) each();
      Engine::get().runFrame(0.02);
    }
  }
  static std::vector<std::string>& journal() { return TriggerLog::journal(); }
  // Compares whole entries, so receiver, hook and other object must all match.
  static int count(const std::string& entry) {
    int n = 0;
    for (auto& e : journal()) n += e == entry;
    return n;
  }
  // Finds a fragment anywhere in the log, including older entries, so clear the log first when the
  // same message could already be there.
  static bool logged(const std::string& part) {
    for (auto& e : Log::get().entries())
      if (e.text.find(part) != std::string::npos) return true;
    return false;
  }
};
