/*
 * Walks the live scenes once per gather() and flattens them into draw items, spot lights, one
 * camera and one sun. Walker::visit() sorts an object's components by type, hands them to the
 * matching method and then descends into the children, carrying the accumulated scale. An object
 * without a renderer may fall back to the shapes of its colliders. Items hold pointers into live
 * components and terrain tiles, so the list must be used before those change or go.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Light.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/DrawScenery.h"
#include "platform/render/Marker.h"
#include "platform/render/Materials.h"
#include "platform/render/TerrainMesh.h"

namespace {

const Color kPlainColor{0.55f, 0.55f, 0.52f, 1};  // solid colliders nobody gave a look

// bestDepth and sunFound last for the whole walk, so the choice of camera and sun spans the scenes
// visited.
struct Walker {
  DrawList& out;
  int bestDepth = 0;
  bool sunFound = false;

  // The local transform sizes and places the mesh before world applies. The returned reference
  // holds only until the next item is added, because the vector may then move its storage.
  DrawItem& push(PrimitiveMesh mesh, const Mat4& world, Vector3 center, Vector3 size, Quaternion local) {
    DrawItem& it = out.items.emplace_back();
    it.primitive = mesh;
    it.world = world * Mat4::trs(center, local, size);
    return it;
  }

  // Colour, texture and emission of a renderer: from its material when it names one.
  static void paint(DrawItem& it, const MeshRenderer& mr) {
    it.color = mr.color;
    it.emissive = mr.emissive;
    it.castShadows = mr.castShadows;
    if (!mr.material.empty()) {
      it.material = MaterialLibrary::get().indexOf(mr.material);
      if (const MaterialDef* m = MaterialLibrary::get().at(it.material)) {
        it.color = m->color;
        // The renderer's own emission wins; the material's is used only when the renderer's is
        // black.
        if (mr.emissive.r + mr.emissive.g + mr.emissive.b <= 0) it.emissive = m->emissive;
      }
    }
    it.translucent = it.color.a < 0.99f;
  }

  // A slab's texture repeats in metres over its top; a stretched one (road markings) spans its width once.
  static void slabUvs(DrawItem& it, Vector3 size) {
    // Needs the material index, so paint() must run first. A slab of 6 by 100 gets {6, 100}, or
    // {1, 100} when its material stretches across the width.
    it.uvSize = {size.x, size.z};
    if (const MaterialDef* m = MaterialLibrary::get().at(it.material); m && m->stretchU) it.uvSize.x = 1;
  }

  // One item per collider shape of the object, in the renderer's colours or a plain one.
  void colliders(GameObject& go, const Mat4& world, const MeshRenderer* mr) {
    for (auto& c : go.components()) {
      auto* col = dynamic_cast<Collider*>(c.get());
      // Triggers stay invisible unless a renderer on the object asks for its colliders to be
      // drawn.
      if (!col || c->isDestroyed() || (!mr && col->isTrigger)) continue;
      ColliderShape sh = col->shape();
      if (sh.kind == ColliderShape::Kind::HeightField) {
        for (const auto& tile : terrainTiles(*sh.terrain)) {
          DrawItem& it = out.items.emplace_back();
          it.kind = MeshKind::Data;
          it.data = &tile;
          it.world = world;
          if (mr) paint(it, *mr);
          else it.color = kPlainColor;
          it.ground = true;
        }
        continue;
      }
      Vector3 size = sh.halfExtents * 2.0f;
      Quaternion q;
      PrimitiveMesh kind = PrimitiveMesh::Box;
      switch (sh.kind) {
        case ColliderShape::Kind::Box: break;
        case ColliderShape::Kind::Sphere: kind = PrimitiveMesh::Sphere; size = Vector3::one() * (sh.radius * 2); break;
        case ColliderShape::Kind::Capsule:
          kind = PrimitiveMesh::Cylinder;
          size = {sh.radius * 2, sh.height, sh.radius * 2};
          // The cylinder stands along y, so a capsule along x is turned about z, and one along z
          // is turned about x.
          if (sh.axis != 1) q = Quaternion::AngleAxis(90, sh.axis == 0 ? Vector3{0, 0, 1} : Vector3{1, 0, 0});
          break;
        case ColliderShape::Kind::Plane: kind = PrimitiveMesh::Plane; size = {6000, 1, 6000}; break;
        case ColliderShape::Kind::HeightField: break;
      }
      DrawItem& it = push(kind, world, col->center, size, q);
      if (mr) paint(it, *mr);
      else it.color = kPlainColor;
      if (kind == PrimitiveMesh::Box || kind == PrimitiveMesh::Plane) slabUvs(it, size);
    }
  }

  void renderer(GameObject& go, const Mat4& world, const MeshRenderer& mr) {
    // Mesh data comes before a model, and a model before the primitive; the collider shapes are
    // drawn only when the renderer has neither of the first two.
    if (mr.mesh == PrimitiveMesh::Collider && !mr.meshData && mr.model.empty()) return colliders(go, world, &mr);
    DrawItem& it = push(mr.mesh, world, mr.center, mr.size, {});
    paint(it, mr);
    if (mr.meshData) {
      it.kind = MeshKind::Data;
      it.data = &mr.meshData;
      // Replaces the matrix from push() to leave out mr.size: mesh data is drawn at its own
      // dimensions, while a model keeps the scaling.
      it.world = world * Mat4::trs(mr.center, {}, Vector3::one());
    } else if (!mr.model.empty()) {
      it.kind = MeshKind::Model;
      it.model = &mr.model;
    } else if (mr.mesh == PrimitiveMesh::Box || mr.mesh == PrimitiveMesh::Plane) {
      slabUvs(it, mr.size);
    }
  }

  // A ring on the ground under the zone and an arrow bobbing over it.
  void zone(GameObject& go, const ZoneMarker& z, Vector3 scale) {
    if (!z.visible || z.reached) return;
    Vector2 size = z.size;
    float floorY = 0;
    if (auto* box = go.GetComponent<BoxCollider>()) {
      ColliderShape sh = box->shape();
      // The box stands in when either side of the marker's size is not set: a half extent of 2 at
      // scale 1.5 gives a side of 6.
      if (size.x <= 0 || size.y <= 0) size = {sh.halfExtents.x * 2 * scale.x, sh.halfExtents.z * 2 * scale.z};
      floorY = (box->center.y - sh.halfExtents.y) * scale.y;
    }
    Transform& tr = go.transform();
    // Only the heading is kept, so the ring lies level even when the object is tilted.
    Quaternion yaw = Quaternion::Euler(0, tr.rotation().eulerAngles().y, 0);
    Vector3 base = tr.position() + Vector3{0, floorY + 0.06f, 0};
    Mat4 ground = Mat4::trs(base, yaw, Vector3::one());
    DrawItem& ring = push(PrimitiveMesh::Plane, ground, {}, {size.x, 1, size.y}, {});
    ring.color = {z.color.r, z.color.g, z.color.b, 0.38f};
    ring.emissive = {z.color.r * 0.5f, z.color.g * 0.5f, z.color.b * 0.5f, 1};
    ring.translucent = true;
    ring.castShadows = false;
    if (!z.arrow || z.fade <= 0.01f) return;
    // The arrow's origin swings between 4.1 and 4.9 above the base, and the arrow turns once in 6
    // seconds.
    float bob = 0.4f * std::sin(out.time * 2.5f);
    Quaternion spin = Quaternion::Euler(0, out.time * 60.0f, 0);
    Mat4 at = Mat4::trs(base + Vector3{0, 4.5f + bob, 0}, spin, Vector3::one());
    for (int i = 0; i < 2; ++i) {  // a shaft and a head pointing down at the goal
      DrawItem& a = i == 0 ? push(PrimitiveMesh::Box, at, {0, 0.9f, 0}, {0.5f, 1.6f, 0.5f}, {})
                           : push(PrimitiveMesh::Cylinder, at, {0, -0.1f, 0}, {1.5f, 0.6f, 1.5f}, {});
      a.color = {z.color.r, z.color.g, z.color.b, z.color.a * z.fade};
      a.emissive = {z.color.r * 0.8f * z.fade, z.color.g * 0.8f * z.fade, z.color.b * 0.8f * z.fade, 1};
      a.translucent = a.color.a < 0.99f;
      a.castShadows = false;
    }
  }

  void lamp(GameObject& go, const Mat4& world, const Lamp& l) {
    bool on = true;
    const LampSignals* signals = nullptr;
    // The search starts at the parent, and the nearest ancestor with signals wins. Without one,
    // brake and reverse lamps stay unlit.
    for (Transform* p = go.transform().parent(); p && !signals; p = p->parent())
      signals = p->gameObject().GetComponent<LampSignals>();
    bool blink = Lamp::blinkLit(out.time);
    switch (l.role) {
      case LampRole::Always: break;
      case LampRole::Brake: on = signals && signals->braking; break;
      case LampRole::Reverse: on = signals && signals->reversing; break;
      case LampRole::IndicatorLeft:
      case LampRole::IndicatorRight: on = blink && l.dashboardArrow && !l.dashboardArrow->activeInHierarchy(); break;
      case LampRole::Headlight: break;
    }
    float k = on ? 1.0f : 0.08f;
    if (l.role == LampRole::Headlight) {
      const Light* beam = go.parent() ? go.parent()->GetComponent<Light>() : nullptr;
      // A headlight follows the Light on its direct parent instead of on: intensity 3 is capped at
      // 1.5, and a missing or disabled light leaves the faint 0.08 of an unlit lamp.
      k = beam && beam->enabled ? std::clamp(beam->intensity, 0.08f, 1.5f) : 0.08f;
    }
    DrawItem& it = push(PrimitiveMesh::Box, world, {}, l.size, {});
    it.color = {l.color.r * 0.4f, l.color.g * 0.4f, l.color.b * 0.4f, 1};
    it.emissive = {l.color.r * k * 1.6f, l.color.g * k * 1.6f, l.color.b * k * 1.6f, 1};
    it.castShadows = false;
  }

  void light(GameObject& go, const Light& l) {
    Transform& tr = go.transform();
    if (!go.parent()) {  // a root light is the sun
      // The first root light met is the sun, even at zero intensity; later ones are ignored.
      if (sunFound) return;
      sunFound = true;
      out.sunDirection = tr.forward();
      out.sunIntensity = l.intensity;
      out.sunColor = l.color;
    } else if (l.intensity > 0 && out.spots.size() < 8) {
      // A mounted light shines ahead and a little down, as headlights are aimed.
      SpotLight& s = out.spots.emplace_back();
      s.position = tr.position();
      // Subtracting 0.09 of up tips the beam about 5 degrees below straight ahead.
      s.direction = (tr.forward() - tr.up() * 0.09f).normalized();
      s.color = l.color;
      s.intensity = l.intensity;
    }
  }

  void visit(GameObject& go, Vector3 parentScale) {
    if (!go.activeInHierarchy()) return;
    Transform& tr = go.transform();
    Vector3 ls = tr.localScale();
    // Scales multiply component by component down the tree, while position and rotation are taken
    // from the transform in world space.
    Vector3 scale{parentScale.x * ls.x, parentScale.y * ls.y, parentScale.z * ls.z};
    Mat4 world = Mat4::trs(tr.position(), tr.rotation(), scale);
    const MeshRenderer* mr = nullptr;
    const Spin* spin = nullptr;
    bool anyCollider = false, anyLook = false;
    for (auto& c : go.components()) {
      Component* comp = c.get();
      if (comp->isDestroyed()) continue;
      if (auto* cam = dynamic_cast<Camera*>(comp); cam && cam->enabled) {
        // The greatest depth wins, and at equal depth the camera visited later replaces the
        // earlier one.
        if (!out.view.hasCamera || cam->depth >= bestDepth) {
          bestDepth = cam->depth;
          out.view = {true, tr.position(), tr.rotation(), cam->fieldOfView, cam->nearClip, cam->farClip};
        }
      } else if (auto* l = dynamic_cast<Light*>(comp); l && l->enabled) {
        light(go, *l);
      } else if (auto* m = dynamic_cast<MeshRenderer*>(comp)) {
        // The first renderer counts even when disabled, so switching it off hides the object
        // instead of bringing up the plain collider shapes below.
        if (!mr) mr = m;
      } else if (auto* sp = dynamic_cast<Spin*>(comp)) {
        spin = sp;
      } else if (auto* z = dynamic_cast<ZoneMarker*>(comp)) {
        zone(go, *z, scale);
        anyLook = true;
      } else if (auto* lp = dynamic_cast<Lamp*>(comp)) {
        lamp(go, world, *lp);
      } else if (auto* f = dynamic_cast<Figure*>(comp)) {
        addFigure(out, *f, tr);
        anyLook = true;
      } else if (auto* sc = dynamic_cast<Scatter*>(comp)) {
        addScatter(out, *sc, world);
      } else if (dynamic_cast<Collider*>(comp)) {
        anyCollider = true;
      }
    }
    if (mr) {
      if (mr->enabled) renderer(go, spin ? spun(world, *spin, out.time) : world, *mr);
    } else if (anyCollider && !anyLook) {
      colliders(go, world, nullptr);
    }
    // Children get the scale but not the spin, which turns only this object's own mesh.
    for (auto& ch : go.children()) visit(*ch, scale);
  }
};

}  // namespace

// Averages the three channels of the upper sky: the default 0.3, 0.45, 0.7 gives 0.483, hence
// (0.483 - 0.08) / 0.5, about 0.81. An average of 0.08 or less is night, 0.58 or more full day.
float DrawList::daylight() const {
  float top = (skyTop.r + skyTop.g + skyTop.b) / 3;
  return std::clamp((top - 0.08f) / 0.5f, 0.0f, 1.0f);
}

void DrawList::gather() {
  items.clear();
  spots.clear();
  // Camera, sun and sky go back to defaults each time, or a scene without them would keep those of
  // the previous frame.
  view = ViewSetup{};
  sunDirection = {0.3f, -0.8f, 0.5f};
  sunIntensity = 1.0f;
  sunColor = {1, 0.96f, 0.9f, 1};
  skyTop = {0.3f, 0.45f, 0.7f, 1};
  skyHorizon = {0.75f, 0.8f, 0.88f, 1};
  time = static_cast<float>(Engine::get().time());
  if (Material* sky = RenderSettings::skybox()) {
    skyTop = sky->color;
    skyHorizon = sky->horizon;
  }
  Walker w{*this};
  Engine& e = Engine::get();
  // The active scene goes first, so its sun is preferred over one in the persistent scene, whereas
  // a persistent camera wins a tie in depth.
  if (Scene* s = e.activeScene())
    for (auto& root : s->roots)
      if (root) w.visit(*root, Vector3::one());
  for (auto& root : e.persistentScene().roots)
    if (root) w.visit(*root, Vector3::one());
}
