#pragma once
// The physics world of the engine: one per Engine, created when the first collider or
// body goes live, stepped in the engine's fixed steps (0.02 s of scaled time) and gone
// with its engine.
//
// Each step: before-step hooks (vehicle and character input), the simulation, poses
// written back to the transforms, after-step hooks (wheel models), then trigger changes
// found and dispatched: once per pair of
// objects, OnTriggerEnter(other) on the behaviours of the trigger's object (other = the
// entering collider) and on the behaviours of the entering object (other = the trigger);
// OnTriggerExit likewise. Pairs are collected during the step and dispatched after it.
// A pair needs a moving side: a collider of a Rigidbody (kinematic or simulated); a
// trigger riding on a body meets bodies and triggers, not static solids. Behaviours hear
// contacts whether enabled or not. An object that goes inactive leaves without exit
// callbacks; shown again inside a trigger, it enters again.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Hooks.h"
#include "platform/core/Math.h"

class Collider;
class Rigidbody;
class Engine;
struct PhysicsInternals;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
};

class PhysicsWorld {
 public:
  // The world of the current engine, created on first use.
  static std::shared_ptr<PhysicsWorld> get();
  // The world of the current engine if one exists, else nullptr.
  static PhysicsWorld* current();
  ~PhysicsWorld();

  Vector3 gravity() const;
  void setGravity(Vector3 g);
  // Runs one step of dt seconds (the engine's fixed step calls this).
  void step(float dt);
  long stepCount() const;

  // Called before (or after) each step with its length, until the returned handle goes (or
  // the world). One added during a step runs from the next one; one removed is skipped.
  using StepHook = std::function<void(float dt)>;
  enum class Stage { BeforeStep, AfterStep };
  [[nodiscard]] Hook addStepHook(StepHook hook, Stage stage = Stage::BeforeStep);

  // Closest non-trigger collider hit along a ray, within maxDistance.
  bool raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const;

  // Counts for tests and benchmarks.
  int liveColliderCount() const;
  int liveBodyCount() const;

 private:
  PhysicsWorld();
  friend struct PhysicsInternals;
  std::unique_ptr<PhysicsInternals> in_;
};
