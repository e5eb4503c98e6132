#pragma once
// The draw items of the moving and repeated looks (Scenery.h), for DrawList::gather.
#include "platform/render/DrawList.h"
#include "platform/render/Scenery.h"

class Transform;

// The six pieces of a figure at its object's place, limbs swung by how fast it moved.
void addFigure(DrawList& out, Figure& f, const Transform& tr);
// The copies of a scatter in the object's space (`world` without scale).
void addScatter(DrawList& out, Scatter& s, const Mat4& world);
// `world` turned by a spin at `time`.
Mat4 spun(const Mat4& world, const Spin& s, float time);
