#pragma once
// The driving camera: follows its target (the active truck when no target is set) from
// behind and above in third-person mode, or sits in the cab in first-person mode. The
// active player camera is the one whose object most recently became active and still is.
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

  CameraMode mode = CameraMode::ThirdPerson;
  Ref<Transform> target;
  float distance = 11.0f;                         // behind the target, third person
  float height = 4.5f;                            // above the target, third person
  float lookHeight = 1.8f;                        // aim point above the target's origin
  Vector3 cabOffset{-0.5f, 2.4f, 1.9f};           // first person, in the target's space
  float followSharpness = 6.0f;                   // 1/s; higher follows more tightly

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

 private:
  Transform* followed() const;
  void place(float blend);
};
