#pragma once
// A path made of the marker objects beneath this one; followers (MovingPath) read its points.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

// Receives the path's debug drawing (the desktop frontend draws it, tests record it).
class PathDrawing {
 public:
  virtual ~PathDrawing() = default;
  virtual void line(Vector3 from, Vector3 to, Color color) = 0;
  virtual void wireSphere(Vector3 center, float radius, Color color) = 0;
};

class walkingpath : public Behaviour {
 public:
  static void Register(TypeBuilder<walkingpath>& t);
  Color rayColor{1, 1, 1, 1};
  std::vector<Ref<Transform>> path_objs;
  // Scratch list used while path_objs is rebuilt.
  std::vector<Ref<Transform>> theArray;

  // Builds path_objs from the markers when the level loads, unless the scene gave a list.
  void Awake() override;
  // Rebuilds path_objs from the active markers beneath, depth first in hierarchy order.
  void RebuildPoints();
  // Debug drawing: rebuilds the list, then a line between consecutive points and a
  // sphere of radius 0.3 around every point but the first.
  void OnDrawGizmos(PathDrawing& draw);
};
