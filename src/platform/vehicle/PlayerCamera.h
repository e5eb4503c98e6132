#pragma once
// The driving camera: follows its target (the active truck when no target is set) from
// behind and above in third-person mode, or sits in the cab in first-person mode. Behind,
// it swings round smoothly, aims a little ahead of where the target travels, rises and
// pulls back with speed, and comes in closer rather than end up inside the ground or a
// building between it and the target. The active player camera is the one whose object
// most recently became active and still is.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class Transform;

enum class CameraMode { ThirdPerson, FirstPerson };

class PlayerCamera : public Behaviour {
 public:
  static void Register(TypeBuilder<PlayerCamera>& t);
  const char* typeName() const override { return "PlayerCamera"; }
  static PlayerCamera* active();
  // What a rear view looks back from now: the target of the active driving camera (the
  // driven truck when it has none set), or nullptr.
  static const Transform* rearViewFrom();

  CameraMode mode = CameraMode::ThirdPerson;
  Ref<Transform> target;
  float distance = 11.0f;                         // behind the target, third person
  float height = 4.5f;                            // above the target, third person
  float lookHeight = 1.8f;                        // aim point above the target's origin
  Vector3 cabOffset{-0.5f, 2.7f, 2.5f};           // first person: the driver's eye, in the target's space
  float followSharpness = 6.0f;                   // 1/s; higher follows more tightly
  float turnSharpness = 3.0f;                     // 1/s, how quickly it swings round behind
  float lookAhead = 4.0f;                         // m ahead of the target at full speed
  float pullBack = 4.0f;                          // m further back at full speed
  float rise = 1.5f;                              // m higher at full speed
  float fullSpeedKmh = 100.0f;                    // the speed of "full speed" above
  float clearance = 0.4f;                         // m kept from what it would clip
  // False for a walker: the camera swings round only while the target heads away from it
  // (within 60 degrees), never for a step to the side or back, so A and D step sideways.
  bool swingSideways = true;

  CameraMode getMode() const { return mode; }
  void setMode(CameraMode m);
  void SwitchMode();                              // third person <-> first person
  void SetThirdPerson() { setMode(CameraMode::ThirdPerson); }
  void SetFirstPerson() { setMode(CameraMode::FirstPerson); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Puts the camera where its mode wants it now, with no smoothing.
  void snap();
  // What it follows: its target, else the active truck; nullptr for none.
  Transform* followed() const;

 private:
  void place(float blend, float dt);
  // Where the view may stand on the line from `aim` towards `want`, short of any solid in between.
  Vector3 unblocked(const Transform& followed, Vector3 aim, Vector3 want) const;
  float yaw_ = 0;        // heading it sits behind, degrees
  bool hasYaw_ = false, hasFree_ = false;
  Vector3 free_;         // smoothed place with nothing in the way
  float pulledIn_ = 1e9f;  // m from the aim point it came in to, eased back out
};
