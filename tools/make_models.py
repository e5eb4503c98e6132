#!/usr/bin/env python3
"""Builds the game's glTF models from primitives into assets/models/:
    python3 tools/make_models.py

Trucks stand with their wheels' contact patch at y = -0.35 (the truck object's origin rides
0.35 m above the road) and face +z; everything else stands on y = 0. Sizes are metres.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
from gltf_writer import Model  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "models")

DARK = (0.12, 0.12, 0.13)
STEEL = (0.55, 0.56, 0.58)
CHROME = (0.78, 0.79, 0.8)
GLASS = (0.16, 0.22, 0.3)
DASH = (0.2, 0.2, 0.22)
RUBBER = (0.07, 0.07, 0.075)
WOOD = (0.52, 0.36, 0.2)
WOOD_DARK = (0.36, 0.24, 0.13)
WHITE = (0.92, 0.92, 0.9)


def wheel_ring(m, centre, radius, thickness, color, seg=20):
    """A flat ring upright across z (a steering wheel's rim), seen from both sides."""
    cx, cy, cz = centre
    r0, r1 = radius - thickness, radius
    for i in range(seg):
        a0, a1 = 2 * math.pi * i / seg, 2 * math.pi * (i + 1) / seg
        pts = [(cx + math.cos(a) * r, cy + math.sin(a) * r, cz) for a, r in ((a0, r0), (a1, r0), (a1, r1), (a0, r1))]
        m.face(pts, color, normal=(0, 0, -1))
        m.face(pts, color, normal=(0, 0, 1))


def cab(m, paint, trim):
    """The cab over the front axle: a shell of pillars, roof and walls round see-through
    windscreen and side windows, with the cab inside (seats, the dashboard with its gauges,
    the steering wheel at the driver's seat on the left), grille and bumper."""
    m.box((-1.2, 0.95, 1.75), (1.2, 2.15, 3.8), paint)                # lower cab and bonnet
    m.box((-1.15, 3.05, 1.75), (1.15, 3.15, 3.7), paint)              # roof
    m.box((-1.15, 2.15, 1.75), (1.15, 3.05, 1.85), paint)             # back wall
    m.box((-1.15, 2.15, 3.6), (1.15, 2.25, 3.7), paint)               # under the windscreen
    for x0, x1 in ((-1.15, -1.02), (1.02, 1.15)):
        m.box((x0, 2.25, 3.55), (x1, 3.05, 3.7), paint)               # windscreen pillars
    for x0, x1 in ((-1.15, -1.07), (1.07, 1.15)):                     # side walls round the windows
        m.box((x0, 2.15, 1.85), (x1, 3.05, 2.6), paint)
        m.box((x0, 2.15, 2.6), (x1, 2.3, 3.55), paint)
        m.box((x0, 3.0, 2.6), (x1, 3.05, 3.55), paint)
    m.box((-1.1, 3.15, 1.85), (1.1, 3.3, 3.55), trim)                 # roof visor
    glass = GLASS + (0.28,)
    m.box((-1.02, 2.25, 3.64), (1.02, 3.05, 3.66), glass)             # windscreen
    for x in (-1.11, 1.11):                                           # side windows
        m.box((x - 0.01, 2.3, 2.6), (x + 0.01, 3.0, 3.55), glass)
    # Inside: the seats, the dashboard across the front with the gauges before the driver.
    m.box((-1.07, 2.15, 3.25), (1.07, 2.42, 3.6), DASH)               # dashboard
    m.box((-0.85, 2.42, 3.38), (-0.15, 2.56, 3.6), DASH)              # gauge hood
    for cx in (-0.68, -0.32):                                         # speedometer, rev counter
        m.cylinder((cx, 2.47, 3.37), 0.1, 0.02, "z", WHITE, seg=20)
        m.box((cx - 0.005, 2.45, 3.355), (cx + 0.06, 2.46, 3.36), (0.9, 0.3, 0.1))
    m.box((-0.1, 2.3, 3.24), (0.3, 2.4, 3.26), (0.1, 0.35, 0.5), emissive=(0.05, 0.18, 0.25))  # radio
    wheel_ring(m, (-0.5, 2.42, 3.05), 0.19, 0.035, RUBBER)             # steering wheel
    m.box((-0.69, 2.405, 3.04), (-0.31, 2.435, 3.06), RUBBER)          # its spoke
    m.box((-0.53, 2.39, 3.06), (-0.47, 2.45, 3.3), DARK)               # steering column
    for x0 in (-0.8, 0.2):                                            # seats
        m.box((x0, 2.15, 2.15), (x0 + 0.6, 2.5, 2.65), (0.2, 0.2, 0.22))
        m.box((x0, 2.5, 1.9), (x0 + 0.6, 3.0, 2.05), (0.2, 0.2, 0.22))
    m.box((-0.85, 1.15, 3.8), (0.85, 1.95, 3.84), DARK)              # grille
    for y in (1.3, 1.5, 1.7):
        m.box((-0.8, y, 3.84), (0.8, y + 0.05, 3.86), CHROME)
    m.box((-1.25, 0.55, 3.72), (1.25, 0.95, 3.95), trim)             # bumper
    m.cylinder((0.85, 3.1, 1.6), 0.07, 1.3, "y", CHROME)             # exhaust stack
    for x in (-1.32, 1.32):                                           # mirrors
        m.box((x - 0.05, 2.4, 3.4), (x + 0.05, 2.8, 3.5), DARK)


def chassis(m, trim):
    for x in (-0.55, 0.35):
        m.box((x, 0.55, -3.75), (x + 0.2, 0.9, 3.7), DARK)            # frame rails
    for z in (2.4, -2.2):                                              # mudguards over the axles
        for x in (-1.25, 1.25):
            m.box((x - 0.26, 1.05, z - 0.7), (x + 0.26, 1.12, z + 0.7), trim)
    m.cylinder((-1.05, 0.75, 0.4), 0.3, 1.2, "z", STEEL)              # fuel tank
    m.box((-1.25, 0.45, -3.85), (1.25, 0.6, -3.7), DARK)              # rear under-run bar


def truck_logs(paint):
    """Truck 1: a timber truck, a flat deck with stakes and a headboard (logs, planks)."""
    m = Model()
    cab(m, paint, STEEL)
    chassis(m, STEEL)
    m.box((-1.25, 1.0, -3.8), (1.25, 1.95, 1.5), paint)               # side skirts and boxes
    m.box((-1.27, 1.95, -3.8), (1.27, 2.2, 1.55), WOOD)               # deck
    m.box((-1.2, 2.2, 1.4), (1.2, 3.4, 1.55), STEEL)                  # headboard
    for z in (-3.6, -2.2, -0.8, 0.6):
        for x in (-1.22, 1.12):
            m.box((x, 2.2, z), (x + 0.1, 3.5, z + 0.1), DARK)          # stakes
    return m


def truck_dropside(paint):
    """Truck 2: a dropside lorry with tall wooden sides (sacks, crates, bottles)."""
    m = Model()
    cab(m, paint, DARK)
    chassis(m, DARK)
    m.box((-1.25, 1.0, -3.8), (1.25, 2.2, 1.5), paint)
    for x0, x1 in ((-1.28, -1.18), (1.18, 1.28)):
        m.box((x0, 2.2, -3.8), (x1, 3.0, 1.5), WOOD)                  # sides
        for z in (-3.8, -1.2, 1.4):
            m.box((x0 - 0.02, 2.2, z), (x1 + 0.02, 3.05, z + 0.1), paint)
    m.box((-1.28, 2.2, -3.85), (1.28, 3.0, -3.75), WOOD)               # tailboard
    m.box((-1.28, 2.2, 1.45), (1.28, 3.6, 1.55), paint)                # front wall
    m.box((-1.26, 1.95, -3.8), (1.26, 2.2, 1.5), WOOD_DARK)            # floor
    return m


def truck_livestock(paint):
    """Truck 3: a livestock carrier, slatted sides under a roof frame (animals)."""
    m = Model()
    cab(m, paint, CHROME)
    chassis(m, CHROME)
    m.box((-1.25, 1.0, -3.8), (1.25, 2.2, 1.5), paint)
    m.box((-1.26, 1.95, -3.8), (1.26, 2.2, 1.5), DARK)
    for y in (2.45, 2.85, 3.25, 3.6):                                  # slats
        for x0 in (-1.28, 1.18):
            m.box((x0, y, -3.8), (x0 + 0.1, y + 0.18, 1.5), WHITE)
        m.box((-1.28, y, -3.85), (1.28, y + 0.18, -3.75), WHITE)
    for z in (-3.8, -2.1, -0.3, 1.4):
        for x0 in (-1.3, 1.2):
            m.box((x0, 2.2, z), (x0 + 0.1, 3.8, z + 0.1), paint)       # posts
    m.box((-1.3, 3.8, -3.85), (1.3, 3.88, 1.55), paint)                # roof
    return m


def wheel():
    """A tyre on its axle (x), spokes to show it turning."""
    m = Model()
    m.cylinder((0, 0, 0), 0.55, 0.42, "x", RUBBER, seg=20)
    m.cylinder((0, 0, 0), 0.34, 0.44, "x", STEEL, seg=16)
    m.cylinder((0, 0, 0), 0.1, 0.47, "x", CHROME, seg=8)
    for i in range(5):
        a = 2 * math.pi * i / 5
        y, z = math.sin(a) * 0.2, math.cos(a) * 0.2
        m.cbox((0, y, z), (0.46, 0.07, 0.07), DARK)
    return m


def figure_parts(shirt, trousers):
    """The figure in four pieces: torso with head, an arm and a leg (hung from their top)."""
    skin, hair = (0.93, 0.76, 0.62), (0.25, 0.17, 0.1)
    torso = Model()
    torso.box((-0.22, 0.9, -0.12), (0.22, 1.5, 0.12), shirt)
    torso.box((-0.2, 0.82, -0.11), (0.2, 0.92, 0.11), trousers)
    torso.cbox((0, 1.54, 0), (0.1, 0.08, 0.1), skin)
    torso.sphere((0, 1.68, 0), (0.12, 0.14, 0.12), skin)
    torso.sphere((0, 1.74, -0.01), (0.125, 0.1, 0.125), hair)
    torso.cbox((0, 1.8, 0.04), (0.26, 0.04, 0.28), shirt)              # cap
    arm = Model()
    arm.box((-0.06, -0.55, -0.06), (0.06, 0, 0.06), shirt)
    arm.box((-0.05, -0.68, -0.05), (0.05, -0.55, 0.05), skin)
    leg = Model()
    leg.box((-0.08, -0.78, -0.09), (0.08, 0, 0.09), trousers)
    leg.box((-0.08, -0.88, -0.1), (0.08, -0.78, 0.14), DARK)           # boot
    return torso, arm, leg


def parked(body):
    """A truck body with its four wheels, for the trucks that only stand and show."""
    m = body
    w = wheel()
    for x, z in ((-1.05, 2.4), (1.05, 2.4), (-1.05, -2.2), (1.05, -2.2)):
        for (col, emi), (pos, nor, idx) in w.parts.items():
            target = m._part(col, emi)
            base = len(target[0])
            target[0].extend((p[0] + x, p[1] + 0.2, p[2] + z) for p in pos)
            target[1].extend(nor)
            target[2].extend(i + base for i in idx)
    return m


def logs():
    m = Model()
    rnd = random.Random(1)
    for row, y in enumerate((0.22, 0.62, 1.0)):
        n = 5 - row
        for i in range(n):
            x = (i - (n - 1) / 2) * 0.42
            r = 0.2 + rnd.random() * 0.03
            m.cylinder((x, y, 0), r, 3.5, "z", (0.5 + rnd.random() * 0.08, 0.34, 0.2), seg=10)
            m.cylinder((x, y, 1.76), r * 0.85, 0.02, "z", (0.82, 0.68, 0.45), seg=10)
    return m


def sacks():
    m = Model()
    for y in (0.25, 0.7):
        for x in (-0.7, 0, 0.7):
            for z in (-1.3, -0.45, 0.4, 1.25):
                m.sphere((x, y, z), (0.34, 0.24, 0.4), (0.86, 0.8, 0.6), rings=5, seg=8)
    return m


def crates(bottles=False):
    m = Model()
    for i, (x, z) in enumerate([(x, z) for x in (-0.55, 0.55) for z in (-1.3, -0.1, 1.1)]):
        h = 0.9 if i % 2 else 1.15
        m.box((x - 0.5, 0, z - 0.55), (x + 0.5, h, z + 0.55), WOOD if not bottles else (0.3, 0.55, 0.4))
        m.box((x - 0.52, h * 0.45, z - 0.57), (x + 0.52, h * 0.55, z + 0.57), WOOD_DARK)
        if bottles:
            for bx in (-0.25, 0.25):
                for bz in (-0.25, 0.25):
                    m.cylinder((x + bx, h + 0.12, z + bz), 0.07, 0.25, "y", (0.2, 0.5, 0.3), seg=6)
    return m


def cow_shape(m, at, coat, patch, scale=1.0):
    x, y, z = at
    s = scale
    m.box((x - 0.4 * s, y + 0.7 * s, z - 0.9 * s), (x + 0.4 * s, y + 1.35 * s, z + 0.8 * s), coat)
    m.box((x - 0.41 * s, y + 0.9 * s, z - 0.3 * s), (x + 0.41 * s, y + 1.25 * s, z + 0.2 * s), patch)
    m.box((x - 0.22 * s, y + 1.0 * s, z + 0.8 * s), (x + 0.22 * s, y + 1.45 * s, z + 1.25 * s), coat)
    m.box((x - 0.2 * s, y + 1.0 * s, z + 1.22 * s), (x + 0.2 * s, y + 1.2 * s, z + 1.32 * s), (0.85, 0.6, 0.6))
    for lx in (-0.28, 0.28):
        for lz in (-0.75, 0.6):
            m.box((x + (lx - 0.08) * s, y, z + (lz - 0.08) * s), (x + (lx + 0.08) * s, y + 0.72 * s, z + (lz + 0.08) * s), coat)


def cow(coat=(0.92, 0.9, 0.85), patch=(0.15, 0.13, 0.12)):
    m = Model()
    cow_shape(m, (0, 0, 0), coat, patch)
    return m


def animals_load():
    m = Model()
    cow_shape(m, (-0.55, 0, -0.5), (0.55, 0.35, 0.2), WHITE, 0.8)
    cow_shape(m, (0.55, 0, 0.4), (0.92, 0.9, 0.85), (0.15, 0.13, 0.12), 0.8)
    return m


def pine():
    m = Model()
    m.cylinder((0, 1.2, 0), 0.22, 2.4, "y", (0.4, 0.27, 0.16), seg=8)
    for i, (y, r, h) in enumerate(((2.0, 2.2, 3.2), (3.8, 1.7, 2.8), (5.4, 1.2, 2.4))):
        g = 0.28 + 0.03 * i
        m.cylinder((0, y + h / 2, 0), r, h, "y", (0.13, g, 0.16), seg=10, radius2=0.0)
    return m


def leafy():
    m = Model()
    m.cylinder((0, 1.5, 0), 0.28, 3.0, "y", (0.42, 0.3, 0.18), seg=8)
    m.sphere((0, 4.4, 0), (2.3, 2.0, 2.3), (0.24, 0.45, 0.18), rings=6, seg=10)
    m.sphere((0.9, 5.4, 0.4), (1.5, 1.4, 1.5), (0.28, 0.5, 0.2), rings=5, seg=8)
    m.sphere((-0.8, 5.0, -0.6), (1.4, 1.3, 1.4), (0.22, 0.42, 0.17), rings=5, seg=8)
    return m


def house(wall=(0.9, 0.84, 0.72), roof=(0.6, 0.22, 0.16)):
    m = Model()
    m.box((-4, 0, -5), (4, 5.5, 5), wall)
    m.prism_roof(-4.6, 4.6, 5.5, 8.8, -5.5, 5.5, roof)
    m.box((-0.7, 0, 4.98), (0.7, 2.2, 5.06), WOOD_DARK)                # door
    for x in (-2.6, 2.6):
        for y in (1.2, 3.6):
            m.box((x - 0.6, y, 4.98), (x + 0.6, y + 1.1, 5.05), GLASS)
    for z in (-3, 0, 3):
        for x in (-4.05, 4.05):
            m.box((x - 0.04, 3.6, z - 0.6), (x + 0.04, 4.7, z + 0.6), GLASS)
    m.box((2, 6.5, -1), (2.8, 9.5, -0.2), (0.5, 0.3, 0.25))            # chimney
    return m


def town_block():
    """A four-storey block of flats over shops, 16 x 16 m and 14 m high."""
    m = Model()
    m.box((-8, 0, -8), (8, 14, 8), (0.78, 0.72, 0.64))
    m.box((-8.2, 0, -8.2), (8.2, 3.2, 8.2), (0.55, 0.5, 0.46))         # shop floor
    m.box((-8.3, 14, -8.3), (8.3, 14.5, 8.3), (0.4, 0.38, 0.36))       # parapet
    for floor in range(3):
        y = 4.2 + floor * 3.3
        for i in range(5):
            a = -6.4 + i * 3.2
            for z in (8.02, -8.02):
                m.box((a - 0.6, y, z - 0.03), (a + 0.6, y + 1.6, z + 0.03), GLASS)
            for x in (8.02, -8.02):
                m.box((x - 0.03, y, a - 0.6), (x + 0.03, y + 1.6, a + 0.6), GLASS)
    awnings = ((0.7, 0.2, 0.2), (0.2, 0.45, 0.7), (0.85, 0.7, 0.2))
    for i in range(3):
        x = -5.2 + i * 5.2
        m.box((x - 1.8, 0.3, 8.2), (x + 1.8, 2.6, 8.26), GLASS)         # shop windows
        m.box((x - 2.0, 2.7, 8.2), (x + 2.0, 3.1, 9.2), awnings[i])
    return m


def fence():
    """A 4 m section of farm fence, along z."""
    m = Model()
    for z in (-2, 0, 2):
        m.box((-0.07, 0, z - 0.07), (0.07, 1.3, z + 0.07), WOOD_DARK)
    for y in (0.45, 0.95):
        m.box((-0.03, y, -2), (0.03, y + 0.14, 2), WOOD)
    return m


def gate_posts():
    m = Model()
    for x in (-5.4, 5.4):
        m.box((x - 0.25, 0, -0.25), (x + 0.25, 2.2, 0.25), (0.85, 0.85, 0.82))
        m.box((x - 0.3, 2.2, -0.3), (x + 0.3, 2.35, 0.3), (0.85, 0.2, 0.2))
    m.box((-5.9, 0, -0.6), (-5.3, 1.2, 0.6), (0.3, 0.3, 0.32))          # control box
    return m


def gate_bar():
    """The barrier arm, 10 m along x, red and white."""
    m = Model()
    for i in range(10):
        c = (0.9, 0.15, 0.12) if i % 2 == 0 else WHITE
        m.box((-5 + i, -0.12, -0.12), (-4 + i, 0.12, 0.12), c)
    return m


def windmill_tower():
    m = Model()
    m.cylinder((0, 5.5, 0), 1.6, 11, "y", (0.92, 0.9, 0.85), seg=12, radius2=1.1)
    m.cylinder((0, 12.3, 0), 1.3, 2.2, "y", (0.45, 0.2, 0.15), seg=12, radius2=0.2)
    m.box((-0.5, 0, 1.45), (0.5, 2, 1.62), WOOD_DARK)
    return m


def windmill_blades():
    """Four sails about the hub; they turn about z."""
    m = Model()
    m.cylinder((0, 0, 1.2), 0.35, 0.8, "z", DARK, seg=10)
    for i in range(4):
        a = math.pi / 2 * i
        ca, sa = math.cos(a), math.sin(a)
        pts = lambda r, w: (ca * r - sa * w, sa * r + ca * w)  # noqa: E731
        for (r0, r1, w0, w1, col) in ((0.3, 6.0, -0.1, 0.1, WOOD_DARK), (1.2, 6.0, 0.1, 1.1, (0.93, 0.92, 0.88))):
            quad = [pts(r0, w0), pts(r1, w0), pts(r1, w1), pts(r0, w1)]
            m.face([(x, y, 1.65) for x, y in quad], col, normal=(0, 0, 1))
            m.face([(x, y, 1.6) for x, y in quad], col, normal=(0, 0, -1))
    return m


def crane():
    """A port gantry crane: four legs, a portal and a boom reaching over the water (+z)."""
    m = Model()
    yellow = (0.92, 0.65, 0.1)
    for x in (-5, 5):
        for z in (-4, 4):
            m.box((x - 0.4, 0, z - 0.4), (x + 0.4, 20, z + 0.4), yellow)
        m.box((x - 0.5, 0, -4.5), (x + 0.5, 0.8, 4.5), DARK)
    m.box((-5.5, 19, -5), (5.5, 21.5, 5), yellow)
    m.box((-1.2, 21.5, -14), (1.2, 23, 26), yellow)                    # boom
    m.box((-1.6, 21.5, -14), (1.6, 24.5, -9), DARK)                    # counterweight
    m.box((-1.5, 18.8, 2), (1.5, 21.5, 5), (0.85, 0.85, 0.82))         # cabin
    m.box((-1.3, 19.8, 4.9), (1.3, 21.0, 5.05), GLASS)
    m.box((-0.1, 10, 18), (0.1, 21.5, 18.2), DARK)                     # hoist rope
    m.box((-1.2, 9.5, 17), (1.2, 10, 19.2), yellow)                    # spreader
    return m


def container(color):
    m = Model()
    m.box((-1.22, 0, -3.05), (1.22, 2.6, 3.05), color)
    dark = tuple(c * 0.7 for c in color)
    for i in range(13):
        z = -2.8 + i * 0.47
        for x in (-1.25, 1.22):
            m.box((x, 0.15, z), (x + 0.03, 2.45, z + 0.15), dark)
    m.box((-1.1, 0.1, 3.05), (1.1, 2.5, 3.1), dark)
    return m


def container_stack():
    m = Model()
    colors = [(0.7, 0.2, 0.15), (0.15, 0.35, 0.6), (0.2, 0.5, 0.3), (0.85, 0.6, 0.15), (0.55, 0.55, 0.58)]
    rnd = random.Random(4)
    for row in range(4):
        for tier in range(1 + rnd.randrange(3)):
            c = colors[rnd.randrange(len(colors))]
            part = container(c)
            for (col, emi), (pos, nor, idx) in part.parts.items():
                target = m._part(col, emi)
                base = len(target[0])
                target[0].extend((p[0] + row * 2.6, p[1] + tier * 2.6, p[2]) for p in pos)
                target[1].extend(nor)
                target[2].extend(i + base for i in idx)
    return m


def ramp():
    m = Model()
    m.wedge(-5, 5, -15, 15, 3.0, (0.6, 0.6, 0.62))
    for x in (-5.1, 4.9):
        m.face([(x + 0.1 if x > 0 else x, 3.0, 15), (x + 0.1 if x > 0 else x, 3.9, 15),
                (x + 0.1 if x > 0 else x, 0.9, -15)], (0.9, 0.2, 0.15), normal=(1 if x > 0 else -1, 0, 0))
    return m


def car(paint):
    m = Model()
    m.box((-0.9, 0.3, -2.1), (0.9, 0.95, 2.1), paint)
    m.box((-0.8, 0.95, -1.2), (0.8, 1.45, 0.9), paint)
    m.box((-0.75, 1.0, 0.9), (0.75, 1.4, 0.95), GLASS)
    m.box((-0.75, 1.0, -1.25), (0.75, 1.4, -1.2), GLASS)
    for x in (-0.82, 0.82):
        m.box((x - 0.01, 1.0, -1.0), (x + 0.01, 1.4, 0.7), GLASS)
    for x in (-0.8, 0.8):
        for z in (-1.35, 1.35):
            m.cylinder((x, 0.32, z), 0.32, 0.25, "x", RUBBER, seg=12)
    m.box((-0.75, 0.55, 2.1), (-0.45, 0.7, 2.13), WHITE, emissive=(0.5, 0.5, 0.4))
    m.box((0.45, 0.55, 2.1), (0.75, 0.7, 2.13), WHITE, emissive=(0.5, 0.5, 0.4))
    return m


def van():
    m = Model()
    paint = (0.9, 0.9, 0.92)
    m.box((-0.95, 0.35, -2.3), (0.95, 2.2, 1.4), paint)
    m.box((-0.95, 0.35, 1.4), (0.95, 1.4, 2.3), paint)
    m.box((-0.9, 1.4, 1.4), (0.9, 2.0, 1.9), GLASS)
    for x in (-0.85, 0.85):
        for z in (-1.5, 1.5):
            m.cylinder((x, 0.35, z), 0.35, 0.25, "x", RUBBER, seg=12)
    m.box((-0.96, 1.0, -1.5), (0.96, 1.3, 0.5), (0.2, 0.45, 0.75))
    return m


def forklift():
    m = Model()
    yellow = (0.95, 0.72, 0.1)
    m.box((-0.6, 0.25, -1.1), (0.6, 1.2, 0.8), yellow)
    m.box((-0.55, 1.2, -0.9), (0.55, 1.35, 0.4), DARK)
    for x in (-0.55, 0.55):
        m.box((x - 0.04, 1.35, -0.9), (x + 0.04, 2.3, -0.82), DARK)
        m.box((x - 0.04, 1.35, 0.32), (x + 0.04, 2.3, 0.4), DARK)
        m.box((x - 0.05, 0, 0.85), (x + 0.05, 2.6, 0.95), STEEL)        # mast
    m.box((-0.6, 2.3, -0.9), (0.6, 2.38, 0.4), DARK)
    for x in (-0.3, 0.3):
        m.box((x - 0.06, 0.05, 0.95), (x + 0.06, 0.12, 2.0), STEEL)     # forks
    for x in (-0.6, 0.6):
        for z in (-0.7, 0.5):
            m.cylinder((x, 0.28, z), 0.28, 0.22, "x", RUBBER, seg=10)
    return m


def cone():
    m = Model()
    orange = (1.0, 0.45, 0.08)
    m.box((-0.3, 0, -0.3), (0.3, 0.05, 0.3), orange)
    m.cylinder((0, 0.42, 0), 0.22, 0.74, "y", orange, seg=10, radius2=0.03)
    m.cylinder((0, 0.45, 0), 0.145, 0.12, "y", WHITE, seg=10, radius2=0.12, caps=False)
    return m


def boat():
    m = Model()
    m.box((-0.7, 0, -1.5), (0.7, 0.55, 1.4), (0.55, 0.36, 0.2))
    m.face([(-0.7, 0, 1.4), (0.7, 0, 1.4), (0, 0.55, 2.1)], (0.55, 0.36, 0.2), normal=(0, -0.3, 1))
    m.face([(-0.7, 0.55, 1.4), (0, 0.55, 2.1), (0.7, 0.55, 1.4)], (0.45, 0.3, 0.16), normal=(0, 1, 0))
    m.face([(-0.7, 0, 1.4), (0, 0.55, 2.1), (-0.7, 0.55, 1.4)], (0.55, 0.36, 0.2), normal=(-1, 0, 0.5))
    m.face([(0.7, 0, 1.4), (0.7, 0.55, 1.4), (0, 0.55, 2.1)], (0.55, 0.36, 0.2), normal=(1, 0, 0.5))
    m.box((-0.6, 0.3, -0.2), (0.6, 0.4, 0.2), WOOD_DARK)
    return m


def sign_board():
    m = Model()
    m.box((-1.5, -0.75, -0.1), (1.5, 0.75, 0.1), (0.95, 0.8, 0.2))
    # It turns on its post, so it carries no arrow: the same depot mark (a crate) on both faces.
    for z0, z1 in ((0.1, 0.12), (-0.12, -0.1)):
        m.box((-1.3, -0.1, z0), (1.3, 0.1, z1), DARK)
        m.box((-0.35, -0.45, z0), (0.35, 0.45, z1), DARK)
    for x in (-1.2, 1.2):
        m.box((x - 0.06, -4.3, -0.06), (x + 0.06, -0.75, 0.06), STEEL)
    return m


def hills():
    """Far hills: a long, low range of rounded knolls."""
    m = Model()
    rnd = random.Random(8)
    for i in range(9):
        x = -800 + i * 200 + rnd.uniform(-40, 40)
        m.sphere((x, 0, rnd.uniform(-80, 80)), (rnd.uniform(160, 260), rnd.uniform(90, 170), rnd.uniform(150, 240)),
                 (0.26 + rnd.uniform(0, 0.05), 0.4 + rnd.uniform(0, 0.06), 0.24), rings=8, seg=14)
    return m


PAINT = {1: (0.78, 0.16, 0.12), 2: (0.95, 0.72, 0.1), 3: (0.16, 0.38, 0.78)}
BODY = {1: truck_logs, 2: truck_dropside, 3: truck_livestock}

MODELS = {
    "truck1": lambda: BODY[1](PAINT[1]),
    "truck2": lambda: BODY[2](PAINT[2]),
    "truck3": lambda: BODY[3](PAINT[3]),
    "truck1_parked": lambda: parked(BODY[1](PAINT[1])),
    "truck2_parked": lambda: parked(BODY[2](PAINT[2])),
    "truck3_parked": lambda: parked(BODY[3](PAINT[3])),
    "wheel": wheel,
    "load_logs": logs,
    "load_sacks": sacks,
    "load_crates": crates,
    "load_bottles": lambda: crates(bottles=True),
    "load_animals": animals_load,
    "tree_pine": pine,
    "tree_leafy": leafy,
    "house": house,
    "house_blue": lambda: house((0.72, 0.8, 0.88), (0.3, 0.3, 0.35)),
    "town_block": town_block,
    "fence": fence,
    "gate_posts": gate_posts,
    "gate_bar": gate_bar,
    "windmill": windmill_tower,
    "windmill_blades": windmill_blades,
    "crane": crane,
    "containers": container_stack,
    "ramp": ramp,
    "car": lambda: car((0.75, 0.75, 0.8)),
    "car_red": lambda: car((0.75, 0.15, 0.12)),
    "car_yellow": lambda: car((0.92, 0.8, 0.1)),
    "van": van,
    "forklift": forklift,
    "cone": cone,
    "boat": boat,
    "sign_board": sign_board,
    "cow": cow,
    "cow_red": lambda: cow((0.6, 0.22, 0.12), (0.92, 0.9, 0.85)),
    "calf": lambda: cow((0.85, 0.8, 0.7), (0.55, 0.4, 0.3)),
    "hills": hills,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, build in MODELS.items():
        build().write(os.path.join(OUT, name + ".gltf"))
    for who, shirt, trousers in (("driver", (0.2, 0.35, 0.7), (0.2, 0.2, 0.25)),
                                 ("worker", (0.95, 0.55, 0.1), (0.25, 0.3, 0.45)),
                                 ("townsfolk", (0.75, 0.3, 0.5), (0.3, 0.25, 0.2))):
        torso, arm, leg = figure_parts(shirt, trousers)
        torso.write(os.path.join(OUT, who + "_torso.gltf"))
        arm.write(os.path.join(OUT, who + "_arm.gltf"))
        leg.write(os.path.join(OUT, who + "_leg.gltf"))


if __name__ == "__main__":
    main()
