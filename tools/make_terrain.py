#!/usr/bin/env python3
"""Writes each level's land, scenes/gameplay/land/levelN.json: the solid ground under and
around the level's roads, with a fence round the level and a bank beyond it.

The land is a height field (a TerrainCollider drawn as it is) in the frame of the level's
Surroundings: flat at the height of the drawn grass, raised under the route's hill into an
embankment that carries the road, and rising beyond the fence into a grassy bank (the
level's edge) that falls back to the far grass outside. The yard's own ground and roads lie
on it as before. Run after tools/make_routes.py, from the repository root:

    python3 tools/make_terrain.py
"""
import json
import math
import os

SPACING = 4.0        # m between height points
BELOW_GRASS = 0.04   # the land's flat top under the Surroundings' origin (the drawn grass)
UNDER_ROAD = 0.6     # m the land stays below a road's top (inside the road slab)
ROAD_HALF = 4.5 + 1.0  # half the route's road and a shoulder, carried at the road's height
EMBANKMENT = 0.5     # m of fall per metre beside the shoulder (1 in 2)
MARGIN = 30.0        # m from the outermost road, yard or zone to the fence
BANK_RISE, BANK_TOP, BANK_FALL = 16.0, 8.0, 16.0  # m: the bank beyond the fence
BANK_HEIGHT = 4.5    # m above the flat land
OUTSIDE = -0.6       # the land's outer rim, just under the far grass (drawn 0.5 below)
FENCE_SEGMENT = 4.0  # m, models/fence.gltf


def find(obj, name):
    for c in obj.get("children", []):
        if c.get("name") == name:
            return c
    return None


def frame(level):
    """Origin (x, y, z) and yaw of the level's Surroundings."""
    s = find(level, "Surroundings")
    return s["position"], s.get("rotation", [0, 0, 0])[1]


def to_local(origin, yaw, p):
    dx, dz = p[0] - origin[0], p[2] - origin[2]
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    return (dx * c - dz * s, dx * s + dz * c)


def box_corners(origin, yaw, obj, size):
    """The four ground corners of a box collider on an object, in the land's frame."""
    px, _, pz = obj["position"]
    oyaw = obj.get("rotation", [0, 0, 0])[1]
    c, s = math.cos(math.radians(oyaw)), math.sin(math.radians(oyaw))
    out = []
    for sx, sz in ((-1, -1), (-1, 1), (1, -1), (1, 1)):
        lx, lz = sx * size[0] / 2, sz * size[2] / 2
        out.append(to_local(origin, yaw, (px + lx * c + lz * s, 0, pz - lx * s + lz * c)))
    return out


def extent(level, origin, yaw, road):
    """The rectangle the level is played in, in the land's frame."""
    pts = [(x, z) for x, z, _ in road]
    for name in ("Ground", "Road", "Track"):
        obj = find(level, name)
        if obj:
            for comp in obj.get("components", []):
                if comp.get("type") == "BoxCollider":
                    pts += box_corners(origin, yaw, obj, comp["size"])
    xs, zs = [p[0] for p in pts], [p[1] for p in pts]
    pad = MARGIN + ROAD_HALF
    return min(xs) - pad, max(xs) + pad, min(zs) - pad, max(zs) + pad


def nearest_road(road, x, z):
    """Distance to the centre line and the road's height there."""
    best, height = 1e9, 0.0
    for (ax, az, ay), (bx, bz, by) in zip(road, road[1:]):
        dx, dz = bx - ax, bz - az
        ll = dx * dx + dz * dz
        t = 0.0 if ll < 1e-9 else max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / ll))
        d = math.hypot(x - (ax + t * dx), z - (az + t * dz))
        if d < best:
            best, height = d, ay + t * (by - ay)
    return best, height


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def land_height(road, rect, x, z):
    x0, x1, z0, z1 = rect
    out = max(x0 - x, x - x1, z0 - z, z - z1, 0.0)
    if out > 0:  # beyond the fence: the bank, then down to the far grass
        if out < BANK_RISE:
            return BANK_HEIGHT * smooth(out / BANK_RISE)
        if out < BANK_RISE + BANK_TOP:
            return BANK_HEIGHT
        return BANK_HEIGHT + (OUTSIDE - BANK_HEIGHT) * smooth((out - BANK_RISE - BANK_TOP) / BANK_FALL)
    d, top = nearest_road(road, x, z)
    carried = top - UNDER_ROAD - EMBANKMENT * max(0.0, d - ROAD_HALF)
    return max(0.0, carried)


def fence(name, centre, yaw, length):
    """A fence of whole segments spread evenly over its length, its collider the whole length."""
    count = max(1, int(round(length / FENCE_SEGMENT)))
    return {"name": name, "position": [round(centre[0], 3), 0, round(centre[1], 3)], "rotation": [0, yaw, 0],
            "components": [
                {"type": "Scatter", "model": "models/fence.gltf", "count": count, "spacing": round(length / count, 4),
                 "clear": 0, "minScale": 1, "maxScale": 1},
                {"type": "BoxCollider", "size": [0.6, 3, round(length, 3)], "center": [0, 1.5, 0]},
                # Seen as its fence posts and rails (the Scatter), not as the box it stops trucks with.
                {"type": "MeshRenderer", "mesh": "Collider", "enabled": False}]}


def dead_end_wings(route, origin, yaw, road, rect, centre):
    """Fences that carry the dead end's barrier on from both its ends, out to the level's
    fence or up to the road's shoulder, so that a truck at the dead end cannot drive round
    it across the grass. In the land object's frame (about the rectangle's centre)."""
    barrier = find(route, "Barrier")
    if not barrier:
        return []
    half = next(c for c in barrier["components"] if c["type"] == "BoxCollider")["size"][0] / 2
    byaw = math.radians(barrier.get("rotation", [0, 0, 0])[1])
    px, _, pz = barrier["position"]
    x0, x1, z0, z1 = rect
    wings = []
    for side, name in ((1, "WingRight"), (-1, "WingLeft")):
        # Along the barrier: its local x axis, in the world.
        ax, az = math.cos(byaw) * side, -math.sin(byaw) * side
        start = to_local(origin, yaw, (px + ax * half, 0, pz + az * half))
        step = to_local(origin, yaw, (px + ax * (half + 1), 0, pz + az * (half + 1)))
        dx, dz = step[0] - start[0], step[1] - start[1]
        length = 0.0
        while length < 1000:
            x, z = start[0] + dx * (length + 1), start[1] + dz * (length + 1)
            if not (x0 <= x <= x1 and z0 <= z <= z1) or nearest_road(road, x, z)[0] < ROAD_HALF + 1.5:
                break
            length += 1
        if length >= FENCE_SEGMENT:
            mid = (start[0] + dx * length / 2 - centre[0], start[1] + dz * length / 2 - centre[1])
            wings.append(fence(name, mid, round(math.degrees(math.atan2(dx, dz)), 3), length))
    return wings


def land(n):
    with open("scenes/gameplay/level%d.json" % n) as f:
        level = json.load(f)
    with open("scenes/gameplay/routes/level%d.json" % n) as f:
        route = json.load(f)
    origin, yaw = frame(level)
    base = origin[1] - BELOW_GRASS
    points = next(c for c in route["components"] if c["type"] == "Route")["points"]
    road = [to_local(origin, yaw, p) + (p[1] - base,) for p in points]
    rect = extent(level, origin, yaw, road)
    x0, x1, z0, z1 = rect
    reach = BANK_RISE + BANK_TOP + BANK_FALL
    cols = int(math.ceil((x1 - x0 + 2 * reach) / SPACING)) + 1
    rows = int(math.ceil((z1 - z0 + 2 * reach) / SPACING)) + 1
    # The grid's centre is the land object's origin, at the rectangle's middle.
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    heights = []
    for j in range(rows):
        z = cz + (j - (rows - 1) / 2) * SPACING
        for i in range(cols):
            x = cx + (i - (cols - 1) / 2) * SPACING
            heights.append(round(land_height(road, rect, x, z), 2))
    # Back to the world: the land object's place.
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    wx, wz = origin[0] + cx * c + cz * s, origin[2] - cx * s + cz * c
    lx, lz = (x1 - x0) / 2, (z1 - z0) / 2
    fences = [
        fence("FenceLeft", (-lx, 0), 0, z1 - z0), fence("FenceRight", (lx, 0), 0, z1 - z0),
        fence("FenceNear", (0, -lz), 90, x1 - x0), fence("FenceFar", (0, lz), 90, x1 - x0),
    ]
    doc = {
        "name": "Land",
        "comment": "generated by tools/make_terrain.py: the level's solid ground (%d x %d m inside the fence)"
                   % (x1 - x0, z1 - z0),
        "position": [round(wx, 3), round(base, 3), round(wz, 3)],
        "rotation": [0, yaw, 0],
        "components": [
            {"type": "TerrainCollider", "columns": cols, "rows": rows, "spacing": SPACING, "heights": heights},
            {"type": "MeshRenderer", "mesh": "Collider", "material": "grass", "castShadows": False},
        ],
        "children": [{"name": "Fence", "children": fences},
                     {"name": "DeadEnd", "children": dead_end_wings(route, origin, yaw, road, rect, (cx, cz))}],
    }
    return doc, cols * rows


def main():
    os.makedirs("scenes/gameplay/land", exist_ok=True)
    for n in range(10):
        doc, points = land(n)
        path = "scenes/gameplay/land/level%d.json" % n
        with open(path, "w") as f:
            json.dump(doc, f, separators=(",", ":"))
            f.write("\n")
        print("%s: %d height points" % (path, points))


if __name__ == "__main__":
    main()
