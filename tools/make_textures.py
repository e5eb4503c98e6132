#!/usr/bin/env python3
"""Draws the ground and surface textures of the game into assets/textures/ as PNG files.

Everything is generated from seeded noise, so running it again gives the same files:
    python3 tools/make_textures.py
"""
import math
import os
import random
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "textures")


def write_png(path, w, h, pixels):
    """pixels: rows of (r, g, b) tuples, 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((r, g, b))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def value_noise(size, cells, seed):
    """Tileable smooth noise in 0..1 on a size x size grid."""
    rnd = random.Random(seed)
    grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        fx, fy = x * cells / size, y * cells / size
        x0, y0 = int(fx), int(fy)
        tx, ty = fx - x0, fy - y0
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a = grid[y0 % cells][x0 % cells]
        b = grid[y0 % cells][(x0 + 1) % cells]
        c = grid[(y0 + 1) % cells][x0 % cells]
        d = grid[(y0 + 1) % cells][(x0 + 1) % cells]
        return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty

    return [[at(x, y) for x in range(size)] for y in range(size)]


def fractal(size, seed, octaves=(4, 8, 16, 32)):
    layers = [value_noise(size, c, seed + i) for i, c in enumerate(octaves)]
    weights = [0.5 ** i for i in range(len(octaves))]
    total = sum(weights)
    return [[sum(l[y][x] * w for l, w in zip(layers, weights)) / total for x in range(size)] for y in range(size)]


def clamp(v):
    return max(0, min(255, int(v)))


def tint(base, k, grain=0.0, rnd=None):
    g = (rnd.random() - 0.5) * grain if rnd else 0
    return tuple(clamp(c * (k + g)) for c in base)


def surface(name, size, seed, base, spread, grain):
    rnd = random.Random(seed)
    n = fractal(size, seed)
    rows = [[tint(base, 1 - spread / 2 + spread * n[y][x], grain, rnd) for x in range(size)] for y in range(size)]
    write_png(os.path.join(OUT, name), size, size, rows)
    return rows


def asphalt():
    """One road width across (u), 10 m along (v): edge lines, a dashed centre line."""
    w, h = 128, 256
    rnd = random.Random(7)
    n = fractal(128, 7)
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            k = 0.82 + 0.3 * n[y % 128][x] + (rnd.random() - 0.5) * 0.22
            c = tint((78, 78, 82), k)
            u = x / w
            edge = 0.055 < u < 0.085 or 0.915 < u < 0.945
            centre = 0.49 < u < 0.51 and (y / h) < 0.5
            if edge or centre:
                c = tint((225, 222, 205), 0.9 + (rnd.random() - 0.5) * 0.15)
            if u < 0.03 or u > 0.97:
                c = tint((105, 100, 92), k)
            row.append(c)
        rows.append(row)
    write_png(os.path.join(OUT, "asphalt.png"), w, h, rows)


def planks():
    size = 128
    rnd = random.Random(11)
    n = fractal(size, 11, (4, 16, 32))
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            plank = x // 16
            k = 0.8 + 0.25 * n[y][x] + 0.1 * math.sin(y * 0.35 + plank * 3.1) + (plank % 3) * 0.05
            if x % 16 == 0:
                k *= 0.55
            row.append(tint((150, 104, 62), k, 0.08, rnd))
        rows.append(row)
    write_png(os.path.join(OUT, "wood.png"), size, size, rows)


def main():
    os.makedirs(OUT, exist_ok=True)
    asphalt()
    surface("grass.png", 128, 3, (92, 140, 60), 0.45, 0.25)
    surface("dirt.png", 128, 5, (140, 110, 78), 0.4, 0.2)
    surface("concrete.png", 128, 9, (168, 166, 160), 0.25, 0.12)
    surface("water.png", 128, 13, (60, 110, 150), 0.3, 0.05)
    planks()


if __name__ == "__main__":
    main()
