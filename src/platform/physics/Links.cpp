// How live colliders and bodies sit in the Bullet world: shapes, groups, poses.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/TerrainCollider.h"

namespace {

// A height field keeps a pointer to its heights: this one holds its own copy.
struct HeightData {
  std::vector<float> heights;
};
// HeightData must stay the first base: bases are built in order, so the copy exists by the time
// Bullet's constructor takes its address, and it outlives the Bullet part on destruction.
struct OwnedHeightfield : HeightData, btHeightfieldTerrainShape {
  // In the base call heights is the member copied just before, not the terrain's own vector. The 1
  // makes y the up axis, and lo and hi bound the heights for Bullet's boxes.
  OwnedHeightfield(const TerrainCollider& t, float lo, float hi)
      : HeightData{t.heights}, btHeightfieldTerrainShape(t.columns, t.rows, heights.data(), lo, hi, 1, false) {}
};
// Bullet centres a height field on the middle of its height range; the compound puts it
// back at the collider's own origin, and owns it.
struct GroundCompound : btCompoundShape {
  std::unique_ptr<btCollisionShape> child;
  // Bullet's compound keeps a bare pointer to its child, hence the separate child member. A single
  // child needs no bounding tree, so false leaves it out.
  GroundCompound(std::unique_ptr<btCollisionShape> c, const btVector3& offset) : btCompoundShape(false, 1), child(std::move(c)) {
    addChildShape(btTransform(btQuaternion::getIdentity(), offset), child.get());
  }
};

// Example: heights from 2 to 10 with k.y = 2 scale to 4..20. Bullet centres that range and spans
// -8..8, and the offset (2 + 10) / 2 * 2 = 12 lifts it back to 4..20. There is no sideways offset,
// so the object's origin is the middle of the grid.
std::unique_ptr<btCollisionShape> heightField(const TerrainCollider& t, Vector3 k) {
  // Flat terrain has equal extremes; the margin gives Bullet a height range that is not empty.
  float lo = t.lowest(), hi = std::max(t.highest(), lo + 0.001f);
  auto field = std::make_unique<OwnedHeightfield>(t, lo, hi);
  // Bullet's samples lie one unit apart, so the spacing goes into the horizontal scale.
  field->setLocalScaling(btVector3(t.spacing * k.x, k.y, t.spacing * k.z));
  return std::make_unique<GroundCompound>(std::move(field), btVector3(0, (lo + hi) / 2 * k.y, 0));
}

// Multiplies the absolute local scales from the object up to its root, axis by axis, without
// regard to rotations between them. A scale of 2 under a parent of -3 gives 6, so mirroring never
// yields a negative size.
Vector3 lossyScale(const Transform& t) {
  Vector3 s{1, 1, 1};
  for (const Transform* p = &t; p; p = p->parent()) {
    Vector3 l = p->localScale();
    s = {s.x * std::fabs(l.x), s.y * std::fabs(l.y), s.z * std::fabs(l.z)};
  }
  return s;
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s, Vector3 k) {
  // Zero or negative dimensions become 0.001, so Bullet gets no degenerate shape.
  auto pos = [](float v) { return std::max(v, 0.001f); };
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      return std::make_unique<btBoxShape>(
          btVector3(pos(s.halfExtents.x * k.x), pos(s.halfExtents.y * k.y), pos(s.halfExtents.z * k.z)));
    case ColliderShape::Kind::Sphere:
      // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, 2, 3)
      // becomes 1.5.
      return std::make_unique<btSphereShape>(pos(s.radius * std::max({k.x, k.y, k.z})));
    case ColliderShape::Kind::Capsule: {
      float along = s.axis == 0 ? k.x : s.axis == 2 ? k.z : k.y;
      float across = s.axis == 0 ? std::max(k.y, k.z) : s.axis == 2 ? std::max(k.x, k.y) : std::max(k.x, k.z);
      float r = pos(s.radius * across);
      // Bullet's capsule height leaves out the caps, while ours includes them. With radius 0.5,
      // height 2, axis y and scale (1, 2, 3), r is 1.5 and the cylinder is 2 * 2 - 3 = 1. When the
      // caps alone exceed the height, the cylinder is 0 and the shape is a sphere of radius r.
      float cyl = std::max(0.0f, s.height * along - 2 * r);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
      return std::make_unique<btCapsuleShape>(r, cyl);
    }
    case ColliderShape::Kind::Plane:
      // The plane is described in local space; position and tilt come from the pose, and the scale
      // plays no part.
      return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
    case ColliderShape::Kind::HeightField:
      return heightField(*s.terrain, k);
  }
  return nullptr;
}

// Planes and height fields are ground: static, never part of a body nor a trigger.
bool fixedGround(const ColliderShape& s) {
  return s.kind == ColliderShape::Kind::Plane || s.kind == ColliderShape::Kind::HeightField;
}

// World pose of a collider's shape: its object's pose moved by the collider's center.
btTransform colliderPose(const Collider& c) {
  const Transform& t = c.transform();
  return poseOf(t.TransformPoint(c.center), t.rotation());
}

// Where the body's centre of mass sits, from its object's pose.
btTransform bodyPose(const Rigidbody& rb) {
  const Transform& t = rb.transform();
  // Bullet puts a body's origin at its centre of mass. The offset is multiplied on the right, so
  // it turns with the object but is not scaled; writeBack applies the reverse.
  return poseOf(t.position(), t.rotation()) * btTransform(btQuaternion::getIdentity(), toBt(rb.centerOfMass));
}

// The nearest live body on the collider's object or above it, other than `leaving`.
Rigidbody* liveBodyFor(const Collider& c, const Rigidbody* leaving) {
  // The walk ends at the first body other than the leaving one, live or not. A collider below a
  // body that is not live is therefore not given to a live body further up.
  for (GameObject* g = c.gameObjectPtr(); g; g = g->parent())
    if (auto* rb = g->GetComponent<Rigidbody>()) {
      if (rb != leaving && rb->isLive()) return rb;
      if (rb != leaving) return nullptr;  // its body is not live yet; it collects us when it is
    }
  return nullptr;
}

// The compound child's pose: the collider relative to the body's centre of mass.
btTransform partPose(const ColliderLink& part, const BodyLink& b) {
  return bodyPose(*b.rb).inverse() * colliderPose(*part.collider);
}

}  // namespace

void PhysicsInternals::addCollider(Collider& c) {
  if (c.link_) return;
  auto link = std::make_unique<ColliderLink>();
  link->collider = &c;
  link->ref.reset(&c);
  // The slot has to exist before rebind, which copies it into the Bullet object's user index.
  link->slot = allocSlot({link.get(), nullptr});
  c.link_ = link.get();
  colliders.push_back(std::move(link));
  rebind(*c.link_, nullptr);
}

// The link is freed last, because the world, the body's lists, the slot table and the trigger
// pairs all refer to it or its collider. A dying collider is detached without a rebuild, as
// rebuilding reads transforms.
void PhysicsInternals::removeCollider(Collider& c, bool dying) {
  ColliderLink* link = c.link_;
  if (!link) return;
  detach(*link, !dying);
  dropPairsOf(&c);
  freeSlot(link->slot);
  c.link_ = nullptr;
  colliders.erase(std::find_if(colliders.begin(), colliders.end(), [&](auto& p) { return p.get() == link; }));
}

// A body part has a body but no object, a static collider an object but no body, and a rider both,
// so the two halves are independent. The shape stays in the link, and its owner may replace or
// free it only after this call.
void PhysicsInternals::detach(ColliderLink& link, bool rebuild) {
  if (BodyLink* b = link.body) {
    // This asks how the link was bound, not what the collider's isTrigger says now; a script may
    // have switched that flag since. The link's own flag is reset only at the end for the same
    // reason.
    auto& list = link.trigger() ? b->riders : b->parts;
    list.erase(std::remove(list.begin(), list.end(), &link), list.end());
    link.body = nullptr;
    if (!link.trigger()) {
      if (rebuild) {
        rebuildBody(*b);
      } else if (b->compound) {
        // The shape may be freed right after this, so the compound must let go of it at once. Mass
        // and inertia wait for the rebuild that dirty asks for.
        b->compound->removeChildShape(link.shape.get());
        b->dirty = true;
      }
    }
  }
  if (link.object) {
    if (link.object->getBroadphaseHandle()) {
      if (!link.trigger() && rebuild) {
        // What rested on it falls when it goes.
        btVector3 lo, hi;
        link.object->getCollisionShape()->getAabb(link.object->getWorldTransform(), lo, hi);
        wakeBodiesIn(lo, hi);
      }
      // Bullet passes rigid bodies on to removeRigidBody here, so the call serves static bodies
      // and trigger zones alike.
      world->removeCollisionObject(link.object.get());
    }
    link.object.reset();
    link.isTrigger = false;
  }
}

void PhysicsInternals::rebind(ColliderLink& link, const Rigidbody* leaving, bool rebuild) {
  // Detaching comes first because assigning link.shape below frees the old shape, which Bullet may
  // still be using.
  detach(link, rebuild);
  Collider& c = *link.collider;
  ColliderShape desc = c.shape();
  link.shape = makeShape(desc, lossyScale(c.transform()));
  bool ground = fixedGround(desc);
  Rigidbody* rb = ground ? nullptr : liveBodyFor(c, leaving);
  if (c.isTrigger && !ground) {
    auto zone = std::make_unique<btCollisionObject>();
    zone->setCollisionShape(link.shape.get());
    // Contacts are still computed for the zone but push nothing.
    zone->setCollisionFlags(zone->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    zone->setWorldTransform(colliderPose(c));
    zone->setUserIndex(link.slot);
    link.isTrigger = true;
    if (rb) world->addCollisionObject(zone.get(), PhysicsGroup::Rider, PhysicsGroup::RiderMask);
    else world->addCollisionObject(zone.get(), PhysicsGroup::Trigger, PhysicsGroup::TriggerMask);
    link.object = std::move(zone);
    if (rb) {
      link.body = rb->link_;
      rb->link_->riders.push_back(&link);
    }
  } else if (rb) {
    link.body = rb->link_;
    rb->link_->parts.push_back(&link);
    // Without a rebuild the part is only listed; the caller must rebuild before the compound
    // contains it.
    if (rebuild) rebuildBody(*rb->link_);
  } else {
    placeStatic(link);
  }
}

void PhysicsInternals::placeStatic(ColliderLink& link) {
  Collider& c = *link.collider;
  // Zero mass makes the body static in Bullet. The shape must already be made, and link.object
  // must be empty.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, link.shape.get());
  info.m_friction = c.friction;
  info.m_restitution = Mathf::Clamp01(c.bounciness);
  info.m_startWorldTransform = colliderPose(c);
  auto body = std::make_unique<btRigidBody>(info);
  body->setUserIndex(link.slot);
  world->addRigidBody(body.get(), PhysicsGroup::Static, PhysicsGroup::StaticMask);
  // Static boxes are re-boxed only when moved (see colliderMoved).
  body->setActivationState(ISLAND_SLEEPING);
  link.object = std::move(body);
}

void PhysicsInternals::colliderMoved(Collider& c) {
  ColliderLink* link = c.link_;
  // writeBack moves transforms itself; without this test the simulated poses would be fed back
  // into the world.
  if (!link || writingBack) return;
  // Moved under another body (or out from under one): it belongs elsewhere now.
  Rigidbody* rb = fixedGround(c.shape()) ? nullptr : liveBodyFor(c, nullptr);
  // Reparenting shows up as a different body than the one the link was bound to, and null on both
  // sides means it is still free-standing.
  if ((rb ? rb->link_ : nullptr) != link->body) {
    rebind(*link, nullptr);
    return;
  }
  // Only body parts have no object of their own, so link->body is set here.
  if (!link->object) {
    // A part: its place inside the body.
    BodyLink& b = *link->body;
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
      if (b.compound->getChildShape(i) == link->shape.get()) b.compound->updateChildTransform(i, partPose(*link, b));
    if (b.body->isInWorld()) world->updateSingleAabb(b.body.get());
    return;
  }
  // The old box must be measured before the new pose overwrites it, since bodies resting at the
  // old place need waking too.
  btVector3 wasLo, wasHi, lo, hi;
  link->object->getCollisionShape()->getAabb(link->object->getWorldTransform(), wasLo, wasHi);
  link->object->setWorldTransform(colliderPose(c));
  link->object->setInterpolationWorldTransform(link->object->getWorldTransform());
  world->updateSingleAabb(link->object.get());
  // Resting bodies it touched or now touches wake up and feel the change.
  link->object->getCollisionShape()->getAabb(link->object->getWorldTransform(), lo, hi);
  wakeBodiesIn(wasLo, wasHi);
  wakeBodiesIn(lo, hi);
}

// The test compares bounding boxes, so a near neighbour may wake without being touched. Each link
// in bodies must already have its Bullet body, which addBody ensures by binding colliders without
// a rebuild.
void PhysicsInternals::wakeBodiesIn(const btVector3& lo, const btVector3& hi) {
  btVector3 blo, bhi;
  for (auto& b : bodies) {
    if (b->body->isActive() || !b->body->isInWorld()) continue;
    b->body->getAabb(blo, bhi);
    if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) b->body->activate(true);
  }
}

// ---------------------------------------------------------------- bodies

void PhysicsInternals::addBody(Rigidbody& rb) {
  if (rb.link_) return;
  auto link = std::make_unique<BodyLink>();
  link->rb = &rb;
  link->ref.reset(&rb);
  link->slot = allocSlot({nullptr, link.get()});
  rb.link_ = link.get();
  bodies.push_back(std::move(link));
  BodyLink& b = *rb.link_;
  // Collect the live colliders that now belong to this body.
  std::vector<ColliderLink*> mine;
  // This also takes over colliders that were static until now or belonged to a body further up the
  // hierarchy.
  for (auto& c : colliders)
    if (liveBodyFor(*c->collider, nullptr) == &rb) mine.push_back(c.get());
  // Passing false saves a rebuild per collider and is required: this link has no Bullet body yet,
  // and a rebuilding detach would reach it through wakeBodiesIn.
  for (auto* c : mine) rebind(*c, nullptr, false);
  rebuildBody(b);
  // The Bullet body is created by the rebuild above, so the stored velocities can only be applied
  // now.
  b.body->setLinearVelocity(toBt(rb.velocity_));
  b.body->setAngularVelocity(toBt(rb.angularVelocity_));
}

void PhysicsInternals::removeBody(Rigidbody& rb, bool rebindParts) {
  BodyLink* b = rb.link_;
  if (!b) return;
  if (b->body->isInWorld()) world->removeRigidBody(b->body.get());
  rb.link_ = nullptr;
  // The members are copied because the body's own lists are emptied before each one is bound
  // elsewhere.
  std::vector<ColliderLink*> members = b->parts;
  members.insert(members.end(), b->riders.begin(), b->riders.end());
  b->parts.clear();
  b->riders.clear();
  for (auto* m : members) {
    // Were this still set, detach would rebuild the body being removed and add it to the world
    // again.
    m->body = nullptr;
    bool stays = rebindParts && !m->collider->isDestroyed() && m->collider->gameObject().activeInHierarchy();
    // Naming rb as leaving lets the search pass over it to a body further up; with none there, a
    // solid collider becomes static.
    if (stays) rebind(*m, &rb);
    else if (m->object) detach(*m, false);
  }
  freeSlot(b->slot);
  bodies.erase(std::find_if(bodies.begin(), bodies.end(), [&](auto& p) { return p.get() == b; }));
}

// Shapes are compared because the two orders can differ. Removing A from A, B, C leaves B, C in
// parts, but Bullet moves the last child into the gap and holds C, B, so index 0 means C. The
// placeholder of an empty body matches no part and gives nullptr.
ColliderLink* BodyLink::partAt(int index) const {
  if (!compound || index < 0 || index >= compound->getNumChildShapes()) return nullptr;
  const btCollisionShape* shape = compound->getChildShape(index);
  for (auto* p : parts)
    if (p->shape.get() == shape) return p;
  return nullptr;
}

// The body leaves the world and is added again, since its shape, mass and collision group may all
// change. The btRigidBody itself is kept, with its user index, and its velocities are carried over
// unless it is kinematic.
void PhysicsInternals::rebuildBody(BodyLink& b) {
  Rigidbody& rb = *b.rb;
  b.dirty = false;
  btVector3 v(0, 0, 0), w(0, 0, 0);
  if (b.body) {
    v = b.body->getLinearVelocity();
    w = b.body->getAngularVelocity();
    if (b.body->isInWorld()) world->removeRigidBody(b.body.get());
  }
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
  for (auto* p : b.parts) compound->addChildShape(partPose(*p, b), p->shape.get());
  bool hollow = b.parts.empty();
  static btSphereShape placeholder(0.05f);  // a body without colliders touches nothing
  // The small sphere gives an empty body real bounds and inertia. It is shared and outlives each
  // compound, and the mask of 0 used below keeps it from colliding.
  if (hollow) compound->addChildShape(btTransform::getIdentity(), &placeholder);

  // Bullet reads zero mass as immovable, so a dynamic body set to 0 gets 0.001 instead.
  float mass = rb.isKinematic() ? 0.0f : std::max(rb.mass, 0.001f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0) compound->calculateLocalInertia(mass, inertia);
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(b.slot);
  } else {
    b.body->setCollisionShape(compound.get());
    b.body->setMassProps(mass, inertia);
  }
  // The old compound is freed here, only after the body has been pointed at the new one.
  b.compound = std::move(compound);
  btRigidBody& body = *b.body;
  btTransform pose = bodyPose(rb);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  // A body has one friction and one bounciness in Bullet, so its first part decides for all of
  // them.
  if (!b.parts.empty()) {
    body.setFriction(b.parts[0]->collider->friction);
    body.setRestitution(Mathf::Clamp01(b.parts[0]->collider->bounciness));
  }
  body.setDamping(Mathf::Clamp01(rb.drag), Mathf::Clamp01(rb.angularDrag));
  body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
  body.setSleepingThresholds(0.08f, 0.08f);
  int flags = body.getFlags();
  // Adding a body to the world overwrites its gravity with the world's unless this flag is set, so
  // it must be settled before addRigidBody.
  body.setFlags(rb.useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(rb.useGravity ? world->getGravity() : btVector3(0, 0, 0));
  int cflags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (rb.isKinematic()) {
    body.setCollisionFlags(cflags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
    world->addRigidBody(&body, PhysicsGroup::Kinematic, hollow ? 0 : PhysicsGroup::KinematicMask);
  } else {
    body.setCollisionFlags(cflags);
    body.setLinearVelocity(v);
    body.setAngularVelocity(w * body.getAngularFactor());
    // A body that was kinematic holds DISABLE_DEACTIVATION, which an ordinary state change does
    // not replace; forcing it lets the body sleep again.
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
    world->addRigidBody(&body, PhysicsGroup::Dynamic, hollow ? 0 : PhysicsGroup::DynamicMask);
  }
  syncRiders(b);
}

// Moves the body at once to its object's pose, keeping its velocity, and wakes it so that it
// reacts to its new surroundings.
void PhysicsInternals::bodyMoved(Rigidbody& rb) {
  BodyLink* b = rb.link_;
  if (!b || writingBack) return;
  btTransform pose = bodyPose(rb);
  b->body->setWorldTransform(pose);
  b->body->setInterpolationWorldTransform(pose);
  b->body->activate(true);
  world->updateSingleAabb(b->body.get());
  syncRiders(*b);
}

void PhysicsInternals::bodySettingsChanged(Rigidbody& rb) {
  if (rb.link_) rebuildBody(*rb.link_);
}

// Poses are read from the transforms, so those must be current before the call. Riders are
// triggers and thus have an object.
void PhysicsInternals::syncRiders(BodyLink& b) {
  for (auto* r : b.riders) {
    r->object->setWorldTransform(colliderPose(*r->collider));
    world->updateSingleAabb(r->object.get());
  }
}

void PhysicsInternals::writeBack() {
  writingBack = true;
  for (auto& b : bodies) {
    btRigidBody& body = *b->body;
    // Kinematic bodies follow their transforms, not the reverse, and sleeping ones have not moved.
    if (b->rb->isKinematic() || !body.isActive()) continue;
    // Undoes bodyPose: with centerOfMass (0, -1, 0) and no rotation, a Bullet origin at height 4
    // puts the object at 5.
    btTransform t = body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), toBt(-b->rb->centerOfMass));
    Transform& tr = b->rb->transform();
    tr.setPosition(fromBt(t.getOrigin()));
    tr.setRotation(fromBt(t.getRotation()));
    syncRiders(*b);
  }
  writingBack = false;
}

// Drops pairs with the collider in either role, comparing addresses only. remove_if keeps the
// remaining order, so overlaps stays sorted.
void PhysicsInternals::dropPairsOf(const Collider* c) {
  overlaps.erase(std::remove_if(overlaps.begin(), overlaps.end(),
                                [c](const KeyedPair& p) {
                                  return p.second.trigger.rawUnchecked() == c || p.second.other.rawUnchecked() == c;
                                }),
                 overlaps.end());
}
