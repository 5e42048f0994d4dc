#!/usr/bin/env python3
"""Writes the units' meshes and animations in the engine's XML formats (mesh 1.0, clip 1.0).

Every unit shares one skeleton, so that any clip, the fallback clip among them, plays on any
unit mesh: the bone count of a clip must be the mesh's. The bones are those the scene looks up:
"Root", "Chest" (blood and the centre of effects), "Body" (explosions of vehicles), "Dust",
"Muzzle0" and "Muzzle1" (weapon visuals), "Thruster" (jump packs) and "RightHand" (strikes).

Usage: make-unit-models.py <folder>  (writes <folder>/Meshes/Units/... and
<folder>/Animations/Units/...). The output is repeatable: running it again changes no file.
The engine converts the XML files to its binary formats when it first loads them.
"""
import math
import os
import sys

BONES = [
    ("Root", (0.0, 0.0, 0.0)),
    ("Chest", (0.0, 0.0, 24.0)),
    ("Body", (0.0, 0.0, 12.0)),
    ("Dust", (0.0, 0.0, 0.0)),
    ("Muzzle0", (14.0, -4.0, 22.0)),
    ("Muzzle1", (14.0, 4.0, 22.0)),
    ("Thruster", (-6.0, 0.0, 26.0)),
    ("RightHand", (8.0, -8.0, 18.0)),
]
FRAME_RATE = 30


def box(centre, size, bone):
    """The 36 corners of a box's 12 triangles: position, weights, bone indices, coordinate, normal."""
    cx, cy, cz = centre
    sx, sy, sz = (s * 0.5 for s in size)
    faces = [
        ((1, 0, 0), [(1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)]),
        ((-1, 0, 0), [(-1, 1, -1), (-1, -1, -1), (-1, -1, 1), (-1, 1, 1)]),
        ((0, 1, 0), [(1, 1, -1), (-1, 1, -1), (-1, 1, 1), (1, 1, 1)]),
        ((0, -1, 0), [(-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)]),
        ((0, 0, 1), [(-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)]),
        ((0, 0, -1), [(-1, 1, -1), (1, 1, -1), (1, -1, -1), (-1, -1, -1)]),
    ]
    uv = [(0, 0), (1, 0), (1, 1), (0, 1)]
    vertices = []
    for normal, corners in faces:
        for index in (0, 1, 2, 0, 2, 3):
            x, y, z = corners[index]
            vertices.append((
                (cx + x * sx, cy + y * sy, cz + z * sz),
                (1.0, 0.0, 0.0, 0.0),
                (float(bone), 0.0, 0.0, 0.0),
                uv[index],
                normal,
            ))
    return vertices


def number(value):
    text = "%.6f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as file:
        file.write(text)


def mesh(path, parts):
    """A skinned mesh of boxes, each moved by one bone."""
    vertices = []
    for centre, size, bone in parts:
        vertices += box(centre, size, bone)
    bones = []
    for name, (x, y, z) in BONES:
        # The bind pose: each bone a translation, the matrix column by column.
        matrix = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1]
        bones.append(name + " " + " ".join(number(v) for v in matrix))
    rows = []
    for position, weights, indices, coordinate, normal in vertices:
        rows.append(" ".join(number(v) for v in (*position, *weights, *indices, *coordinate, *normal)))
    text = ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<mesh version="1.0">\n'
            "\t<bones>\n\t\t" + "\n\t\t".join(bones) + "\n\t</bones>\n"
            "\t<vertexLayout>vertexPosition 3 vertexBoneWeights 4 vertexBoneIndices 4 "
            "vertexTextureCoordinate 2 vertexNormal 3</vertexLayout>\n"
            "\t<vertices>\n\t\t" + "\n\t\t".join(rows) + "\n\t</vertices>\n"
            "</mesh>\n")
    write(path, text)


def clip(path, frames, pose):
    """A clip whose keyframe of bone b at frame f is pose(b, f / (frames - 1)): translation, angle about z."""
    lines = []
    for bone, (name, rest) in enumerate(BONES):
        keys = []
        for frame in range(frames):
            t = frame / (frames - 1) if frames > 1 else 0.0
            (dx, dy, dz), angle = pose(bone, name, t)
            half = math.radians(angle) * 0.5
            keys.append(" ".join(number(v) for v in (dx, dy, dz, 0.0, 0.0, math.sin(half), math.cos(half), 1, 1, 1)))
        lines.append('\t<bone name="%s">%s</bone>' % (name, " ".join(keys)))
    text = ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<animation version="1.0" frames="%d" frameRate="%d">\n' % (frames, FRAME_RATE)
            + "\n".join(lines) + "\n</animation>\n")
    write(path, text)


def still(bone, name, t):
    return (0.0, 0.0, 0.0), 0.0


def breathe(bone, name, t):
    lift = 0.6 * math.sin(2.0 * math.pi * t) if name == "Chest" else 0.0
    return (0.0, 0.0, lift), 0.0


def walk(bone, name, t):
    bob = 1.5 * abs(math.sin(2.0 * math.pi * t))
    swing = 20.0 * math.sin(2.0 * math.pi * t) if name == "RightHand" else 0.0
    return (0.0, 0.0, bob if name in ("Chest", "Body") else 0.0), swing


def aim(bone, name, t):
    kick = -2.0 * math.sin(math.pi * t) if name in ("Muzzle0", "Muzzle1", "RightHand") else 0.0
    return (kick, 0.0, 0.0), 0.0


def strike(bone, name, t):
    angle = 90.0 * math.sin(math.pi * t) if name == "RightHand" else 0.0
    return (0.0, 0.0, 0.0), angle


def fall(bone, name, t):
    drop = -20.0 * min(t * 1.5, 1.0) if name in ("Chest", "Body", "Muzzle0", "Muzzle1", "Thruster", "RightHand") else 0.0
    return (0.0, 0.0, drop), 0.0


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    meshes = os.path.join(folder, "Meshes", "Units")
    animations = os.path.join(folder, "Animations", "Units")
    # Infantry: legs, torso, head and a rifle along the muzzles.
    mesh(os.path.join(meshes, "Alpha", "Trooper.xml"), [
        ((0, 0, 8), (8, 10, 16), 0),
        ((0, 0, 24), (10, 14, 16), 1),
        ((0, 0, 36), (7, 7, 7), 1),
        ((9, -4, 22), (14, 3, 3), 4),
        ((8, -8, 18), (4, 4, 4), 7),
    ])
    # A vehicle: hull, cabin, twin barrels.
    mesh(os.path.join(meshes, "Alpha", "Transport.xml"), [
        ((0, 0, 10), (56, 34, 16), 2),
        ((-6, 0, 24), (26, 26, 12), 2),
        ((18, -4, 22), (20, 3, 3), 4),
        ((18, 4, 22), (20, 3, 3), 5),
        ((-6, 0, 26), (6, 6, 6), 6),
    ])
    # The unit's default look for a name that is missing: a plain pole.
    mesh(os.path.join(meshes, "Missing.xml"), [((0, 0, 16), (8, 8, 32), 0)])
    clip(os.path.join(animations, "Idle.xml"), 31, breathe)
    clip(os.path.join(animations, "Idle0.xml"), 31, breathe)
    clip(os.path.join(animations, "Idle1.xml"), 46, breathe)
    clip(os.path.join(animations, "Move.xml"), 16, walk)
    clip(os.path.join(animations, "MoveBegin.xml"), 7, walk)
    clip(os.path.join(animations, "MoveEnd.xml"), 7, walk)
    clip(os.path.join(animations, "Attack.xml"), 31, aim)
    clip(os.path.join(animations, "Melee.xml"), 25, strike)
    clip(os.path.join(animations, "Die.xml"), 31, fall)
    clip(os.path.join(animations, "Still.xml"), 2, still)


if __name__ == "__main__":
    main()
