#include "platform/render/DrawList.h"

#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Light.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/WalkingController.h"

namespace {

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
bool starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A stable, muted colour for a name (trucks, buildings).
Color hashed(const std::string& s, float base) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  auto ch = [&](int shift) { return base + (1 - base) * static_cast<float>((h >> shift) & 255) / 255.0f * 0.6f; };
  return {ch(0), ch(8), ch(16), 1};
}

struct Walker {
  DrawList& out;

  void add(PrimitiveMesh mesh, const Mat4& world, Vector3 center, Vector3 size, Quaternion local, Color c) {
    DrawItem it{mesh, world * Mat4::trs(center, local, size), c};
    (c.a < 0.99f ? out.translucent : out.opaque).push_back(it);
  }

  void colliders(GameObject& go, const Mat4& world, bool& drewSomething) {
    const std::string& name = go.name();
    for (auto* col : go.GetComponents<Collider>()) {
      Color role = roleColor(name, go.tag(), col->isTrigger);
      bool trigger = col->isTrigger;
      if (trigger && role.a == 0) continue;  // helper triggers stay invisible
      ColliderShape sh = col->shape();
      Color c = role.a > 0 ? role : hashed(name, 0.45f);
      switch (sh.kind) {
        case ColliderShape::Kind::Box:
          add(PrimitiveMesh::Box, world, col->center, sh.halfExtents * 2.0f, {}, c);
          break;
        case ColliderShape::Kind::Sphere:
          add(PrimitiveMesh::Sphere, world, col->center, Vector3::one() * (sh.radius * 2), {}, c);
          break;
        case ColliderShape::Kind::Capsule: {
          Quaternion q = sh.axis == 0 ? Quaternion::AngleAxis(90, {0, 0, 1})
                         : sh.axis == 2 ? Quaternion::AngleAxis(90, {1, 0, 0}) : Quaternion{};
          if (go.GetComponent<WalkingController>() || role.a == 0) c = {0.2f, 0.35f, 0.8f, 1};
          add(PrimitiveMesh::Cylinder, world, col->center, {sh.radius * 2, sh.height, sh.radius * 2}, q, c);
          break;
        }
        case ColliderShape::Kind::Plane:
          add(PrimitiveMesh::Plane, world, col->center, {6000, 1, 6000}, {}, role.a > 0 ? role : Color{0.3f, 0.45f, 0.25f, 1});
          break;
      }
      drewSomething = true;
    }
  }

  void truck(TruckController& t, const Mat4& world) {
    add(PrimitiveMesh::Box, world, {0, 2.6f, 2.6f}, {2.4f, 1.6f, 2.0f}, {}, {0.85f, 0.87f, 0.9f, 1});
    Quaternion axle = Quaternion::AngleAxis(90, {0, 0, 1});
    float d = t.wheelRadius * 2;
    Vector3 at[4] = {{-t.halfTrack, t.wheelHeight, t.frontAxle}, {t.halfTrack, t.wheelHeight, t.frontAxle},
                     {-t.halfTrack, t.wheelHeight, t.rearAxle}, {t.halfTrack, t.wheelHeight, t.rearAxle}};
    for (int i = 0; i < 4; ++i) {
      Vector3 p = at[i];
      if (i < static_cast<int>(t.wheelModels.size()) && t.wheelModels[i]) p = t.wheelModels[i]->localPosition();
      add(PrimitiveMesh::Cylinder, world, p, {d, 0.45f, d}, axle, {0.08f, 0.08f, 0.09f, 1});
    }
  }

  // A light on a vehicle (the headlights): two lamps and a faint beam ahead, as bright as the light.
  void lamp(const Mat4& world, const Light& l) {
    float k = std::min(1.0f, l.intensity);
    Color glow{1, 0.95f, 0.7f, 1};
    for (float x : {-0.8f, 0.8f}) add(PrimitiveMesh::Sphere, world, {x, 0, 0}, {0.35f, 0.3f, 0.12f}, {}, glow);
    add(PrimitiveMesh::Box, world, {0, -0.4f, 9}, {2.6f, 1.4f, 18}, {}, {1, 0.95f, 0.6f, 0.12f * k});
  }

  // Objects the scenes name but give no shape.
  void named(GameObject& go, const Mat4& world) {
    const std::string& n = go.name();
    if (n == "Cargo") add(PrimitiveMesh::Box, world, {0, 0.6f, 0}, {2.2f, 1.2f, 3.6f}, {}, {0.6f, 0.42f, 0.22f, 1});
    else if (starts(n, "Worker") || n == "DeliveryMan" || n == "Truckman" || starts(n, "man") || starts(n, "Man")) {
      add(PrimitiveMesh::Cylinder, world, {0, 0.8f, 0}, {0.7f, 1.6f, 0.7f}, {}, {0.9f, 0.55f, 0.15f, 1});
      add(PrimitiveMesh::Sphere, world, {0, 1.8f, 0}, {0.45f, 0.45f, 0.45f}, {}, {0.95f, 0.8f, 0.65f, 1});
    } else if (n == "Hills") {
      add(PrimitiveMesh::Sphere, world, {0, -40, 0}, {1800, 220, 500}, {}, {0.28f, 0.42f, 0.24f, 1});
    }
  }

  void visit(GameObject& go, Vector3 parentScale) {
    if (!go.activeInHierarchy()) return;
    Transform& tr = go.transform();
    Vector3 ls = tr.localScale();
    Vector3 scale{parentScale.x * ls.x, parentScale.y * ls.y, parentScale.z * ls.z};
    Mat4 world = Mat4::trs(tr.position(), tr.rotation(), scale);
    for (auto& c : go.components()) {
      if (c->isDestroyed()) continue;
      if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled) {
        if (!out.view.hasCamera || cam->depth >= bestDepth) {
          bestDepth = cam->depth;
          out.view = {true, tr.position(), tr.rotation(), cam->fieldOfView, cam->nearClip, cam->farClip};
        }
      } else if (auto* l = dynamic_cast<Light*>(c.get()); l && l->enabled) {
        if (!go.parent() && !sunFound) {
          sunFound = true;
          out.sunDirection = tr.forward();
          out.sunIntensity = l->intensity;
          out.sunColor = l->color;
        } else if (go.parent() && l->intensity > 0) {
          lamp(world, *l);
        }
      }
    }
    bool drew = false;
    if (auto* mr = go.GetComponent<MeshRenderer>()) {
      if (mr->enabled) add(mr->mesh, world, mr->center, mr->size, {}, mr->color);
      drew = true;
    } else if (auto* t = go.GetComponent<TruckController>()) {
      truck(*t, world);
    }
    if (!drew) colliders(go, world, drew);
    if (!drew) named(go, world);
    for (auto& ch : go.children()) visit(*ch, scale);
  }
  int bestDepth = 0;
  bool sunFound = false;
};

}  // namespace

Color roleColor(const std::string& name, const std::string& tag, bool trigger) {
  auto is = [&](const char* p) { return has(name, p) || has(tag, p); };
  if (is("Water") || is("Lake") || is("River")) return {0.1f, 0.35f, 0.7f, 0.75f};
  if (is("Faieldcube") || is("Fail") || is("Fence")) return {0.9f, 0.15f, 0.12f, trigger ? 0.45f : 1.0f};
  if (is("LevelComplete") || is("complte") || is("Finish")) return {0.15f, 0.45f, 1.0f, 0.45f};
  if (is("startgoods") || is("LoadingPoint") || is("PickUp")) return {0.15f, 0.85f, 0.25f, 0.45f};
  if (trigger) return {0, 0, 0, 0};
  if (is("Road") || is("Track") || is("Street")) return {0.22f, 0.22f, 0.24f, 1};
  if (is("Ground") || is("Terrain") || is("Field") || is("Grass")) return {0.32f, 0.5f, 0.26f, 1};
  if (is("Ramp") || is("Deck") || is("Bridge")) return {0.55f, 0.4f, 0.25f, 1};
  return {0, 0, 0, 0};
}

namespace {

// True when p lies inside the unit box or sphere of a TRS matrix (with a margin for the near plane).
bool contains(const DrawItem& it, Vector3 p, float margin) {
  if (it.mesh == PrimitiveMesh::Plane) return false;
  Vector3 d{p.x - it.model.m[12], p.y - it.model.m[13], p.z - it.model.m[14]};
  float r2 = 0;
  for (int i = 0; i < 3; ++i) {
    Vector3 axis{it.model.m[i * 4], it.model.m[i * 4 + 1], it.model.m[i * 4 + 2]};
    float len = axis.magnitude();
    if (len < 1e-6f) return false;
    float local = Vector3::Dot(axis, d) / (len * len), half = 0.5f + margin / len;
    if (it.mesh == PrimitiveMesh::Box && std::fabs(local) > half) return false;
    r2 += local * local / (half * half) * 0.25f;
  }
  return it.mesh == PrimitiveMesh::Box || r2 <= 0.25f;
}

}  // namespace

void DrawList::gather() {
  *this = DrawList{};
  if (Material* sky = RenderSettings::skybox()) {
    skyTop = sky->color;
    skyHorizon = sky->horizon;
  }
  Walker w{*this};
  for (GameObject* root : Engine::get().allRoots())
    if (root) w.visit(*root, Vector3::one());
  // A camera inside a shape (the cab view inside the truck's body) sees past it.
  if (view.hasCamera) {
    auto inside = [&](const DrawItem& it) { return contains(it, view.position, view.nearClip); };
    std::erase_if(opaque, inside);
    std::erase_if(translucent, inside);
  }
}
