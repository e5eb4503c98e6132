#!/usr/bin/env python3
"""Writes each level's route prefab, scenes/gameplay/routes/levelN.json.

A level's road starts where the truck is handed over, runs straight on the level's own road
to a junction, and there turns off. The straight-on branch is a dead end at a barrier built
across the whole yard, between the hand-over and the finish, so holding the throttle never
finishes a level. The route loops out over the valley on raised road (bends, a winding
stretch, a hill) and comes back onto the yard beyond the finish, which it reaches from the
far side. The prefab holds the centre line (a Route component), the road segments (static
boxes the truck drives on), the barrier, reflective posts along the raised road and the stages of the objective line.

Run from the repository root: python3 tools/make_routes.py
"""
import json
import math
import os

STEP = 5.0          # m between centre-line points
BEND_RADIUS = 35.0  # m, every 90-degree bend
ROAD_WIDTH = 9.0
BOARD = [0.08, 0.08, 0.09, 1]  # chevron boards: black, with reflective yellow chevrons
POST = [0.95, 0.95, 0.9, 1]
RAIL = [0.72, 0.74, 0.78, 1]   # galvanised steel
RAIL_FROM = 1.0                # m above the yard: the road has rails from this high
RAIL_SPAN = 3                  # centre-line steps per rail
REFLECTOR = [0.9, 0.6, 0.15, 1]  # the posts' lit tops, seen far off at night

# Per level: hand-over pose (world position, yaw), road surface height, distance of the
# finish zone's centre along the heading, where the straight-on road turns off (junction)
# and where the barrier stands (both along the heading), which side the loop takes (+1 right,
# -1 left: away from the level's water), the yard's width (the barrier spans it), how far out
# the loop runs and how far beyond the finish it turns back, and the hill on its way out.
LEVELS = [
    dict(n=0, pos=(0, 24.35, -2300), yaw=180, surface=24.0, finish=270, junction=95,
         side=1, yard=140, out=330, beyond=70, hill=6),
    dict(n=1, pos=(152.55, 23.543, -2712.76), yaw=-165.5, surface=23.193, finish=240, junction=60,
         side=1, yard=140, out=345, beyond=70, hill=6),
    dict(n=2, pos=(48.19831, 29.3239, -2089.023), yaw=-22.067, surface=28.974, finish=220, junction=40,
         side=-1, yard=140, out=355, beyond=70, hill=5),
    dict(n=3, pos=(-106.9481, 23.6021, -2749.19), yaw=-179.645, surface=23.252, finish=250, junction=60,
         side=1, yard=140, out=410, beyond=70, hill=6),
    dict(n=4, pos=(145.27, 23.346, -2725.74), yaw=180, surface=22.996, finish=280, junction=115,
         side=1, yard=140, out=330, beyond=70, hill=6),
    dict(n=5, pos=(169.95, 19.56, -2081.91), yaw=132.917, surface=19.21, finish=250, junction=60,
         side=1, yard=140, out=335, beyond=70, hill=5),
    dict(n=6, pos=(-250, 25, -2400), yaw=0, surface=24.65, finish=230, junction=25,
         side=1, yard=200, out=360, beyond=70, hill=6),
    dict(n=7, pos=(-250, 25, -2400), yaw=0, surface=24.65, finish=270, junction=205,
         side=1, yard=200, out=360, beyond=70, hill=8),
    dict(n=8, pos=(-110.94, 24.23, -2529), yaw=-90, surface=23.88, finish=250, junction=60,
         side=1, yard=200, out=360, beyond=70, hill=6),
    dict(n=9, pos=(-250, 25, -2400), yaw=0, surface=24.65, finish=330, junction=250,
         side=-1, yard=140, out=292, beyond=70, hill=5),
]


# Per level, the stages the objective line walks through: (text, target under the level's
# root, walked rather than driven).
STAGES = {
    0: [("Drive to the loading point", "Zones/LoadingBay", False),
        ("Deliver the cargo to the depot", "Zones/Depot", False)],
    1: [("Walk to the truck at the dock", "LoadingPoint", True),
        ("Take the timber to the sawmill", "Zones/Sawmill", False)],
    2: [("Walk to the truck at the jetty", "LoadingPoint", True),
        ("Follow the shore road to the depot", "Zones/Depot", False)],
    3: [("Reach the warehouse before the time is up", "Zones/Warehouse", False)],
    4: [("Drive to the loading point", "Zones/LoadingBay", False),
        ("Deliver the cargo to the market", "Zones/Market", False)],
    5: [("Deliver the bottles to the plant in time", "Zones/Plant", False)],
    6: [("Walk to the farm gate", "LoadingPoint", True),
        ("Drive round to the barn", "Zones/Barn", False)],
    7: [("Walk to the start line", "LoadingPoint", True),
        ("Over the ramp and on to the finish", "Zones/Finish", False)],
    8: [("Walk to the cattle pen", "LoadingPoint", True),
        ("Take the animals to the pasture", "Zones/Pasture", False)],
    9: [("Reach the port before the time is up", "Zones/Port", False)],
}


# Levels whose own script switches the walking stick off (after its hand-over fade): the
# guide leaves the stick to it.
SCRIPT_OWNS_STICK = {1, 2}


def stages(lv):
    out = []
    root = "/Levels/Level%d/" % lv['n']
    for i, (text, target, walked) in enumerate(STAGES[lv['n']]):
        stage = {"type": "ObjectiveStage", "text": text, "target": root + target}
        if walked:  # the level's walking stick is up while the driver walks
            stage.update(walking=True, radius=4)
            if lv['n'] not in SCRIPT_OWNS_STICK:
                stage["controls"] = root + "LevelCanvas/WalkJoystick"
        out.append({"name": "Stage%d" % (i + 1), "components": [stage]})
    return out


def centre_line(lv):
    """Points (lateral, along, rise) in the hand-over's frame: x to the right, z ahead."""
    s, r = lv['side'], BEND_RADIUS
    pts = []

    def line(a, b, rise=lambda t: 0.0, wiggle=lambda t: (0.0, 0.0)):
        n = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / STEP))
        for i in range(n):
            t = i / n
            dx, dz = wiggle(t)
            pts.append((a[0] + (b[0] - a[0]) * t + dx, a[1] + (b[1] - a[1]) * t + dz, rise(t)))

    def arc(centre, start_deg, turn_deg):
        n = max(2, int(abs(math.radians(turn_deg)) * r / STEP))
        for i in range(n):
            a = math.radians(start_deg + turn_deg * i / n)
            pts.append((centre[0] + r * math.cos(a), centre[1] + r * math.sin(a), 0.0))

    j, out, far = lv['junction'], lv['out'], lv['finish'] + lv['beyond']
    # Angles in the (x, z) plane, counter-clockwise from +x.
    line((0, 0), (0, j))
    arc((s * r, j), 180 if s > 0 else 0, -90 * s)                  # off the yard road
    # The way out winds once away from the yard and back (no bend tighter than 60 m) and
    # climbs a hill (no steeper than 7 percent); both are level at the ends.
    leg = out - 2 * r
    sweep = min(18.0, leg * leg / (2 * math.pi ** 2 * 60))
    bump = lambda t: (0.0, sweep * (1 - math.cos(2 * math.pi * t)) / 2)
    height = min(lv['hill'], 0.07 * leg / math.pi)
    hill = lambda t: height * math.sin(math.pi * t) ** 2
    line((s * r, j + r), (s * (out - r), j + r), rise=hill, wiggle=lambda t: (0.0, -bump(t)[1]))
    arc((s * (out - r), j + 2 * r), -90, 90 * s)                   # out on the valley road
    line((s * out, j + 2 * r), (s * out, far - r))
    arc((s * (out - r), far - r), 0 if s > 0 else 180, 90 * s)     # back towards the yard
    line((s * (out - r), far), (s * r, far), wiggle=bump)
    arc((s * r, far - r), 90, 90 * s)                              # down to the finish
    line((0, far - r), (0, lv['finish'] - 2))
    pts.append((0, lv['finish'] - 2, 0.0))
    return pts


def to_world(lv, p):
    yaw = math.radians(lv['yaw'])
    fx, fz = math.sin(yaw), math.cos(yaw)
    rx, rz = math.cos(yaw), -math.sin(yaw)
    x0, _, z0 = lv['pos']
    return [round(x0 + p[0] * rx + p[1] * fx, 3), round(lv['surface'] + p[2], 3), round(z0 + p[0] * rz + p[1] * fz, 3)]


def box(name, centre, yaw, pitch, size, look, collider=True, roll=0.0):
    comps = [dict({"type": "MeshRenderer", "mesh": "Box", "size": size}, **look)]
    if collider:
        comps.insert(0, {"type": "BoxCollider", "size": size})
    return {"name": name, "position": [round(c, 3) for c in centre],
            "rotation": [round(pitch, 3), round(yaw, 3), round(roll, 3)], "components": comps}


def segments(world, lv):
    """Road boxes from the junction on (the yard road carries the truck before it)."""
    out = []
    first = int(lv['junction'] / STEP)
    for i in range(first, len(world) - 1):
        a, b = world[i], world[i + 1]
        dx, dy, dz = b[0] - a[0], b[1] - a[1], b[2] - a[2]
        flat = math.hypot(dx, dz)
        length = math.hypot(flat, dy) + 1.4  # overlap covers the outside of bends
        yaw = math.degrees(math.atan2(dx, dz))
        pitch = -math.degrees(math.atan2(dy, flat))
        c = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2 - 0.5, (a[2] + b[2]) / 2]
        out.append(box("S%03d" % (i - first), c, yaw, pitch, [ROAD_WIDTH, 1, round(length, 3)],
                       {"material": "asphalt"}))
    return out


def rails(world, lv):
    """Guard rails on both edges wherever the road runs high on its embankment (the hill),
    so that a truck that strays is kept on the road rather than rolled down the bank: one
    rail over every RAIL_SPAN centre-line steps, on a post at its middle."""
    out = []
    first = int(lv['junction'] / STEP)
    high = [i for i in range(first, len(world) - 1) if min(world[i][1], world[i + 1][1]) - lv['surface'] >= RAIL_FROM]
    runs = [high[k:k + RAIL_SPAN] for k in range(0, len(high), RAIL_SPAN)]
    for run in runs:
        a, b = world[run[0]], world[run[-1] + 1]
        dx, dy, dz = b[0] - a[0], b[1] - a[1], b[2] - a[2]
        flat = math.hypot(dx, dz) or 1
        nx, nz = dz / flat, -dx / flat  # to the right of travel
        yaw = math.degrees(math.atan2(dx, dz))
        pitch = -math.degrees(math.atan2(dy, flat))
        length = math.hypot(flat, dy) + 0.3
        for side, tag in ((1, "R"), (-1, "L")):
            half = ROAD_WIDTH / 2 - 0.15
            c = [(a[0] + b[0]) / 2 + nx * half * side, (a[1] + b[1]) / 2 + 0.55, (a[2] + b[2]) / 2 + nz * half * side]
            rail = box("G%03d%s" % (run[0], tag), c, yaw, pitch, [0.12, 0.32, round(length, 3)], {"color": RAIL})
            rail["components"][0]["size"] = [0.3, 1.1, round(length, 3)]  # the collider reaches the road
            rail["components"][0]["center"] = [0, -0.1, 0]
            rail["children"] = [{"name": "Post", "position": [0, -0.3, 0],
                                 "components": [{"type": "MeshRenderer", "mesh": "Box", "size": [0.14, 0.6, 0.14],
                                                 "color": RAIL}]}]
            out.append(rail)
    return out


def posts(world, lv):
    """Reflective posts on both edges of the road, every 25 m past the junction."""
    out = []
    first = int(lv['junction'] / STEP) + 2
    for i in range(first, len(world) - 1, 5):
        a, b = world[i], world[i + 1]
        dx, dz = b[0] - a[0], b[2] - a[2]
        flat = math.hypot(dx, dz) or 1
        nx, nz = dz / flat, -dx / flat  # to the right of travel
        for side, tag in ((1, "R"), (-1, "L")):
            half = ROAD_WIDTH / 2 + 0.4
            c = [a[0] + nx * half * side, a[1] + 0.5, a[2] + nz * half * side]
            post = box("P%03d%s" % (i, tag), c, 0, 0, [0.15, 1.0, 0.15], {"color": POST}, collider=False)
            post["children"] = [box("Reflector", [0, 0.4, 0], 0, 0, [0.17, 0.15, 0.17],
                                    {"color": REFLECTOR, "emissive": REFLECTOR}, collider=False)]
            post["children"][0]["position"] = [0, 0.4, 0]
            del post["children"][0]["rotation"]
            out.append(post)
    return out


def chevron_board(name, centre, side):
    """A black board of three chevrons pointing the way the road turns (side +1 right), in
    the barrier's frame: x to the approaching driver's right, -z towards the driver."""
    parts = [box("Board", [0, 0, 0], 0, 0, [2.4, 0.9, 0.08], {"color": BOARD}, collider=False)]
    for i, x in enumerate((-0.7, 0.0, 0.7)):
        for j, dy in enumerate((0.17, -0.17)):  # the upper and the lower arm of the chevron
            roll = -45 * side if dy > 0 else 45 * side
            parts.append(box("C%d%d" % (i, j), [x, dy, -0.05], 0, 0, [0.5, 0.13, 0.02],
                             {"material": "reflective_yellow"}, collider=False, roll=roll))
    post = box("Post", [0, -1.45, 0.1], 0, 0, [0.12, 2.0, 0.12], {"color": [0.55, 0.56, 0.58, 1]}, collider=False)
    return {"name": name, "position": [round(c, 3) for c in centre], "children": parts + [post]}


def barrier(lv):
    """Across the whole yard between the hand-over and the finish: the straight road's dead end.
    Red and white where the yard road meets it, with chevron boards over it pointing the way
    the route turns; both reflective, so they shine back under the headlights at night."""
    yaw = math.radians(lv['yaw'])
    x0, _, z0 = lv['pos']
    d = lv['junction'] + BEND_RADIUS + 15  # clear of the road that turns off before it
    c = [x0 + d * math.sin(yaw), lv['surface'] + 0.8, z0 + d * math.cos(yaw)]
    out = box("Barrier", c, lv['yaw'], 0, [lv['yard'] + 4, 1.6, 0.8], {"material": "reflective_white"})
    # The children lie in the barrier's frame: x along it, -z facing the driver who comes
    # up the yard road.
    stripes = [box("Stripe%02d" % i, [-13 + 2 * i, 0, -0.41], 0, 0, [1.0, 1.6, 0.02],
                   {"material": "reflective_red"}, collider=False) for i in range(14)]
    boards = [chevron_board("Chevrons%d" % i, [x, 2.25, 0], lv['side']) for i, x in enumerate((-4.0, 0.0, 4.0))]
    out["children"] = stripes + boards
    return out


def prefab(lv):
    local = centre_line(lv)
    world = [to_world(lv, p) for p in local]
    length = sum(math.dist((a[0], a[2]), (b[0], b[2])) for a, b in zip(world, world[1:]))
    doc = {
        "name": "Route",
        "comment": "generated by tools/make_routes.py: the level's road from hand-over to finish "
                   "(%.0f m), its dead end and its markers" % length,
        "components": [{"type": "Route", "points": world, "width": ROAD_WIDTH}],
        "children": stages(lv) + [
            {"name": "Road", "children": segments(world, lv)},
            barrier(lv),
            {"name": "Posts", "children": posts(world, lv)},
            {"name": "Rails", "children": rails(world, lv)},
        ],
    }
    return doc, length


def main():
    os.makedirs("scenes/gameplay/routes", exist_ok=True)
    for lv in LEVELS:
        doc, length = prefab(lv)
        path = "scenes/gameplay/routes/level%d.json" % lv['n']
        with open(path, "w") as f:
            json.dump(doc, f, separators=(",", ":"))
            f.write("\n")
        print("%s: %.0f m" % (path, length))


if __name__ == "__main__":
    main()
