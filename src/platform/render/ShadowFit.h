#pragma once
// Where the sun's shadow map lies: over the part of the camera's view where shadows show,
// the view's frustum out to `reach` metres, boxed in the sun's own space. The box's sides are
// rounded up to whole steps and its centre moved only in whole texels, so that shadow edges
// stand still while the camera moves and turns (the box changes size only now and then).
#include "platform/render/DrawList.h"
#include "platform/render/RenderMath.h"

struct ShadowFit {
  Mat4 viewProj;       // world to the map's clip space
  Vector3 centre;      // the middle of the boxed view, in the world (culling and sort order)
  float halfX = 0, halfY = 0;  // the box's half sides in metres
};

// `sunDirection`: the way the light travels; `aspect`: the view's width over height;
// `texels`: the map's size in texels per side.
ShadowFit fitShadow(const ViewSetup& view, float aspect, Vector3 sunDirection, float reach, int texels);
