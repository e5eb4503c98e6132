"""A small builder of glTF 2.0 models from primitives, for tools/make_models.py.

Shapes are given in the game's axes (x right, y up, z forward, metres) and written in glTF's
(x to the model's left): x is mirrored on writing and the triangles turned round, so the
files open the right way round in any modelling tool and load back unchanged in the game.
Each model is one .gltf file with its buffer embedded; parts of one colour share a mesh
primitive, so that a model draws in as few calls as it has colours.
"""
import base64
import json
import math
import struct


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _norm(a):
    n = math.sqrt(_dot(a, a)) or 1.0
    return (a[0] / n, a[1] / n, a[2] / n)


class Model:
    def __init__(self):
        self.parts = {}  # (colour, emission) -> [positions, normals, indices]

    def _part(self, color, emissive):
        key = (tuple(round(c, 4) for c in color), tuple(round(c, 4) for c in emissive))
        return self.parts.setdefault(key, [[], [], []])

    def face(self, pts, color, emissive=(0, 0, 0), normal=None):
        """A flat convex polygon; turned to face `normal` (else away from its winding's back)."""
        n = _norm(_cross(_sub(pts[1], pts[0]), _sub(pts[2], pts[0])))
        if normal is not None and _dot(n, normal) < 0:
            pts = list(reversed(pts))
            n = (-n[0], -n[1], -n[2])
        pos, nor, idx = self._part(color, emissive)
        base = len(pos)
        for p in pts:
            pos.append(tuple(p))
            nor.append(n)
        for i in range(1, len(pts) - 1):
            idx += [base, base + i, base + i + 1]

    def box(self, lo, hi, color, emissive=(0, 0, 0)):
        """An axis-aligned box from corner lo to corner hi."""
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        c = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)
        quads = [
            [(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)],
            [(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)],
            [(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)],
            [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)],
            [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)],
            [(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)],
        ]
        for q in quads:
            mid = tuple(sum(p[i] for p in q) / 4 for i in range(3))
            self.face(q, color, emissive, _sub(mid, c))

    def cbox(self, centre, size, color, emissive=(0, 0, 0)):
        h = [s / 2 for s in size]
        self.box([centre[i] - h[i] for i in range(3)], [centre[i] + h[i] for i in range(3)], color, emissive)

    def cylinder(self, centre, radius, length, axis, color, seg=16, radius2=None, caps=True):
        """A cylinder (or a cone/frustum with radius2) along axis 'x', 'y' or 'z', centred."""
        r2 = radius if radius2 is None else radius2
        ax = "xyz".index(axis)
        u, v = [i for i in range(3) if i != ax]

        def point(angle, r, t):
            p = list(centre)
            p[ax] += t * length / 2
            p[u] += math.cos(angle) * r
            p[v] += math.sin(angle) * r
            return tuple(p)

        for i in range(seg):
            a0, a1 = 2 * math.pi * i / seg, 2 * math.pi * (i + 1) / seg
            quad = [point(a0, radius, -1), point(a1, radius, -1), point(a1, r2, 1), point(a0, r2, 1)]
            if r2 <= 1e-6:
                quad = quad[:3]
            mid = point((a0 + a1) / 2, (radius + r2) / 2, 0)
            self.face(quad, color, normal=_sub(mid, centre))
        if not caps:
            return
        for t, r in ((-1, radius), (1, r2)):
            if r <= 1e-6:
                continue
            ring = [point(2 * math.pi * i / seg, r, t) for i in range(seg)]
            n = [0, 0, 0]
            n[ax] = t
            self.face(ring, color, normal=tuple(n))

    def sphere(self, centre, radii, color, rings=8, seg=12):
        def p(r, s):
            th, ph = math.pi * r / rings, 2 * math.pi * s / seg
            return (centre[0] + radii[0] * math.sin(th) * math.cos(ph), centre[1] + radii[1] * math.cos(th),
                    centre[2] + radii[2] * math.sin(th) * math.sin(ph))

        for r in range(rings):
            for s in range(seg):
                quad = [p(r, s), p(r + 1, s), p(r + 1, s + 1), p(r, s + 1)]
                if r == 0:
                    quad = [quad[0], quad[1], quad[2]]
                elif r == rings - 1:
                    quad = [quad[0], quad[1], quad[3]]
                mid = tuple(sum(q[i] for q in quad) / len(quad) for i in range(3))
                self.face(quad, color, normal=_sub(mid, centre))

    def prism_roof(self, x0, x1, y0, y1, z0, z1, color):
        """A gable roof along z: eaves at y0 on x0 and x1, ridge at y1."""
        xm = (x0 + x1) / 2
        self.face([(x0, y0, z0), (xm, y1, z0), (xm, y1, z1), (x0, y0, z1)], color, normal=(-1, 1, 0))
        self.face([(x1, y0, z0), (x1, y0, z1), (xm, y1, z1), (xm, y1, z0)], color, normal=(1, 1, 0))
        self.face([(x0, y0, z0), (x1, y0, z0), (xm, y1, z0)], color, normal=(0, 0, -1))
        self.face([(x0, y0, z1), (x1, y0, z1), (xm, y1, z1)], color, normal=(0, 0, 1))

    def wedge(self, x0, x1, z0, z1, height, color):
        """A ramp rising along +z from nothing at z0 to `height` at z1."""
        self.face([(x0, 0, z0), (x1, 0, z0), (x1, height, z1), (x0, height, z1)], color, normal=(0, 1, -1))
        self.face([(x0, 0, z1), (x0, height, z1), (x1, height, z1), (x1, 0, z1)], color, normal=(0, 0, 1))
        self.face([(x0, 0, z0), (x0, 0, z1), (x0, height, z1)], color, normal=(-1, 0, 0))
        self.face([(x1, 0, z0), (x1, height, z1), (x1, 0, z1)], color, normal=(1, 0, 0))
        self.face([(x0, 0, z0), (x1, 0, z0), (x1, 0, z1), (x0, 0, z1)], color, normal=(0, -1, 0))

    def write(self, path):
        blob = bytearray()
        views, accessors, meshes_prims, materials = [], [], [], []
        for (color, emissive), (pos, nor, idx) in sorted(self.parts.items()):
            gpos = [(-p[0], p[1], p[2]) for p in pos]
            gnor = [(-n[0], n[1], n[2]) for n in nor]
            gidx = []
            for i in range(0, len(idx), 3):
                gidx += [idx[i], idx[i + 2], idx[i + 1]]
            prim = {"attributes": {}, "material": len(materials)}
            for name, data, fmt, kind in (("POSITION", gpos, "3f", "VEC3"), ("NORMAL", gnor, "3f", "VEC3")):
                off = len(blob)
                for d in data:
                    blob += struct.pack("<" + fmt, *d)
                views.append({"buffer": 0, "byteOffset": off, "byteLength": len(blob) - off, "target": 34962})
                acc = {"bufferView": len(views) - 1, "componentType": 5126, "count": len(data), "type": kind}
                if name == "POSITION":
                    acc["min"] = [min(p[i] for p in data) for i in range(3)]
                    acc["max"] = [max(p[i] for p in data) for i in range(3)]
                accessors.append(acc)
                prim["attributes"][name] = len(accessors) - 1
            off = len(blob)
            blob += struct.pack("<%dI" % len(gidx), *gidx)
            views.append({"buffer": 0, "byteOffset": off, "byteLength": len(blob) - off, "target": 34963})
            accessors.append({"bufferView": len(views) - 1, "componentType": 5125, "count": len(gidx), "type": "SCALAR"})
            prim["indices"] = len(accessors) - 1
            # Colours are chosen as seen on screen; glTF stores them linear.
            lin = [c ** 2.2 for c in color[:3]] + [color[3] if len(color) == 4 else 1.0]
            mat = {"pbrMetallicRoughness": {"baseColorFactor": lin,
                                            "metallicFactor": 0.0, "roughnessFactor": 0.8}}
            if any(emissive):
                mat["emissiveFactor"] = [c ** 2.2 for c in emissive]
            if len(color) == 4 and color[3] < 1:
                mat["alphaMode"] = "BLEND"
            materials.append(mat)
            meshes_prims.append(prim)
        doc = {
            "asset": {"version": "2.0", "generator": "tools/make_models.py"},
            "scene": 0,
            "scenes": [{"nodes": [0]}],
            "nodes": [{"mesh": 0}],
            "meshes": [{"primitives": meshes_prims}],
            "materials": materials,
            "buffers": [{"byteLength": len(blob),
                         "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(blob)).decode()}],
            "bufferViews": views,
            "accessors": accessors,
        }
        with open(path, "w") as f:
            json.dump(doc, f, separators=(",", ":"))
