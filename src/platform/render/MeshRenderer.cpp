#include "platform/render/MeshRenderer.h"

#include "platform/core/Registry.h"

static const EnumRegistration<PrimitiveMesh> regMesh({{"Box", PrimitiveMesh::Box},
                                                     {"Cylinder", PrimitiveMesh::Cylinder},
                                                     {"Sphere", PrimitiveMesh::Sphere},
                                                     {"Plane", PrimitiveMesh::Plane}});

void MeshRenderer::Register(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh);
  t.field("color", &MeshRenderer::color);
  t.field("size", &MeshRenderer::size);
  t.field("center", &MeshRenderer::center);
  t.field("enabled", &MeshRenderer::enabled);
}
static const TypeRegistration<MeshRenderer> reg("MeshRenderer");
