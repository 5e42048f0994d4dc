#!/usr/bin/env python3
"""Writes the units' meshes and animations in the engine's XML formats (mesh 1.0, clip 1.0).

Every unit shares one skeleton, so that any clip, the fallback clip among them, plays on any
unit mesh: the bone count of a clip must be the mesh's. The bones are those the scene looks up:
"Root", "Chest" (blood and the centre of effects), "Body" (explosions of vehicles), "Dust",
"Muzzle0" and "Muzzle1" (weapon visuals), ".Thruster0" (the jump packs' flames) and "RightHand" (strikes).

Usage: make-unit-models.py <folder>  (writes <folder>/Meshes/Units/... and
<folder>/Animations/Units/...). The output is repeatable: running it again changes no file.
The engine converts the XML files to its binary formats when it first loads them.

Usage: make-unit-models.py --game  writes the game's own units under Data/, kept in git: one
mesh (MSH), palette texture and material per unit type of every faction, the clips every unit
plays (ANM) over one larger skeleton, the pipeline and shaders the "Units" render queue draws
them with, and the "model" entries of the unit types that name them (with the move, attack and
die clips and sounds of their actions), and the missile and grenade that weapons throw. Run it
again after changing it and commit what it wrote; and the drop pod that lands units from orbit, with
its opening clip.
"""
import math
import os
import re
import struct
import sys
import zlib

BONES = [
    ("Root", (0.0, 0.0, 0.0)),
    ("Chest", (0.0, 0.0, 24.0)),
    ("Body", (0.0, 0.0, 12.0)),
    ("Dust", (0.0, 0.0, 0.0)),
    ("Muzzle0", (14.0, -4.0, 22.0)),
    ("Muzzle1", (14.0, 4.0, 22.0)),
    (".Thruster0", (-6.0, 0.0, 26.0)),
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
    drop = -20.0 * min(t * 1.5, 1.0) if name in ("Chest", "Body", "Muzzle0", "Muzzle1", ".Thruster0", "RightHand") else 0.0
    return (0.0, 0.0, drop), 0.0


# -- The game's own units (--game) -------------------------------------------------------------------

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "Data")

# The game's skeleton: the test skeleton's bones and those the game's models name as the centre of
# their effects ("Base" of structures, "Heart", "Neck" of beasts, "Arch" of gates, "Lid" of
# relics). Every clip has all of them, so every clip plays on every unit mesh.
GAME_BONES = BONES + [
    ("Base", (0.0, 0.0, 0.0)),
    ("Heart", (0.0, 0.0, 20.0)),
    ("Neck", (12.0, 0.0, 22.0)),
    ("Arch", (0.0, 0.0, 44.0)),
    ("Lid", (0.0, 0.0, 22.0)),
]
BONE = {name: index for index, (name, _) in enumerate(GAME_BONES)}
# A palette texture holds one texel per bone: each box takes the colour of the bone it follows.
PALETTE_SIZE = 16


def binary_box(centre, size, bone):
    """The box's 36 corners in the game's vertex layout: position, normal, bone indices, weights."""
    return [(position, normal, indices, weights)
            for position, weights, indices, _, normal in box(centre, size, bone)]


def bounding(points):
    xs, ys, zs = zip(*points)
    low = (min(xs), min(ys), min(zs), 1.0)
    high = (max(xs), max(ys), max(zs), 1.0)
    centre = tuple((a + b) / 2 for a, b in zip(low[:3], high[:3])) + (1.0,)
    radius = max(math.dist(centre[:3], point) for point in points)
    return low, high, centre, radius


def write_binary(relative, content):
    path = os.path.join(DATA, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as stream:
        stream.write(content)


def write_text(relative, content):
    write(os.path.join(DATA, relative), content)


def game_mesh(parts, bones=None):
    """MSH bytes of the boxes over the game's skeleton, or the one given (see Ferun/Video/MeshLoader.h)."""
    bones = GAME_BONES if bones is None else bones
    index = {name: number for number, (name, _) in enumerate(bones)}
    corners = []
    for centre, size, bone in parts:
        corners += binary_box(centre, size, index[bone])
    out = bytearray(b"MSH1.0\x00")
    out += struct.pack("<B", len(bones))
    for name, (x, y, z) in bones:
        out += name.encode() + b"\x00" + struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1)
    low, high, centre, radius = bounding([corner[0] for corner in corners])
    out += struct.pack("<I", 1) + b"\x00" + struct.pack("<4f", *low) + struct.pack("<4f", *high)
    out += struct.pack("<I", 1) + b"\x00" + struct.pack("<4f", *centre) + struct.pack("<4f", 0, 0, 0, 1)
    out += struct.pack("<3f", high[0] - low[0], high[1] - low[1], high[2] - low[2])
    out += struct.pack("<I", 1) + b"\x00" + struct.pack("<4f", *centre) + struct.pack("<f", radius)
    layout = [("vertexPosition", 3), ("vertexNormal", 3), ("vertexBoneIndices", 4), ("vertexBoneWeights", 4)]
    out += struct.pack("<B", len(layout))
    for name, size in layout:
        out += name.encode() + b"\x00" + struct.pack("<B", size)
    values = [value for corner in corners for part in corner for value in part]
    out += struct.pack("<I", len(values)) + struct.pack("<%df" % len(values), *values)
    out += struct.pack("<I", 0)  # drawn in order, unindexed
    return bytes(out)


def game_clip(frames, pose, bones=None):
    """ANM bytes of the clip over the game's skeleton, or the one given (see Ferun/Video/Animation.h)."""
    bones = GAME_BONES if bones is None else bones
    out = bytearray(b"ANM1.0\x00")
    out += struct.pack("<BII", len(bones), frames, FRAME_RATE)
    for bone, (name, _) in enumerate(bones):
        out += name.encode() + b"\x00"
        for frame in range(frames):
            t = frame / (frames - 1) if frames > 1 else 0.0
            (dx, dy, dz), angle = pose(bone, name, t)
            half = math.radians(angle) * 0.5
            out += struct.pack("<10f", dx, dy, dz, 0.0, 0.0, math.sin(half), math.cos(half), 1, 1, 1)
    return bytes(out)


def png(width, height, pixels):
    rows = bytearray()
    for y in range(height):
        rows += b"\x00"
        for x in range(width):
            rows += bytes(pixels[y * width + x])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def colour(text, own=255):
    """'#rrggbb' with how much of it shows over the player's colour (255 all, 0 none)."""
    return (int(text[1:3], 16), int(text[3:5], 16), int(text[5:7], 16), own)


def palette(colours, bones=None):
    """A texel per bone: the type's colours by bone name; bones not named take the player's colour."""
    index = BONE if bones is None else {name: number for number, (name, _) in enumerate(bones)}
    pixels = [(255, 255, 255, 0)] * PALETTE_SIZE
    for name, value in colours.items():
        pixels[index[name]] = value
    return png(PALETTE_SIZE, 1, pixels)


# Shapes. x points forward, z up; a tile is 256 units across. Each part is (centre, size, bone).

def infantry(height=1.0, width=1.0, head=7.0, weapon=True, pack=None, hat=None):
    h, w = height, width
    parts = [
        ((0, 0, 8 * h), (8 * w, 10 * w, 16 * h), "Root"),        # legs
        ((0, 0, 24 * h), (10 * w, 14 * w, 16 * h), "Chest"),     # torso
        ((0, 0, 32 * h + head * 0.5), (head, head, head), "Neck"),  # head
        ((8 * w, -8 * w, 18 * h), (4, 4, 4), "RightHand"),       # fist
    ]
    if weapon:
        parts.append(((9 * w, -4 * w, 22 * h), (14 * w, 3, 3), "Muzzle0"))
    if pack is not None:
        parts.append(((-7 * w, 0, 24 * h), (pack[0], pack[1], pack[2]), ".Thruster0"))
    if hat is not None:
        parts.append(((0, 0, 32 * h + head + hat[2] * 0.5), hat, "Heart"))
    return parts


def beast(length=1.0, height=1.0, horns=False, tail=True):
    l, h = length, height
    parts = [
        ((0, 0, 14 * h), (30 * l, 14 * h, 12 * h), "Body"),       # trunk
        ((16 * l, 0, 20 * h), (10 * l, 9 * h, 9 * h), "Neck"),    # head
        ((10 * l, -5 * h, 5 * h), (4, 4, 10 * h), "Root"),        # legs
        ((10 * l, 5 * h, 5 * h), (4, 4, 10 * h), "Root"),
        ((-10 * l, -5 * h, 5 * h), (4, 4, 10 * h), "Dust"),
        ((-10 * l, 5 * h, 5 * h), (4, 4, 10 * h), "Dust"),
    ]
    if tail:
        parts.append(((-19 * l, 0, 16 * h), (10 * l, 3, 3), ".Thruster0"))
    if horns:
        parts.append(((19 * l, -6 * h, 27 * h), (3, 3, 8 * h), "Muzzle0"))
        parts.append(((19 * l, 6 * h, 27 * h), (3, 3, 8 * h), "Muzzle1"))
    return parts


def vehicle(length=1.0, width=1.0, cabin=True, barrels=2):
    l, w = length, width
    parts = [
        ((0, 0, 10), (56 * l, 34 * w, 16), "Body"),
        ((-20 * l, -18 * w, 4), (16 * l, 6, 8), "Dust"),
        ((20 * l, 18 * w, 4), (16 * l, 6, 8), "Dust"),
    ]
    if cabin:
        parts.append(((-6 * l, 0, 24), (26 * l, 26 * w, 12), "Chest"))
    if barrels >= 1:
        parts.append(((18 * l, -4, 22), (20 * l, 3, 3), "Muzzle0"))
    if barrels >= 2:
        parts.append(((18 * l, 4, 22), (20 * l, 3, 3), "Muzzle1"))
    parts.append(((-26 * l, 0, 16), (6, 6, 6), ".Thruster0"))
    return parts


def flyer():
    return [
        ((0, 0, 40), (44, 10, 10), "Body"),
        ((-2, 0, 40), (14, 60, 2), "Chest"),      # wings
        ((-20, 0, 46), (8, 2, 12), ".Thruster0"),  # fin
        ((18, -6, 38), (12, 3, 3), "Muzzle0"),
        ((18, 6, 38), (12, 3, 3), "Muzzle1"),
        ((0, 0, 8), (6, 6, 4), "Dust"),          # its shadow's anchor, low on the ground
    ]


def structure(width=1.0, height=1.0, tower=True, walls=False, dome=False):
    w, h = width, height
    parts = [((0, 0, 6 * h), (80 * w, 80 * w, 12 * h), "Base")]
    if tower:
        parts.append(((0, 0, 12 * h + 30 * h), (28 * w, 28 * w, 60 * h), "Body"))
        parts.append(((0, 0, 12 * h + 64 * h), (36 * w, 36 * w, 8 * h), "Chest"))
    if walls:
        for x, y, sx, sy in ((36, 0, 8, 80), (-36, 0, 8, 80), (0, 36, 80, 8), (0, -36, 80, 8)):
            parts.append(((x * w, y * w, 12 * h + 10 * h), (sx * w, sy * w, 20 * h), "Heart"))
    if dome:
        parts.append(((0, 0, 12 * h + 14 * h), (50 * w, 50 * w, 28 * h), "Heart"))
    return parts


def gate():
    return [
        ((0, 0, 4), (60, 30, 8), "Base"),
        ((-24, 0, 30), (10, 14, 44), "Body"),
        ((24, 0, 30), (10, 14, 44), "Body"),
        ((0, 0, 56), (58, 14, 10), "Arch"),
    ]


def relic(lid=True, height=1.0):
    parts = [((0, 0, 10 * height), (26, 18, 20 * height), "Base")]
    if lid:
        parts.append(((0, 0, 22 * height), (28, 20, 4), "Lid"))
    else:
        parts.append(((0, 0, 20 * height + 20), (8, 8, 40), "Body"))
    return parts


def floating(height=1.0):
    return [
        ((0, 0, 24 * height), (12, 16, 22 * height), "Chest"),
        ((0, 0, 40 * height), (8, 8, 8), "Neck"),
        ((0, 0, 10 * height), (6, 10, 8 * height), "Root"),
        ((0, 0, 50 * height), (18, 18, 2), "Heart"),   # halo
        ((8, -9, 24 * height), (4, 4, 4), "RightHand"),
    ]


# Every unit type of the game's data: its shape, colours by bone, the model's element and keys.
# Infantry and beasts walk and idle in two variants; vehicles and structures take their centre
# from "Body" or "Base".
WALKER = 'walker="1" idleAnimationCount="2" idleAnimation="Units/Idle"'
UNITS = [
    ("Alpha", "Bastion", structure(1.0, 0.6, tower=False, walls=True),
     {"Base": colour("#7a7f86"), "Heart": colour("#9aa3ad", 160)}, "structureUnit", 'explosionsBone="Base"'),
    ("Alpha", "Engineer", infantry(pack=(6, 12, 14), weapon=False),
     {"Root": colour("#4b5563"), "Chest": colour("#d9a21b", 120), "Neck": colour("#e0c49a"),
      ".Thruster0": colour("#f2c230"), "RightHand": colour("#555555")}, "unit", 'bloodBone="Chest" ' + WALKER),
    ("Alpha", "Flyer", flyer(),
     {"Body": colour("#8c9aa8", 140), "Chest": colour("#5d6b78"), ".Thruster0": colour("#c23b22"),
      "Muzzle0": colour("#303030"), "Muzzle1": colour("#303030"), "Dust": colour("#202020")},
     "unit", 'explosionsBone="Body" rotationSpeed="2"'),
    ("Alpha", "Headquarters", structure(1.1, 1.0, tower=True, walls=True),
     {"Base": colour("#6e737a"), "Body": colour("#b0b7bf", 120), "Chest": colour("#3d4552"),
      "Heart": colour("#8b929a")}, "structureUnit", 'explosionsBone="Base"'),
    ("Alpha", "Medic", infantry(pack=(6, 10, 10), weapon=False),
     {"Root": colour("#4b5563"), "Chest": colour("#f0f0f0", 150), "Neck": colour("#e0c49a"),
      ".Thruster0": colour("#d32f2f"), "RightHand": colour("#f0f0f0")}, "unit", 'bloodBone="Chest" ' + WALKER),
    ("Alpha", "Outpost", structure(0.6, 0.7, tower=True),
     {"Base": colour("#6e737a"), "Body": colour("#a0a8b0", 120), "Chest": colour("#3d4552")},
     "structureUnit", 'explosionsBone="Base"'),
    ("Alpha", "Settler", infantry(pack=(8, 14, 18), weapon=False, hat=(10, 10, 2)),
     {"Root": colour("#5c4a32"), "Chest": colour("#8a7350", 110), "Neck": colour("#e0c49a"),
      ".Thruster0": colour("#a1887f"), "Heart": colour("#6d5a3d"), "RightHand": colour("#5c4a32")},
     "unit", 'bloodBone="Chest" ' + WALKER),
    ("Alpha", "Tower", structure(0.45, 1.3, tower=True),
     {"Base": colour("#6e737a"), "Body": colour("#9aa3ad", 140), "Chest": colour("#c23b22")},
     "structureUnit", 'explosionsBone="Base"'),
    ("Alpha", "Transport", vehicle(),
     {"Body": colour("#56624a", 150), "Chest": colour("#6f7d60"), "Dust": colour("#262626"),
      "Muzzle0": colour("#303030"), "Muzzle1": colour("#303030"), ".Thruster0": colour("#8a8a8a")},
     "unit", 'explosionsBone="Body" rotationSpeed="1.5"'),
    ("Alpha", "Trooper", infantry(hat=(9, 9, 3)),
     {"Root": colour("#3c4450"), "Chest": colour("#5b6b7d", 120), "Neck": colour("#e0c49a"),
      "Heart": colour("#2f3540"), "Muzzle0": colour("#222222"), "RightHand": colour("#3c4450")},
     "unit", 'bloodBone="Chest" ' + WALKER),
    ("Beta", "Headquarters", structure(1.0, 0.9, tower=False, dome=True),
     {"Base": colour("#4a2a3a"), "Heart": colour("#9b3a6a", 140)}, "structureUnit", 'bloodBone="Heart"'),
    ("Beta", "Ravager", beast(1.5, 1.5, horns=True),
     {"Body": colour("#7a2e5a", 150), "Neck": colour("#a8437a"), "Root": colour("#4a1c36"),
      "Dust": colour("#4a1c36"), ".Thruster0": colour("#a8437a"), "Muzzle0": colour("#e8d8c0"),
      "Muzzle1": colour("#e8d8c0")}, "unit", 'bloodBone="Neck" ' + WALKER),
    ("Beta", "Seeder", floating(0.8),
     {"Chest": colour("#8d5a9e", 140), "Neck": colour("#c28fd6"), "Root": colour("#5e3a6b"),
      "Heart": colour("#e0b0ff"), "RightHand": colour("#c28fd6")}, "unit", 'bloodBone="Chest" ' + WALKER),
    ("Beta", "Swarmling", beast(0.7, 0.7),
     {"Body": colour("#9b3a6a", 150), "Neck": colour("#c2577f"), "Root": colour("#5a2040"),
      "Dust": colour("#5a2040"), ".Thruster0": colour("#c2577f")}, "unit", 'bloodBone="Neck" ' + WALKER),
    ("Brannockhelder", "Headquarters", structure(1.0, 1.1, tower=True, walls=True),
     {"Base": colour("#5a4e3c"), "Body": colour("#8c7a5a", 120), "Chest": colour("#b08d3c"),
      "Heart": colour("#6e6048")}, "structureUnit", 'explosionsBone="Base"'),
    ("Brannockhelder", "HegemonStrongpoint", structure(0.8, 0.8, tower=True, walls=True),
     {"Base": colour("#5a4e3c"), "Body": colour("#7a6a4e", 120), "Chest": colour("#c9a227"),
      "Heart": colour("#6e6048")}, "structureUnit", 'explosionsBone="Base"'),
    ("EclipseHalvorenites", "EclipseSpawn", beast(0.9, 0.9, horns=True, tail=False),
     {"Body": colour("#1e1e3a", 170), "Neck": colour("#3a3a7a"), "Root": colour("#101020"),
      "Dust": colour("#101020"), "Muzzle0": colour("#b0b0ff"), "Muzzle1": colour("#b0b0ff")},
     "unit", 'bloodBone="Neck" ' + WALKER),
    ("EclipseHalvorenites", "Morthavelsir", infantry(height=1.5, width=1.1, head=9, hat=(12, 12, 6)),
     {"Root": colour("#1a1a2e"), "Chest": colour("#2e2e5a", 150), "Neck": colour("#c0c0e0"),
      "Heart": colour("#6a5acd"), "Muzzle0": colour("#9090ff"), "RightHand": colour("#1a1a2e")},
     "unit", 'bloodBone="Chest" ' + WALKER),
    ("Morvrins", "Burrower", infantry(width=1.2, weapon=True, pack=(6, 12, 8)),
     {"Root": colour("#5d4037"), "Chest": colour("#795548", 130), "Neck": colour("#bcaaa4"),
      "Muzzle0": colour("#9e9e9e"), ".Thruster0": colour("#8d6e63"), "RightHand": colour("#9e9e9e")},
     "unit", 'bloodBone="Chest" ' + WALKER),
    ("Morvrins", "Tunnel", structure(0.7, 0.5, tower=False, dome=True),
     {"Base": colour("#4e342e"), "Heart": colour("#6d4c41", 160)}, "structureUnit", 'explosionsBone="Base"'),
    ("Neutral", "Artefact", relic(lid=False, height=1.2),
     {"Base": colour("#37474f"), "Body": colour("#4dd0e1")}, "structureUnit", 'explosionsBone="Base"'),
    ("Neutral", "Beast", beast(),
     {"Body": colour("#8d6e63"), "Neck": colour("#a1887f"), "Root": colour("#5d4037"),
      "Dust": colour("#5d4037"), ".Thruster0": colour("#a1887f")}, "unit", 'bloodBone="Neck" ' + WALKER),
    ("Neutral", "Boneharrower", beast(1.8, 1.8, horns=True),
     {"Body": colour("#d7ccc8"), "Neck": colour("#efebe9"), "Root": colour("#8d8178"),
      "Dust": colour("#8d8178"), ".Thruster0": colour("#bcaaa4"), "Muzzle0": colour("#3e2723"),
      "Muzzle1": colour("#3e2723")}, "unit", 'bloodBone="Neck" ' + WALKER),
    ("Neutral", "Enslaver", infantry(height=1.3, head=8, weapon=True, hat=(4, 12, 8)),
     {"Root": colour("#263238"), "Chest": colour("#455a64"), "Neck": colour("#90a4ae"),
      "Heart": colour("#b71c1c"), "Muzzle0": colour("#b71c1c"), "RightHand": colour("#263238")},
     "unit", 'bloodBone="Chest" ' + WALKER),
    ("Neutral", "HylathTarrowbin", beast(1.2, 1.0, horns=True),
     {"Body": colour("#558b2f"), "Neck": colour("#7cb342"), "Root": colour("#33691e"),
      "Dust": colour("#33691e"), ".Thruster0": colour("#7cb342"), "Muzzle0": colour("#f0f4c3"),
      "Muzzle1": colour("#f0f4c3")}, "unit", 'bloodBone="Neck" ' + WALKER),
    ("Neutral", "Reliquary", relic(lid=True),
     {"Base": colour("#6d4c41"), "Lid": colour("#ffca28")}, "unit", 'explosionsBone="Lid"'),
    ("Neutral", "Stalker", beast(1.3, 0.8),
     {"Body": colour("#616161"), "Neck": colour("#757575"), "Root": colour("#424242"),
      "Dust": colour("#424242"), ".Thruster0": colour("#9e9e9e")}, "unit", 'bloodBone="Neck" ' + WALKER),
    ("Oravi", "AvatarOfSarnek", infantry(height=1.6, width=1.2, head=9, hat=(14, 14, 2)),
     {"Root": colour("#e8e0c8"), "Chest": colour("#f5f0e0", 110), "Neck": colour("#d4af37"),
      "Heart": colour("#ffd54f"), "Muzzle0": colour("#ffd54f"), "RightHand": colour("#d4af37")},
     "unit", 'bloodBone="Chest" ' + WALKER),
    ("Oravi", "Headquarters", structure(1.0, 1.2, tower=True, dome=True),
     {"Base": colour("#c8c0a8"), "Body": colour("#e8e0c8", 120), "Chest": colour("#d4af37"),
      "Heart": colour("#f5f0e0")}, "structureUnit", 'explosionsBone="Base"'),
    ("Oravi", "LumveyGate", gate(),
     {"Base": colour("#9e9e9e"), "Body": colour("#cfd8dc", 150), "Arch": colour("#4fc3f7")},
     "lumveyGate", 'explosionsBone="Arch"'),
    ("Oravi", "Wayfarer", infantry(height=1.1, pack=(4, 14, 26)),
     {"Root": colour("#cfc6a8"), "Chest": colour("#e8e0c8", 120), "Neck": colour("#d7ccc8"),
      ".Thruster0": colour("#26a69a"), "Muzzle0": colour("#80cbc4"), "RightHand": colour("#cfc6a8")},
     "unit", 'bloodBone="Chest" ' + WALKER),
    ("Ossurns", "TranscendentVhor", floating(1.5),
     {"Chest": colour("#263238", 140), "Neck": colour("#00e676"), "Root": colour("#1b5e20"),
      "Heart": colour("#00e676"), "RightHand": colour("#00e676")}, "unit",
     'bloodBone="Chest" transparent="1" ' + WALKER),
    ("VowsOfValsennet", "SaintMiravelle", infantry(height=1.3, head=8, pack=(3, 24, 20), hat=(12, 12, 2)),
     {"Root": colour("#b0bec5"), "Chest": colour("#eceff1", 120), "Neck": colour("#ffe0b2"),
      ".Thruster0": colour("#ffffff"), "Heart": colour("#ffd700"), "Muzzle0": colour("#ffd700"),
      "RightHand": colour("#b0bec5")}, "unit", 'bloodBone="Chest" ' + WALKER),
    ("Zubs", "Headquarters", structure(1.0, 0.8, tower=True, walls=True),
     {"Base": colour("#5d4037"), "Body": colour("#8d6e63", 120), "Chest": colour("#c0ca33"),
      "Heart": colour("#795548")}, "structureUnit", 'explosionsBone="Base"'),
    ("Zubs", "Smasha", infantry(height=1.3, width=1.6, head=9),
     {"Root": colour("#33691e"), "Chest": colour("#558b2f", 120), "Neck": colour("#7cb342"),
      "Muzzle0": colour("#6d4c41"), "RightHand": colour("#7cb342")}, "unit", 'bloodBone="Chest" ' + WALKER),
    ("Zubs", "Squatter", infantry(height=0.8, width=0.9, head=6, weapon=False, pack=(7, 10, 10)),
     {"Root": colour("#558b2f"), "Chest": colour("#8bc34a", 120), "Neck": colour("#9ccc65"),
      ".Thruster0": colour("#8d6e63"), "RightHand": colour("#9ccc65")}, "unit", 'bloodBone="Chest" ' + WALKER),
    ("Zubs", "Warband", infantry(height=1.1, width=1.2, head=8, hat=(3, 3, 6)),
     {"Root": colour("#33691e"), "Chest": colour("#689f38", 120), "Neck": colour("#8bc34a"),
      "Heart": colour("#d32f2f"), "Muzzle0": colour("#5d4037"), "RightHand": colour("#8bc34a")},
     "unit", 'bloodBone="Chest" ' + WALKER),
]

# What weapons throw, each over a skeleton of its own: a missile along x with its flame's bone
# ".Exhaust" at its tail, and a grenade. The scene builds them from the blueprints of the same
# names under "Weapons/".
MISSILE_BONES = [("Root", (0.0, 0.0, 0.0)), (".Exhaust", (-7.0, 0.0, 0.0))]
WEAPON_MODELS = [
    ("Missile", "A missile in flight: its mesh points along x, its flame leaves from its tail.",
     [((0, 0, 0), (12, 2.5, 2.5), "Root"), ((6.5, 0, 0), (1.5, 1.6, 1.6), "Root"),
      ((-5, 0, 0), (2, 6, 0.5), ".Exhaust"), ((-5, 0, 0), (2, 0.5, 6), ".Exhaust")],
     {"Root": colour("#8a9099"), ".Exhaust": colour("#3a3a3a")}),
    ("Grenade", "A grenade in flight.", [((0, 0, 0), (2.5, 2.5, 3), "Root"), ((0, 0, 2), (1, 1, 1), "Root")],
     {"Root": colour("#4b5320")}),
]
WEAPON_BLUEPRINT = """<?xml version="1.0" encoding="utf-8"?>
<!-- %s -->
<animatedModel mesh="Weapons/%s" material="Weapons/%s">
    <renderQueues>
        <renderQueue>Units</renderQueue>
    </renderQueues>
</animatedModel>
"""

# The drop pod that brings units down from orbit: a capsule whose three hatches fall open outward
# as it has landed (the clip "DropPodOpen", which holds its last frame).
POD_BONES = [("Root", (0.0, 0.0, 0.0))] + [("Hatch%d" % k, (0.0, 0.0, 20.0)) for k in range(3)]
POD_PARTS = [((0, 0, 4), (40, 40, 8), "Root"), ((0, 0, 54), (10, 10, 12), "Root")] + [
    ((round(14 * math.cos(math.radians(120 * k)), 4), round(14 * math.sin(math.radians(120 * k)), 4), 28),
     (12, 12, 40), "Hatch%d" % k) for k in range(3)]
POD_COLOURS = {"Root": colour("#3a3f47"), "Hatch0": colour("#6b717a", 140), "Hatch1": colour("#6b717a", 140),
               "Hatch2": colour("#6b717a", 140)}


def pod_open(bone, name, t):
    if not name.startswith("Hatch"):
        return (0.0, 0.0, 0.0), 0.0
    k = int(name[5:])
    push = 16.0 * min(t * 1.5, 1.0)
    angle = math.radians(120 * k)
    return (push * math.cos(angle), push * math.sin(angle), -12.0 * min(t * 1.5, 1.0)), 0.0


POD_BLUEPRINT = """<?xml version="1.0" encoding="utf-8"?>
<!-- A drop pod landing on a tile: the landing moves it and plays its opening. -->
<animatedModel mesh="Units/Halvorenites/DropPod" material="Units/Halvorenites/DropPod">
    <renderQueues>
        <renderQueue>Units</renderQueue>
    </renderQueues>
</animatedModel>
"""

# The clips every unit plays; the move and attack actions of the unit types name them.
def game_fall(bone, name, t):
    still_bones = ("Root", "Dust", "Base")
    drop = 0.0 if name in still_bones else -20.0 * min(t * 1.5, 1.0)
    return (0.0, 0.0, drop), 0.0


def game_breathe(bone, name, t):
    lift = 0.6 * math.sin(2.0 * math.pi * t) if name in ("Chest", "Heart", "Neck") else 0.0
    return (0.0, 0.0, lift), 0.0


def game_walk(bone, name, t):
    bob = 1.5 * abs(math.sin(2.0 * math.pi * t))
    swing = 20.0 * math.sin(2.0 * math.pi * t) if name == "RightHand" else 0.0
    return (0.0, 0.0, bob if name in ("Chest", "Body", "Neck", "Heart") else 0.0), swing


def game_aim(bone, name, t):
    kick = -2.0 * math.sin(math.pi * t) if name in ("Muzzle0", "Muzzle1", "RightHand", "Neck") else 0.0
    return (kick, 0.0, 0.0), 0.0


GAME_CLIPS = [
    ("Idle", 31, game_breathe),
    ("Idle0", 31, game_breathe),
    ("Idle1", 46, game_breathe),
    ("Move", 16, game_walk),
    ("MoveBegin", 7, game_walk),
    ("MoveEnd", 7, game_walk),
    ("Attack", 31, game_aim),
    ("Melee", 25, strike),
    ("Die", 31, game_fall),
]
# The move, attack and die actions of the unit types name the clips and the sounds that
# make-sample-sounds.sh writes: walkers step, the others drone as they go.
STEP_MOVE_MODEL = '<move><model><action animation="Units/Move" sound="Units/Step"/></model></move>'
ENGINE_MOVE_MODEL = '<move><model><action animation="Units/Move" sound="Units/Engine"/></model></move>'
ATTACK_MODEL = ('<attack><model><action animation="Units/Attack" beginFire="0.2" endFire="0.6" '
                'meleeAnimation="Units/Melee" meleeBeginSwing="0.3" meleeEndSwing="0.6" sound="Units/Attack" '
                'meleeSound="Units/Melee"/></model></attack>')
# Every unit type falls with the die clip: the scene shows a dead member with its die action.
DIE_MODEL = '<die><model><action animation="Units/Die" sound="Units/Die"/></model></die>'

UNIT_VERTEX = """
// A unit member: skinned by up to four bones; the colour comes from its type's palette, a texel
// per bone, at the first bone the vertex follows.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 bones[128];
    mat4 inverseModelView;
    vec4 lightPosition;
    mat4 modelView;
    mat4 modelViewProjection;
    mat4 shadowMatrix;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec3 vertexNormal;
layout(location = 2) in vec4 vertexBoneIndices;
layout(location = 3) in vec4 vertexBoneWeights;

layout(location = 0) out vec3 normal;
layout(location = 1) out vec3 toLight;
layout(location = 2) out vec2 paletteCoordinate;

void main()
{
    mat4 skin = mat4(0.0);
    for (int influence = 0; influence < 4; ++influence) {
        skin += vertexBoneWeights[influence] * vertexUniforms.bones[int(vertexBoneIndices[influence])];
    }
    vec4 modelPosition = skin * vec4(vertexPosition, 1.0);
    vec4 viewPosition = vertexUniforms.modelView * modelPosition;
    normal = transpose(mat3(vertexUniforms.inverseModelView)) * (mat3(skin) * vertexNormal);
    toLight = vertexUniforms.lightPosition.xyz - viewPosition.xyz;
    paletteCoordinate = vec2((vertexBoneIndices[0] + 0.5) / %d.0, 0.5);
    gl_Position = vertexUniforms.modelViewProjection * modelPosition;
}
""" % PALETTE_SIZE

UNIT_FRAGMENT = """
// The palette's colour over the player's by the palette's alpha, lit by ambient and diffuse light.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D palette;

layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 toLight;
layout(location = 2) in vec2 paletteCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    vec4 own = texture(palette, paletteCoordinate);
    vec3 base = mix(fragmentUniforms.color.rgb, own.rgb, own.a);
    float lambert = max(dot(normalize(normal), normalize(toLight)), 0.0);
    vec3 light = max(fragmentUniforms.ambient.rgb, vec3(0.35)) + lambert * fragmentUniforms.diffuse.rgb;
    color = vec4(base * light, 1.0);
}
"""

UNIT_PIPELINE = """<?xml version="1.0" encoding="utf-8"?>
<!-- Unit members: skinned, coloured from their type's palette (set 1) and their player. -->
<pipeline>
    <vertexShader>Vertex/Unit</vertexShader>
    <fragmentShader>Fragment/Unit</fragmentShader>
    <renderPass>Default</renderPass>
    <bindings>
        <set><vertexUniformBuffer/><fragmentUniformBuffer/></set>
        <set><texture2D/></set>
    </bindings>
    <vertexLayout><attribute size="3"/><attribute size="3"/><attribute size="4"/><attribute size="4"/></vertexLayout>
    <primitiveTopology>TriangleList</primitiveTopology>
    <cullMode>None</cullMode>
    <blending>false</blending>
    <depthTest>true</depthTest>
    <depthWrite>true</depthWrite>
</pipeline>
"""


# A model whose data sets "uvAnimated" (tracks, belts) draws through this pipeline: the unit's own
# vertex shader, and the palette read along u shifted by the member's offset, which the scene
# advances as the unit turns.
UV_ANIMATED_UNIT_FRAGMENT = UNIT_FRAGMENT.replace("""    vec4 specular;
} fragmentUniforms;""", """    vec4 specular;
    float uvOffset;
} fragmentUniforms;""").replace("""    vec4 own = texture(palette, paletteCoordinate);""",
                                """    vec4 own = texture(palette, vec2(fract(paletteCoordinate.x + fragmentUniforms.uvOffset), paletteCoordinate.y));""")

UV_ANIMATED_UNIT_PIPELINE = UNIT_PIPELINE.replace(
    "<!-- Unit members: skinned, coloured from their type's palette (set 1) and their player. -->",
    "<!-- Unit members whose palette scrolls along u (tracks): as the units', with the offset in the fragment block. -->"
).replace("<fragmentShader>Fragment/Unit</fragmentShader>", "<fragmentShader>Fragment/UVAnimatedUnit</fragmentShader>")

# The children of a model entry beyond its keys: the gate's portal, which glows in the opening
# under the arch (make-effect-data.py writes its blueprint).
MODEL_CHILDREN = {
    "lumveyGate": '\t\t\t<effects>\n\t\t\t\t<effect name="Portal" blueprint="Effects/Portal" bone="Arch" '
                  'position="0 0 -14"/>\n\t\t\t</effects>\n',
}


def model_entry(element, name, keys):
    children = MODEL_CHILDREN.get(element)
    if children is None:
        return '\t<model>\n\t\t<%s mesh="Units/%s" material="Units/%s" %s/>\n\t</model>\n' % (element, name, name, keys)
    return ('\t<model>\n\t\t<%s mesh="Units/%s" material="Units/%s" %s>\n%s\t\t</%s>\n\t</model>\n'
            % (element, name, name, keys, children, element))


def update_unit_type(name, element, keys):
    """Puts the model entry into the unit type's file (in place of the one it had), the clips and
    sounds into its move and attack actions, and its die action with its clip first among its
    actions."""
    path = os.path.join(DATA, "World", "Units", name + ".xml")
    with open(path, encoding="utf-8") as stream:
        text = stream.read()
    entry = model_entry(element, name, keys)
    if re.search(r"\t<model>.*?\n\t</model>\n", text, re.S):
        text = re.sub(r"\t<model>.*?\n\t</model>\n", lambda match: entry, text, count=1, flags=re.S)
    else:
        # After the opening element and the group, if any.
        opening = re.search(r"<unit\b[^>]*>\n(\t<group\b[^>]*/>\n)?", text)
        text = text[:opening.end()] + entry + text[opening.end():]
    move_model = STEP_MOVE_MODEL if 'walker="1"' in keys else ENGINE_MOVE_MODEL
    actions = re.search(r"\t<actions>\n.*?\n\t</actions>\n", text, re.S)
    if not actions:
        # A type without actions of its own still dies: the block goes before the closing element.
        closing = text.rindex("</unit>")
        text = text[:closing] + "\t<actions>\n\t</actions>\n" + text[closing:]
        actions = re.search(r"\t<actions>\n.*?\t</actions>\n", text, re.S)
    block = actions.group(0)
    # A plain element, or one a run before wrote, becomes the model entry of today.
    block = re.sub(r"\t\t(<move/>|<move><model>.*?</move>)\n", lambda _: "\t\t" + move_model + "\n", block)
    block = re.sub(r"\t\t(<attack/>|<attack><model>.*?</attack>)\n", lambda _: "\t\t" + ATTACK_MODEL + "\n", block)
    block = re.sub(r"\t\t(<die/>|<die><model>.*?</die>)\n", "", block)
    block = block.replace("\t<actions>\n", "\t<actions>\n\t\t" + DIE_MODEL + "\n", 1)
    text = text[:actions.start()] + block + text[actions.end():]
    with open(path, "w", encoding="utf-8", newline="\n") as stream:
        stream.write(text)


def portrait_ground():
    """MSH bytes of the portrait's piece of ground: a flat hexagon 1.2 tiles across, position and normal."""
    corners = [(307.2 * math.cos(math.radians(60 * k + 30)), 307.2 * math.sin(math.radians(60 * k + 30)), 0.0)
               for k in range(6)]
    values = []
    for k in range(6):
        for x, y, z in ((0.0, 0.0, 0.0), corners[k], corners[(k + 1) % 6]):
            values += [x, y, z, 0.0, 0.0, 1.0]
    points = [(0.0, 0.0, 0.0)] + corners
    low, high, centre, radius = bounding(points)
    out = bytearray(b"MSH1.0\x00")
    out += b"\x00"  # no bones
    out += struct.pack("<I", 1) + b"\x00" + struct.pack("<4f", *low) + struct.pack("<4f", *high)
    out += struct.pack("<I", 1) + b"\x00" + struct.pack("<4f", *centre) + struct.pack("<4f", 0, 0, 0, 1)
    out += struct.pack("<3f", high[0] - low[0], high[1] - low[1], high[2] - low[2])
    out += struct.pack("<I", 1) + b"\x00" + struct.pack("<4f", *centre) + struct.pack("<f", radius)
    out += struct.pack("<B", 2) + b"vertexPosition\x00" + struct.pack("<B", 3) + b"vertexNormal\x00" + struct.pack("<B", 3)
    out += struct.pack("<I", len(values)) + struct.pack("<%df" % len(values), *values)
    out += struct.pack("<I", 0)
    return bytes(out)


# Types whose models let light through in parts ("transparent" in their model entry): the bones
# whose parts throw no shadow. Their occluder palette (the material's name with "Occluder") is
# opaque elsewhere.
LIGHT_THROUGH_BONES = {
    "Ossurns/TranscendentVhor": ("Neck", "Heart", "RightHand"),
}


def occluder_palette(bones):
    pixels = [(255, 255, 255, 255)] * PALETTE_SIZE
    for name in bones:
        pixels[BONE[name]] = (255, 255, 255, 0)
    return png(PALETTE_SIZE, 1, pixels)


def write_game():
    # The portrait's ground, which the unit shown in the selection panel stands on.
    write_binary("Video/Meshes/PortraitGround.msh", portrait_ground())
    write_text("Video/Materials/PortraitGround.xml",
               '<?xml version="1.0" encoding="utf-8"?>\n<!-- The portrait\'s ground samples the shadow casters\' depth '
               'as set 1, as lit models do. -->\n<material>\n    <textures>\n        <texture name="ShadowMapColor"/>\n'
               '    </textures>\n</material>\n')
    for faction, kind, parts, colours, element, keys in UNITS:
        name = faction + "/" + kind
        if element in ("structureUnit", "lumveyGate"):
            # Structures stand on a patch of trodden ground (make-feature-data.py writes it).
            keys += ' groundMaterial="Features/StructureGround"'

        write_binary("Video/Meshes/Units/%s.msh" % name, game_mesh(parts))
        write_binary("Video/Textures/Units/%s.png" % name, palette(colours))
        write_text("Video/Materials/Units/%s.xml" % name,
                   '<?xml version="1.0" encoding="utf-8"?>\n<!-- The palette of the unit type. -->\n<material>\n'
                   '    <textures>\n        <texture name="Units/%s"/>\n    </textures>\n</material>\n' % name)
        if name in LIGHT_THROUGH_BONES:
            write_binary("Video/Textures/Units/%sOccluder.png" % name, occluder_palette(LIGHT_THROUGH_BONES[name]))
            write_text("Video/Materials/Units/%sOccluder.xml" % name,
                       '<?xml version="1.0" encoding="utf-8"?>\n<!-- Which parts of the unit type throw a shadow. -->\n'
                       '<material>\n    <textures>\n        <texture name="Units/%sOccluder"/>\n    </textures>\n'
                       '</material>\n' % name)
        update_unit_type(name, element, keys)
    for name, comment, parts, colours in WEAPON_MODELS:
        write_binary("Video/Meshes/Weapons/%s.msh" % name, game_mesh(parts, MISSILE_BONES))
        write_binary("Video/Textures/Weapons/%s.png" % name, palette(colours, MISSILE_BONES))
        write_text("Video/Materials/Weapons/%s.xml" % name,
                   '<?xml version="1.0" encoding="utf-8"?>\n<!-- The palette of the thrown weapon. -->\n<material>\n'
                   '    <textures>\n        <texture name="Weapons/%s"/>\n    </textures>\n</material>\n' % name)
        write_text("Scene/Blueprints/Weapons/%s.xml" % name, WEAPON_BLUEPRINT % (comment, name, name))
    write_binary("Video/Meshes/Units/Halvorenites/DropPod.msh", game_mesh(POD_PARTS, POD_BONES))
    write_binary("Video/Textures/Units/Halvorenites/DropPod.png", palette(POD_COLOURS, POD_BONES))
    write_text("Video/Materials/Units/Halvorenites/DropPod.xml",
               '<?xml version="1.0" encoding="utf-8"?>\n<!-- The palette of the drop pod. -->\n<material>\n'
               '    <textures>\n        <texture name="Units/Halvorenites/DropPod"/>\n    </textures>\n</material>\n')
    write_binary("Video/Animations/Units/Halvorenites/DropPodOpen.anm", game_clip(31, pod_open, POD_BONES))
    write_text("Scene/Blueprints/Units/Halvorenites/DropPod.xml", POD_BLUEPRINT)
    for clip_name, frames, pose in GAME_CLIPS:
        write_binary("Video/Animations/Units/%s.anm" % clip_name, game_clip(frames, pose))
    write_text("Video/Pipelines/Unit.xml", UNIT_PIPELINE)
    write_text("Video/ShaderSources/Vertex/Unit.vert", "#version 450\n" + UNIT_VERTEX)
    write_text("Video/ShaderSources/Fragment/Unit.frag", "#version 450\n" + UNIT_FRAGMENT)
    write_text("Video/Pipelines/UVAnimatedUnit.xml", UV_ANIMATED_UNIT_PIPELINE)
    write_text("Video/ShaderSources/Fragment/UVAnimatedUnit.frag", "#version 450\n" + UV_ANIMATED_UNIT_FRAGMENT)
    # Every unit type of the data has its look here, and no look is left without a type.
    listed = {faction + "/" + kind for faction, kind, *_ in UNITS}
    on_disk = set()
    for folder in sorted(os.listdir(os.path.join(DATA, "World", "Units"))):
        for file in sorted(os.listdir(os.path.join(DATA, "World", "Units", folder))):
            on_disk.add(folder + "/" + os.path.splitext(file)[0])
    if listed != on_disk:
        sys.exit("Unit types without a look: %s; looks without a type: %s"
                 % (sorted(on_disk - listed), sorted(listed - on_disk)))


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--game":
        write_game()
        return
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
