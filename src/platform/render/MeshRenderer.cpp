// The scene-file names of every appearance component.
#include "platform/render/MeshRenderer.h"

#include "platform/core/Registry.h"
#include "platform/render/Marker.h"
#include "platform/render/Scenery.h"

// Each string is tied to its enumerator by name, not by position, so the enum can be reordered
// without touching scene files; changing a string here breaks the files that use it.
static const EnumRegistration<PrimitiveMesh> regMesh({{"Box", PrimitiveMesh::Box},
                                                     {"Cylinder", PrimitiveMesh::Cylinder},
                                                     {"Sphere", PrimitiveMesh::Sphere},
                                                     {"Plane", PrimitiveMesh::Plane},
                                                     {"Collider", PrimitiveMesh::Collider}});

// meshData is left out because it is geometry built in code and handed over as a pointer, which a
// file has no way to write. Each field pairs its file name with a pointer to member, so no
// instance is needed here.
void MeshRenderer::Register(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh);
  t.field("model", &MeshRenderer::model);
  t.field("material", &MeshRenderer::material);
  t.field("color", &MeshRenderer::color);
  t.field("emissive", &MeshRenderer::emissive);
  t.field("size", &MeshRenderer::size);
  t.field("center", &MeshRenderer::center);
  t.field("enabled", &MeshRenderer::enabled);
  t.field("castShadows", &MeshRenderer::castShadows);
}
// A static at namespace scope, so its constructor does the registering without any call from
// elsewhere. The string is the same one typeName() returns; change both together.
static const TypeRegistration<MeshRenderer> reg("MeshRenderer");

static const EnumRegistration<LampRole> regRole({{"Always", LampRole::Always},
                                                 {"Brake", LampRole::Brake},
                                                 {"Reverse", LampRole::Reverse},
                                                 {"IndicatorLeft", LampRole::IndicatorLeft},
                                                 {"IndicatorRight", LampRole::IndicatorRight},
                                                 {"Headlight", LampRole::Headlight}});

// fade and reached are play state and stay out of this list, so a new marker starts from their
// initialisers, fully shown and not reached.
void ZoneMarker::Register(TypeBuilder<ZoneMarker>& t) {
  t.field("color", &ZoneMarker::color);
  t.field("size", &ZoneMarker::size);
  t.field("arrow", &ZoneMarker::arrow);
  t.field("visible", &ZoneMarker::visible);
}
static const TypeRegistration<ZoneMarker> regZone("ZoneMarker");

void Lamp::Register(TypeBuilder<Lamp>& t) {
  t.field("role", &Lamp::role);
  t.field("color", &Lamp::color);
  t.field("size", &Lamp::size);
  t.field("dashboardArrow", &Lamp::dashboardArrow);
}
static const TypeRegistration<Lamp> regLamp("Lamp");

// A value from the file lasts only until the vehicle first writes its own after a physics step.
void LampSignals::Register(TypeBuilder<LampSignals>& t) {
  t.field("braking", &LampSignals::braking);
  t.field("reversing", &LampSignals::reversing);
}
static const TypeRegistration<LampSignals> regLampSignals("LampSignals");

void Spin::Register(TypeBuilder<Spin>& t) {
  t.field("axis", &Spin::axis);
  t.field("degreesPerSecond", &Spin::degreesPerSecond);
}
static const TypeRegistration<Spin> regSpin("Spin");

void Scatter::Register(TypeBuilder<Scatter>& t) {
  t.field("model", &Scatter::model);
  t.field("count", &Scatter::count);
  t.field("area", &Scatter::area);
  t.field("clear", &Scatter::clear);
  t.field("spacing", &Scatter::spacing);
  t.field("height", &Scatter::height);
  t.field("minScale", &Scatter::minScale);
  t.field("maxScale", &Scatter::maxScale);
  t.field("seed", &Scatter::seed);
}
static const TypeRegistration<Scatter> regScatter("Scatter");

// As with the types above, a new field needs its line here as well as its declaration, or scene
// files have no name for it.
void Figure::Register(TypeBuilder<Figure>& t) {
  t.field("look", &Figure::look);
  t.field("stride", &Figure::stride);
}
static const TypeRegistration<Figure> regFigure("Figure");
