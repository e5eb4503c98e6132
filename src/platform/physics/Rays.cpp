// Rays through the world. Boxes and planes are hit exactly, whatever their size (Bullet's
// iterative convex ray test loses precision on long road boxes); other shapes go through
// Bullet's own test.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsInternals.h"

namespace {

// Entry of the segment from..to (local space) into the box, as a fraction, with its face.
bool rayBox(const btVector3& from, const btVector3& to, const btVector3& half, float& t, btVector3& normal) {
  // Clips the segment against the box one axis at a time. enter is the latest entry so far and
  // leave the earliest exit.
  btVector3 d = to - from;
  float enter = 0, leave = 1;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A segment parallel to these two faces would divide by almost nothing, so it only has to lie
    // between them.
    if (std::fabs(d[i]) < 1e-12f) {
      if (from[i] < -half[i] || from[i] > half[i]) return false;
      continue;
    }
    // With half = 1, from = -3 and to = 1 on x, d is 4, a = 0.5 and b = 1: entry halfway, through
    // the -x face.
    float a = (-half[i] - from[i]) / d[i], b = (half[i] - from[i]) / d[i];
    float s = -1;
    if (a > b) {
      std::swap(a, b);
      s = 1;
    }
    if (a > enter) {
      enter = a;
      axis = i;
      sign = s;
    }
    leave = std::min(leave, b);
    if (enter > leave) return false;
  }
  if (axis < 0) return false;  // starts inside: not a hit from outside
  t = enter;
  normal = btVector3(0, 0, 0);
  normal[axis] = sign;
  return true;
}

// Keeps the nearest hit among the objects the broadphase offers. They come in no promised order of
// distance, so process() returns true even after a hit to see the rest.
struct Candidates : btBroadphaseRayCallback {
  btVector3 from, to;
  int mask = 0;
  const btCollisionObject* ignore = nullptr;
  RayHit best;
  bool found = false;

  bool process(const btBroadphaseProxy* proxy) override {
    if (!(proxy->m_collisionFilterGroup & mask)) return true;
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (obj == ignore || !obj->hasContactResponse()) return true;
    const btCollisionShape* shape = obj->getCollisionShape();
    const btTransform& pose = obj->getWorldTransform();
    float t = 2;
    btVector3 n;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      btTransform inv = pose.inverse();
      // A pose has no scale, so the fraction found in local space holds in the world too; only the
      // normal must be turned back.
      if (!rayBox(inv * from, inv * to, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n))
        return true;
      n = pose.getBasis() * n;
    } else if (shape->getShapeType() == STATIC_PLANE_PROXYTYPE) {
      auto* plane = static_cast<const btStaticPlaneShape*>(shape);
      btVector3 nw = pose.getBasis() * plane->getPlaneNormal();
      btVector3 on = pose * (plane->getPlaneNormal() * plane->getPlaneConstant());
      float a = (from - on).dot(nw), b = (to - on).dot(nw);
      // Planes are hit from the front only. Heights a = 3 and b = -1 give t = 3 / 4 = 0.75.
      if (a < 0 || b >= 0) return true;
      t = a / (a - b);
      n = nw;
    } else {
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      btTransform f(btQuaternion::getIdentity(), from), e(btQuaternion::getIdentity(), to);
      btCollisionWorld::rayTestSingle(f, e, obj, shape, pose, cb);
      if (!cb.hasHit()) return true;
      t = cb.m_closestHitFraction;
      n = cb.m_hitNormalWorld;
    }
    if (t < 0 || t > 1 || (found && t >= best.fraction)) return true;
    found = true;
    best.object = obj;
    best.fraction = t;
    best.normal = fromBt(n.normalized());
    best.point = fromBt(from.lerp(to, t));
    return true;
  }
};

}  // namespace

// Writes hit only on success. The two ends must differ, because the direction between them is
// normalised.
bool PhysicsInternals::castRay(const btVector3& from, const btVector3& to, int mask, const btCollisionObject* ignore,
                               RayHit& hit) const {
  Candidates cb;
  cb.from = from;
  cb.to = to;
  cb.mask = mask;
  cb.ignore = ignore;
  btVector3 dir = (to - from).normalized();
  for (int i = 0; i < 3; ++i) {
    // Bullet's tree walk reads the inverse direction, signs and length, so they must be set before
    // rayTest(). The large value stands in for a division by zero.
    cb.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
    cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
  }
  cb.m_lambda_max = dir.dot(to - from);
  broadphase->rayTest(from, to, cb);
  if (cb.found) hit = cb.best;
  return cb.found;
}
