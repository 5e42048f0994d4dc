#!/usr/bin/env python3
"""Writes the pieces of the cities' walls and the ground decals under Data/: for each faction
whose cities are walled a wall piece and a tower (unindexed triangle lists with texture
coordinates, normals and tangents, standing on z = 0), the flat decal meshes the features name
and the decals' picture with its material. Run from anywhere; the files are kept in git, so run
it again after changing it and commit what it wrote."""

import importlib.util
import math
import os
import random

_SPEC = importlib.util.spec_from_file_location(
    "scene_data", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-scene-data.py"))
scene = importlib.util.module_from_spec(_SPEC)
_SPEC.loader.exec_module(scene)

LAYOUT = [("vertexPosition", 3), ("vertexTextureCoordinate", 2), ("vertexNormal", 3), ("vertexTangent", 4)]
# The factions whose cities are walled (their data leaves "walls" on) and the palette cell each
# piece takes.
WALLED = ["Alpha"]


def quad(corners, normal, uv, out):
    # Two counter-clockwise triangles over four corners, one palette cell for all.
    tangent = [corners[1][k] - corners[0][k] for k in range(3)]
    length = math.sqrt(sum(c * c for c in tangent)) or 1.0
    tangent = [c / length for c in tangent] + [1.0]
    for index in (0, 1, 2, 2, 3, 0):
        out += list(corners[index]) + list(uv) + list(normal) + tangent


def box(x0, x1, y0, y1, z0, z1, uv, out):
    quad([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], (0, 0, 1), uv, out)
    quad([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], (1, 0, 0), uv, out)
    quad([(x0, y1, z0), (x0, y0, z0), (x0, y0, z1), (x0, y1, z1)], (-1, 0, 0), uv, out)
    quad([(x1, y1, z0), (x0, y1, z0), (x0, y1, z1), (x1, y1, z1)], (0, 1, 0), uv, out)
    quad([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], (0, -1, 0), uv, out)


def wall():
    # Along the tile's edge (local y), just outside it: a curtain with merlons on top. It starts
    # a little below the ground so that it never floats where the terrain falls away.
    out = []
    box(-7, 7, -58, 58, -12, 30, (0.25, 0.5), out)
    for k in range(6):
        y = -50 + k * 20
        box(-7, 7, y - 5, y + 5, 30, 38, (0.25, 0.5), out)
    return scene.msh(LAYOUT, out, [])


def tower():
    # An eight-sided tower at the corner with a flat roof and a slit facing out (local +x).
    out = []
    sides = 8
    radius = 17
    for k in range(sides):
        a0 = 2 * math.pi * k / sides
        a1 = 2 * math.pi * (k + 1) / sides
        p0 = (radius * math.cos(a0), radius * math.sin(a0))
        p1 = (radius * math.cos(a1), radius * math.sin(a1))
        mid = (a0 + a1) / 2
        normal = (math.cos(mid), math.sin(mid), 0)
        quad([(p0[0], p0[1], -12), (p1[0], p1[1], -12), (p1[0], p1[1], 54), (p0[0], p0[1], 54)], normal, (0.75, 0.5), out)
        for x, y in ((0, 0), p0, p1):
            out += [x, y, 54, 0.75, 0.5, 0, 0, 1, 1, 0, 0, 1]
    box(radius - 2, radius + 1, -2, 2, 34, 44, (0.5, 0.5), out)
    return scene.msh(LAYOUT, out, [])


def decal(cell, radius, points, seed):
    # A flat, irregular patch: a fan of triangles round the centre, its texture coordinates a
    # linear map of x and y into its cell of the picture (two by two cells).
    generator = random.Random(seed)
    rim = []
    for k in range(points):
        angle = 2 * math.pi * k / points
        r = radius * generator.uniform(0.75, 1.0)
        rim.append((r * math.cos(angle), r * math.sin(angle)))
    column, row = cell % 2, cell // 2
    uv = lambda x, y: (column * 0.5 + 0.25 + x / (4 * radius), row * 0.5 + 0.25 - y / (4 * radius))
    out = []
    for k in range(points):
        (x0, y0), (x1, y1) = rim[k], rim[(k + 1) % points]
        for x, y in ((0.0, 0.0), (x0, y0), (x1, y1)):
            out += [x, y, 0.0] + list(uv(x, y)) + [0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0]
    return scene.msh(LAYOUT, out, [])


def decals_picture():
    # Four cells, each fading out towards its edge: fallen needles (thin dark strokes) and moss
    # (soft green blots) above, paving (grey stones in rows) and scorch (dark soot) below.
    width, height = 128, 128
    generator = random.Random(116)
    strokes = [(generator.uniform(0.1, 0.9), generator.uniform(0.1, 0.9), generator.uniform(0, math.pi)) for _ in range(40)]
    blots = [(generator.uniform(0.15, 0.85), generator.uniform(0.15, 0.85), generator.uniform(0.06, 0.14)) for _ in range(14)]

    def pixel(x, y):
        cell = (y // 64) * 2 + x // 64
        u, v = (x % 64 + 0.5) / 64, (y % 64 + 0.5) / 64
        edge = max(0.0, 1.0 - (math.hypot(u - 0.5, v - 0.5) * 2) ** 2)
        if cell == 2:
            row = int(v * 6)
            stone = ((u * 6 + (row % 2) * 0.5) % 1.0, (v * 6) % 1.0)
            gap = min(stone[0], 1 - stone[0], stone[1], 1 - stone[1]) < 0.08
            return (128, 122, 112, 0 if gap else round(255 * edge * 0.9))
        if cell == 3:
            soot = sum(math.sin(9 * (a * u + b * v) + p) for a, b, p in [(1, 0.3, 0.4), (-0.4, 1, 1.9), (0.7, 0.7, 3.1)]) / 3
            return (30, 26, 24, round(255 * edge * min(1.0, 0.55 + 0.35 * soot)))
        if cell == 0:
            cover = 0.0
            for sx, sy, angle in strokes:
                du, dv = u - sx, v - sy
                along = du * math.cos(angle) + dv * math.sin(angle)
                across = -du * math.sin(angle) + dv * math.cos(angle)
                if abs(along) < 0.08 and abs(across) < 0.008:
                    cover = 1.0
            return (92, 70, 40, round(255 * cover * edge * 0.85))
        cover = 0.0
        for sx, sy, r in blots:
            cover = max(cover, 1.0 - math.hypot(u - sx, v - sy) / r)
        return (70, 104, 46, round(255 * min(1.0, cover * 1.6) * edge * 0.8))

    return scene.png(width, height, pixel)


def main():
    for faction in WALLED:
        scene.write("Video/Meshes/Buildings/%s/Wall.msh" % faction, wall())
        scene.write("Video/Meshes/Buildings/%s/WallTower.msh" % faction, tower())
    # The decals the features name, each in its cell of the picture.
    for seed, (name, cell, radius, points) in enumerate([
            ("Forest/Needles", 0, 48, 9), ("Forest/Moss", 1, 40, 8), ("AlphaCity/Paving", 2, 56, 6),
            ("BetaCity/Paving", 2, 48, 7), ("NeutralCity/Paving", 2, 52, 6), ("Outpost/Tracks", 2, 36, 9),
            ("AlphaCity/Scorch", 3, 40, 9), ("BetaCity/Scorch", 3, 44, 8), ("NeutralCity/Scorch", 3, 36, 9),
            ("Outpost/Ash", 3, 32, 10)]):
        scene.write("Video/Meshes/Decals/%s.msh" % name, decal(cell, radius, points, seed + 1))
    scene.write("Video/Textures/Terrain/Decals.png", decals_picture())
    scene.material("Terrain/Decals", "The ground decals' picture: needles and moss above, paving and scorch below.",
                   ["Terrain/Decals"])


if __name__ == "__main__":
    main()
