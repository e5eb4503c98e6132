#include "platform/render/MeshRenderer.h"

#include "platform/serialize/Registry.h"

static const EnumRegistration<PrimitiveMesh> regMesh({{"Box", PrimitiveMesh::Box},
                                                     {"Cylinder", PrimitiveMesh::Cylinder},
                                                     {"Sphere", PrimitiveMesh::Sphere},
                                                     {"Plane", PrimitiveMesh::Plane}});

static const TypeRegistration<MeshRenderer> reg("MeshRenderer", [](auto& t) {
  t.field("mesh", &MeshRenderer::mesh);
  t.field("color", &MeshRenderer::color);
  t.field("size", &MeshRenderer::size);
  t.field("center", &MeshRenderer::center);
  t.field("enabled", &MeshRenderer::enabled);
});
