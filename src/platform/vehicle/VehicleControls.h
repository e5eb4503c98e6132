#pragma once
// Process-wide driving state of the vehicle controller: the mobile control type the game
// chose (read by the on-screen controls and the desktop input mapping), the player's
// drive input (held until changed) and the truck it drives.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class GameObject;
class TruckController;

enum class ControlType { TouchButtons, SteeringWheel, Gyro };

struct DriveInput {
  float throttle = 0;  // -1..1, negative reverses
  float steer = 0;     // -1..1, positive turns right
  float brake = 0;     // 0..1
  bool handbrake = false;
};

class VehicleControls {
 public:
  static ControlType controlType();
  static void setControlType(ControlType type);
  static const char* controlTypeName(ControlType type);  // "TouchButtons" ...

  // The player's input, clamped to its ranges; non-finite values are refused (error line).
  static const DriveInput& input();
  static void setInput(float throttle, float steer, float brake);
  static void setHandbrake(bool on);

  // Digital steering (keys, on-screen arrows) reaches full lock from the centre in
  // kSteerInSeconds and comes back in kSteerOutSeconds: current moved towards target.
  static constexpr float kSteerInSeconds = 0.3f, kSteerOutSeconds = 0.2f;
  static float easeDigitalSteer(float current, float target, float dt);
  // An analogue input with a dead zone round the centre, rescaled to still reach +-1.
  static float deadZone(float value, float zone);

  // The truck the player drives: the one that most recently went live and still is.
  static TruckController* activeTruck();
  // Trucks report here when they go live or leave the world.
  static void truckLive(TruckController& truck, bool live);
};

// Shows the on-screen control set of the current control type and hides the others.
class MobileControlsPanel : public Behaviour {
 public:
  static void Register(TypeBuilder<MobileControlsPanel>& t);
  const char* typeName() const override { return "MobileControlsPanel"; }
  Ref<GameObject> touchButtons;
  Ref<GameObject> steeringWheel;
  Ref<GameObject> gyro;
  // The in-level "Reset" button: the driven truck back on its wheels (TruckController::Recover).
  void RecoverTruck();
  void OnEnable() override;
  void Update() override;

 private:
  void apply();
  int shown_ = -1;
  float wheelTurn_ = 0;  // degrees the on-screen wheel is turned to
};
