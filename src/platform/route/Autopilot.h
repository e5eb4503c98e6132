#pragma once
// Drives the active truck along the live route the way a careful driver would: it steers
// for a point a little way ahead on the centre line, slows for bends and brings the truck to
// a stop at the route's end. Used by playtests (`autodrive KMH`) to prove a level can be
// driven from hand-over to finish. It works on the player's drive input before each physics
// step, so the truck behaves exactly as under a player's hands.
class Route;
class TruckController;

class Autopilot {
 public:
  static void engage(float cruiseKmh);
  static void disengage();  // the drive input is left at rest
  static bool engaged();

  struct Command { float throttle = 0, steer = 0, brake = 0; };
  // One control decision for a truck at `along` metres on a route.
  static Command decide(const Route& route, const TruckController& truck, float cruiseKmh, float along);
};
