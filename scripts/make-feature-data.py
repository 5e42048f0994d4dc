#!/usr/bin/env python3
"""Writes the map features' data under Data/: the plant, rock, ruin, building, mine, outpost and
animal meshes (the ground layout: position, texture coordinate, normal, tangent; or the units'
skinned layout for the animated ones), their palette textures and materials, the river pieces and
the footprints the terrain is cut to, the pipelines and shaders of the feature queues, the effect,
building, rock, ruin, outpost and herd blueprints, the stasimor dome with its own pipeline, and the
idle clips. Colours come from a palette texture of 16 texels, one per part, which the meshes'
texture coordinates (or, for the skinned ones, their first bone) pick; a texel's alpha says how
much of it shows over the player's colour.

Run from anywhere; the files are kept in git, so run it again after changing it and commit what
it wrote. The output is repeatable: running it again changes no file.
"""

import importlib.util
import math
import os
import random
import re

HERE = os.path.dirname(os.path.abspath(__file__))


def load(name, file):
    spec = importlib.util.spec_from_file_location(name, os.path.join(HERE, file))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


scene = load("scene_data", "make-scene-data.py")
units = load("unit_models", "make-unit-models.py")

write = scene.write
xml = scene.xml
png = scene.png
PALETTE = 16


# -- Geometry: triangle lists of the ground layout, coloured by palette cell ---------------------

def cell(index):
    return ((index + 0.5) / PALETTE, 0.5)


def triangle(out, a, b, c, colour):
    """One triangle with its face normal, counter-clockwise seen from the normal's side."""
    ux, uy, uz = (b[i] - a[i] for i in range(3))
    vx, vy, vz = (c[i] - a[i] for i in range(3))
    nx, ny, nz = uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx
    length = math.sqrt(nx * nx + ny * ny + nz * nz)
    if length < 1e-6:
        # A cone's collapsed side: nothing to draw.
        return
    u, v = cell(colour)
    for x, y, z in (a, b, c):
        out.append((x, y, z, u, v, nx / length, ny / length, nz / length, 1.0, 0.0, 0.0, 1.0))


def quad(out, a, b, c, d, colour):
    triangle(out, a, b, c, colour)
    triangle(out, a, c, d, colour)


def prism(out, centre, radius, height, sides, colour, top_radius=None, top_colour=None, turn=0.0, bottom=0.0):
    """A prism (or frustum) of so many sides standing on its base, with its top."""
    cx, cy, cz = centre
    top_radius = radius if top_radius is None else top_radius
    top_colour = colour if top_colour is None else top_colour
    ring = [(math.cos(math.radians(turn + 360.0 * k / sides)), math.sin(math.radians(turn + 360.0 * k / sides)))
            for k in range(sides)]
    for k in range(sides):
        (x0, y0), (x1, y1) = ring[k], ring[(k + 1) % sides]
        quad(out, (cx + x0 * radius, cy + y0 * radius, cz + bottom), (cx + x1 * radius, cy + y1 * radius, cz + bottom),
             (cx + x1 * top_radius, cy + y1 * top_radius, cz + height),
             (cx + x0 * top_radius, cy + y0 * top_radius, cz + height), colour)
    if top_radius > 0:
        for k in range(sides):
            (x0, y0), (x1, y1) = ring[k], ring[(k + 1) % sides]
            triangle(out, (cx, cy, cz + height), (cx + x0 * top_radius, cy + y0 * top_radius, cz + height),
                     (cx + x1 * top_radius, cy + y1 * top_radius, cz + height), top_colour)


def cone(out, centre, radius, height, sides, colour, bottom=0.0, turn=0.0):
    prism(out, centre, radius, height, sides, colour, top_radius=0.0, turn=turn, bottom=bottom)


def box(out, centre, size, colour, roof=None):
    """A box standing on its base; with roof (colour, height) a gable along x on top."""
    cx, cy, cz = centre
    sx, sy, sz = (s / 2 for s in size)
    corners = [(cx + dx * sx, cy + dy * sy) for dx, dy in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
    for k in range(4):
        (x0, y0), (x1, y1) = corners[k], corners[(k + 1) % 4]
        quad(out, (x0, y0, cz), (x1, y1, cz), (x1, y1, cz + size[2]), (x0, y0, cz + size[2]), colour)
    top = cz + size[2]
    if roof is None:
        quad(out, *((x, y, top) for x, y in corners), colour)
        return
    roof_colour, height = roof
    ridge0, ridge1 = (cx - sx, cy, top + height), (cx + sx, cy, top + height)
    a, b, c, d = ((x, y, top) for x, y in corners)
    quad(out, a, b, ridge1, ridge0, roof_colour)
    quad(out, c, d, ridge0, ridge1, roof_colour)
    triangle(out, b, c, ridge1, colour)
    triangle(out, d, a, ridge0, colour)


def lump(out, centre, size, colour, seed, sides=5):
    """An irregular rock: a frustum whose ring points are pushed in and out."""
    generator = random.Random(seed)
    cx, cy, cz = centre
    rx, ry, height = size
    bottom = [(rx * (0.8 + 0.35 * generator.random()) * math.cos(math.radians(360.0 * k / sides)),
               ry * (0.8 + 0.35 * generator.random()) * math.sin(math.radians(360.0 * k / sides))) for k in range(sides)]
    top = [(x * (0.35 + 0.3 * generator.random()), y * (0.35 + 0.3 * generator.random())) for x, y in bottom]
    peak = (cx + rx * 0.1 * (generator.random() - 0.5), cy + ry * 0.1 * (generator.random() - 0.5), cz + height)
    shoulder = cz + height * (0.55 + 0.2 * generator.random())
    for k in range(sides):
        n = (k + 1) % sides
        quad(out, (cx + bottom[k][0], cy + bottom[k][1], cz - 4), (cx + bottom[n][0], cy + bottom[n][1], cz - 4),
             (cx + top[n][0], cy + top[n][1], shoulder), (cx + top[k][0], cy + top[k][1], shoulder), colour)
        triangle(out, (cx + top[k][0], cy + top[k][1], shoulder), (cx + top[n][0], cy + top[n][1], shoulder), peak,
                 colour)


def ground_mesh(vertices):
    flat = [value for vertex in vertices for value in vertex]
    return scene.msh([("vertexPosition", 3), ("vertexTextureCoordinate", 2), ("vertexNormal", 3), ("vertexTangent", 4)],
                     flat, [])


def footprint(points):
    """A flat fan over the outline (counter-clockwise), texture coordinates linear in x and y."""
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    low_x, high_x, low_y, high_y = min(xs), max(xs), min(ys), max(ys)
    uv = lambda x, y: ((x - low_x) / (high_x - low_x), (y - low_y) / (high_y - low_y))
    centre = (sum(xs) / len(xs), sum(ys) / len(ys))
    vertices = []
    for k in range(len(points)):
        for x, y in (centre, points[k], points[(k + 1) % len(points)]):
            u, v = uv(x, y)
            vertices.append((x, y, 0.0, u, v, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0))
    return ground_mesh(vertices)


def polygon(radius, sides, turn=0.0):
    return [(radius * math.cos(math.radians(turn + 360.0 * k / sides)), radius * math.sin(math.radians(turn + 360.0 * k / sides)))
            for k in range(sides)]


# -- River pieces ---------------------------------------------------------------------------------

RIVER_HALF_WIDTH = 26.0


def river_piece(points):
    """A strip along the centre line, counter-clockwise triangles; texture coordinates over the tile."""
    vertices = []
    sides = []
    for index, (x, y) in enumerate(points):
        ax, ay = points[max(index - 1, 0)]
        bx, by = points[min(index + 1, len(points) - 1)]
        dx, dy = bx - ax, by - ay
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length, dx / length
        sides.append(((x + nx * RIVER_HALF_WIDTH, y + ny * RIVER_HALF_WIDTH), (x - nx * RIVER_HALF_WIDTH, y - ny * RIVER_HALF_WIDTH)))

    def corner(x, y):
        return (x, y, 0.0, (x + 128.0) / 256.0, (y + 128.0) / 256.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0)

    for (l0, r0), (l1, r1) in zip(sides, sides[1:]):
        for a, b, c in ((r0, r1, l1), (r0, l1, l0)):
            area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
            if area < 0:
                b, c = c, b
            vertices += [corner(*a), corner(*b), corner(*c)]
    return ground_mesh(vertices)


def river_curve(exit_angle, steps=12):
    """From the -x edge through the centre to the edge at the angle, a quadratic curve."""
    ex, ey = -128.0, 0.0
    xx, xy = 128.0 * math.cos(math.radians(exit_angle)), 128.0 * math.sin(math.radians(exit_angle))
    return [((1 - t) ** 2 * ex + t * t * xx, (1 - t) ** 2 * ey + t * t * xy) for t in (k / steps for k in range(steps + 1))]


def river_meshes():
    pieces = {
        "RiverStraight": river_curve(0),
        "RiverFarCurveUp": river_curve(60),
        "RiverNearCurveUp": river_curve(120),
        "RiverNearCurveDown": river_curve(240),
        "RiverFarCurveDown": river_curve(300),
        # The source springs at the centre, the mouth ends there.
        "RiverStart": [(-24.0 + 152.0 * k / 8, 0.0) for k in range(9)],
        "RiverEnd": [(-128.0 + 152.0 * k / 8, 0.0) for k in range(9)],
    }
    for name, points in pieces.items():
        write("Video/Meshes/Terrain/Rivers/%s0.msh" % name, river_piece(points))


# -- Textures and materials -----------------------------------------------------------------------

def hex_colour(text, own=255):
    return (int(text[1:3], 16), int(text[3:5], 16), int(text[5:7], 16), own)


def palette(colours):
    pixels = [(255, 255, 255, 255)] * PALETTE
    for index, value in colours.items():
        pixels[index] = value
    return png(PALETTE, 1, lambda x, y: pixels[x])


def soft_disc(colour, size=32, noise=0.0, seed=1):
    generator = random.Random(seed)
    grain = [[generator.random() for _ in range(size)] for _ in range(size)]

    def pixel(x, y):
        r = math.hypot((x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5) * 2
        alpha = max(0.0, min(1.0, (1.0 - r) * 2.5))
        shade = 1.0 - noise * grain[y][x]
        return (round(colour[0] * shade), round(colour[1] * shade), round(colour[2] * shade), round(255 * alpha))

    return png(size, size, pixel)


def material(name, texture, comment):
    xml("Video/Materials/%s.xml" % name,
        "<!-- %s -->\n<material>\n    <textures>\n        <texture name=\"%s\"/>\n    </textures>\n</material>"
        % (comment, texture))


def palette_material(name, colours, comment):
    write("Video/Textures/%s.png" % name, palette(colours))
    material(name, name, comment)


# The parts of a palette, shared by the building meshes and the skinned outposts, whose first bone
# picks the same texel.
WALL, ROOF, TRIM, GLASS = units.BONE["Base"], units.BONE["Chest"], units.BONE["Body"], units.BONE["Heart"]

FACTIONS = {
    # wall, roof (mostly the player's colour), trim, windows
    "Alpha": ("#8a8f96", "#5b6b7d", "#4a4f57", "#f2d27a"),
    "Beta": ("#6a3a52", "#9b3a6a", "#3a1f2e", "#e0b0ff"),
    "Brannockhelder": ("#8c7a5a", "#b08d3c", "#5a4e3c", "#ffe082"),
    "Morvrins": ("#6d4c41", "#795548", "#3e2723", "#ffcc80"),
    "Neutral": ("#7a7a70", "#5d5d52", "#44443c", "#d8d8a0"),
    "Oravi": ("#e8e0c8", "#d4af37", "#b0a68a", "#fff3c4"),
    "Ossurns": ("#5e5a50", "#8a8070", "#3a3630", "#c0ffc0"),
    "Zubs": ("#5a7a3a", "#8aa040", "#34481f", "#f0f080"),
}
# The factions whose city tiles carry buildings (a feature type "<faction>City").
CITY_FACTIONS = ["Alpha", "Beta", "Brannockhelder", "Neutral", "Oravi", "Zubs"]


def variations(faction):
    """The building variations the faction's definition names (4 unless it says otherwise)."""
    path = os.path.join(scene.ROOT, "World", "Factions", faction + ".xml")
    with open(path, encoding="utf-8") as stream:
        found = re.search(r'buildingVariations="(\d+)"', stream.read())
    return int(found.group(1)) if found else 4


def building_meshes(faction):
    """A house, a hall, a tower and a spire of the faction, each a few boxes."""
    style = sorted(FACTIONS).index(faction)
    meshes = {}
    house = []
    box(house, (0, 0, 0), (22, 16, 12), WALL, roof=(ROOF, 8 + style % 3))
    box(house, (6, -8.5, 3), (4, 1, 4), GLASS)
    meshes["House"] = house
    hall = []
    box(hall, (0, 0, 0), (34, 22, 16), WALL, roof=(ROOF, 10))
    box(hall, (-10, -11.5, 4), (5, 1, 6), GLASS)
    box(hall, (10, -11.5, 4), (5, 1, 6), GLASS)
    box(hall, (0, 0, 16), (36, 24, 2), TRIM)
    meshes["Hall"] = hall
    tower = []
    prism(tower, (0, 0, 0), 10, 34, 6 + 2 * (style % 2), WALL, top_radius=8)
    cone(tower, (0, 0, 34), 11, 14, 6 + 2 * (style % 2), ROOF)
    box(tower, (0, -9, 20), (4, 2, 5), GLASS)
    meshes["Tower"] = tower
    spire = []
    prism(spire, (0, 0, 0), 14, 8, 8, TRIM, top_radius=12)
    prism(spire, (0, 0, 8), 8, 46, 8, WALL, top_radius=5)
    cone(spire, (0, 0, 54), 6, 16, 8, ROOF)
    meshes["Spire"] = spire
    for name, vertices in meshes.items():
        write("Video/Meshes/Buildings/%s/%s.msh" % (faction, name), ground_mesh(vertices))


def building_blueprints(faction):
    """Per variant and tier the pieces standing on one block: more and taller with the tier."""
    for variant in range(variations(faction)):
        generator = random.Random(hash_name(faction) * 31 + variant)
        for tier in range(3):
            models = []
            layouts = [
                [("House", (-14, -10)), ("House", (14, 10))],
                [("Hall", (0, -10)), ("House", (-12, 14)), ("House", (16, 12))],
                [("Hall", (-6, -12)), ("Tower", (16, 12)), ("House", (-18, 14))],
            ][tier]
            if tier == 2 and variant % 2 == 1:
                layouts = [("Spire", (0, 0)), ("House", (-22, -16)), ("House", (22, 16))]
            for mesh, (x, y) in layouts:
                yaw = generator.choice((0, 90, 180, 270)) + generator.uniform(-8, 8)
                half = math.radians(yaw) / 2
                models.append('    <model mesh="%s" position="%s %s 0" rotation="0 0 %s %s" scale="1 1 1"/>'
                              % (mesh, number(x), number(y), number(math.sin(half)), number(math.cos(half))))
            xml("Scene/Blueprints/Buildings/%s/Buildings%dTier%d.xml" % (faction, variant, tier),
                "<!-- A block of the faction's city at tier %d. -->\n<block>\n%s\n</block>" % (tier, "\n".join(models)))


def hash_name(text):
    value = 0
    for character in text:
        value = (value * 131 + ord(character)) % 1000003
    return value


def number(value):
    text = "%.5f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


# -- Plants, rocks, ruins, mines -------------------------------------------------------------------

TRUNK, PINE, OAK, DEAD, FERN, THORN, GRASS, WIRE, COPPER = range(9)
PLANT_COLOURS = {TRUNK: hex_colour("#5d4030"), PINE: hex_colour("#1f4d2b"), OAK: hex_colour("#3f6b2a"),
                 DEAD: hex_colour("#6b5a48"), FERN: hex_colour("#4f7d32"), THORN: hex_colour("#6b6a2e"),
                 GRASS: hex_colour("#8a9a3e"), WIRE: hex_colour("#7d848c"), COPPER: hex_colour("#b06a3a")}


def plant_meshes():
    """Few sides and no hidden caps: a forest tile holds a hundred plants."""
    plants = {}
    pine = []
    prism(pine, (0, 0, 0), 2.4, 9, 3, TRUNK, top_radius=0)
    cone(pine, (0, 0, 6), 12, 18, 6, PINE)
    cone(pine, (0, 0, 18), 8, 18, 5, PINE, turn=30)
    plants["Pine"] = pine
    oak = []
    prism(oak, (0, 0, 0), 2.8, 15, 3, TRUNK, top_radius=0)
    cone(oak, (0, 0, 10), 13, 10, 5, OAK, bottom=2)
    cone(oak, (0, 0, 16), 10, 14, 5, OAK, turn=36)
    plants["Oak"] = oak
    dead = []
    prism(dead, (0, 0, 0), 2.2, 24, 3, DEAD, top_radius=0)
    prism(dead, (3, 0, 12), 1.1, 9, 3, DEAD, top_radius=0)
    plants["DeadTree"] = dead
    fern = []
    for k in range(5):
        angle = math.radians(72 * k)
        tip = (9 * math.cos(angle), 9 * math.sin(angle), 5)
        left = (2.5 * math.cos(angle + 1.2), 2.5 * math.sin(angle + 1.2), 0)
        right = (2.5 * math.cos(angle - 1.2), 2.5 * math.sin(angle - 1.2), 0)
        triangle(fern, right, tip, left, FERN)
    plants["Fern"] = fern
    thorn = []
    cone(thorn, (0, 0, -1), 7, 8, 5, THORN)
    plants["Thornbush"] = thorn
    grass = []
    for k in range(6):
        angle = math.radians(60 * k + 15)
        base = (3 * math.cos(angle), 3 * math.sin(angle), 0)
        side = (3 * math.cos(angle + 0.6), 3 * math.sin(angle + 0.6), 0)
        tip = (5 * math.cos(angle + 0.3), 5 * math.sin(angle + 0.3), 7)
        triangle(grass, base, side, tip, GRASS)
    plants["Grass"] = grass
    coil = []
    prism(coil, (0, 0, 0), 5, 3, 8, WIRE, top_radius=5)
    prism(coil, (0, 0, 3), 4, 3, 8, COPPER, top_radius=4, turn=22)
    plants["WireCoil"] = coil
    tangle = []
    for k in range(4):
        prism(tangle, (3 * math.cos(k * 1.6), 3 * math.sin(k * 1.6), 0), 1.2, 6 + k, 4, WIRE if k % 2 else COPPER)
    plants["WireTangle"] = tangle
    for name, vertices in plants.items():
        write("Video/Meshes/Vegetation/%s.msh" % name, ground_mesh(vertices))


STONE, DARK, ORE, PALE, RUST = range(5)
# The rock meshes under Terrain/Rocks/ and the blueprints of the rock descriptions that place them.
ROCK_MESHES = {
    "Boulder": lambda out: lump(out, (0, 0, 0), (12, 10, 12), STONE, 1),
    "Pebbles": lambda out: [lump(out, (x, y, 0), (4, 3.5, 3.5), STONE, 10 + k, sides=4) for k, (x, y) in
                            enumerate(((0, 0), (7, 3), (-5, 6)))],
    "Slab": lambda out: lump(out, (0, 0, 0), (16, 11, 6), DARK, 2, sides=5),
    "Spire": lambda out: lump(out, (0, 0, 0), (7, 7, 28), DARK, 3, sides=6),
    "Rubble": lambda out: [lump(out, (x, y, 0), (5, 4, 4), PALE, 20 + k, sides=5) for k, (x, y) in
                           enumerate(((0, 0), (8, -2), (-6, 5)))],
    "OreVein": lambda out: (lump(out, (0, 0, 0), (11, 8, 9), STONE, 4), box(out, (2, 0, 6), (6, 3, 5), ORE)),
    "OreChunk": lambda out: lump(out, (0, 0, 0), (6, 6, 7), ORE, 5, sides=6),
    "Pillar": lambda out: (prism(out, (0, 0, 0), 5, 20, 8, PALE, top_radius=4.5),
                           lump(out, (9, 2, 0), (4, 4, 4), PALE, 6)),
}
ROCK_BLUEPRINTS = {
    "Rocks/Boulder": [("Boulder", (0, 0), 0, 1.2), ("Pebbles", (18, 8), 40, 1)],
    "Rocks/Outcrop": [("Boulder", (-8, -6), 10, 1.4), ("Boulder", (12, 6), 120, 0.9), ("Pebbles", (2, 18), 0, 1)],
    "Rocks/Slab": [("Slab", (0, 0), 15, 1.2), ("Pebbles", (-16, 10), 80, 1)],
    "Rocks/Spire": [("Spire", (0, 0), 0, 1), ("Boulder", (14, -8), 60, 0.7)],
    "Rocks/Rubble1": [("Rubble", (0, 0), 0, 1), ("Pebbles", (14, 10), 30, 1)],
    "Rocks/Rubble2": [("Rubble", (-6, 4), 70, 1.2)],
    "Rocks/OreVein": [("OreVein", (0, 0), 0, 1.2), ("OreChunk", (16, -6), 20, 1)],
    "Rocks/OreChunk": [("OreChunk", (-6, 0), 0, 1), ("OreChunk", (8, 8), 45, 0.8)],
    "Rocks/BrokenPillar": [("Pillar", (0, 0), 0, 1), ("Rubble", (14, -10), 0, 0.8)],
}
ROCK_MATERIALS = {
    "Rocks/Stone": {STONE: hex_colour("#8a8478"), DARK: hex_colour("#5e5a55"), ORE: hex_colour("#a07a48"),
                    PALE: hex_colour("#a8a294")},
    "Rocks/Rubble": {STONE: hex_colour("#7a746a"), DARK: hex_colour("#55514c"), PALE: hex_colour("#9c968a")},
    "Rocks/Ruin": {STONE: hex_colour("#8f8a7c"), PALE: hex_colour("#b5ae98"), DARK: hex_colour("#615c52")},
    "Rocks/Ore": {STONE: hex_colour("#6f6a62"), ORE: hex_colour("#c98b3a"), DARK: hex_colour("#4e4a45")},
    "Rocks/Bedrock": {STONE: hex_colour("#5a5650"), DARK: hex_colour("#3e3b37"), PALE: hex_colour("#76716a")},
}


def quaternion_z(angle):
    half = math.radians(angle) / 2
    return "0 0 %s %s" % (number(math.sin(half)), number(math.cos(half)))


def rock_data():
    for name, build in ROCK_MESHES.items():
        vertices = []
        build(vertices)
        write("Video/Meshes/Terrain/Rocks/%s.msh" % name, ground_mesh(vertices))
    for name, models in ROCK_BLUEPRINTS.items():
        lines = ['    <model mesh="%s" position="%s %s 0" rotation="%s" scale="%s %s %s"/>'
                 % (mesh, number(x), number(y), quaternion_z(yaw), number(s), number(s), number(s))
                 for mesh, (x, y), yaw, s in models]
        xml("Scene/Blueprints/%s.xml" % name, "<!-- Rocks on one block. -->\n<rocks>\n%s\n</rocks>" % "\n".join(lines))
    for name, colours in ROCK_MATERIALS.items():
        palette_material(name, colours, "The palette of the tile's rocks.")


def ruin_data():
    pieces = {}
    wall = []
    box(wall, (0, 0, 0), (30, 5, 14), STONE)
    box(wall, (-9, 0, 14), (12, 5, 6), STONE)
    pieces["Wall"] = wall
    column = []
    prism(column, (0, 0, 0), 4, 22, 8, PALE, top_radius=3.6)
    box(column, (0, 0, 22), (10, 10, 3), PALE)
    pieces["Column"] = column
    stump = []
    prism(stump, (0, 0, 0), 4, 8, 8, PALE, top_radius=3.8)
    lump(stump, (8, 3, 0), (4, 3, 3), PALE, 30)
    pieces["Stump"] = stump
    arch = []
    box(arch, (-10, 0, 0), (5, 6, 20), DARK)
    box(arch, (10, 0, 0), (5, 6, 20), DARK)
    box(arch, (0, 0, 20), (25, 6, 4), DARK)
    pieces["Arch"] = arch
    for name, vertices in pieces.items():
        write("Video/Meshes/Terrain/HegemonRuins/%s.msh" % name, ground_mesh(vertices))
    layouts = [
        [("Wall", (0, 0), 0), ("Column", (16, 14), 0)],
        [("Arch", (0, 0), 30), ("Stump", (-16, -12), 0)],
        [("Column", (-10, 0), 0), ("Column", (10, 0), 0), ("Stump", (0, 16), 40)],
        [("Wall", (0, -8), 80), ("Stump", (12, 12), 0)],
        [("Stump", (-8, 6), 0), ("Stump", (10, -6), 120)],
        [("Arch", (4, 2), 100)],
    ]
    for index, models in enumerate(layouts):
        lines = ['    <model mesh="%s" position="%s %s 0" rotation="%s" scale="1 1 1"/>'
                 % (mesh, number(x), number(y), quaternion_z(yaw)) for mesh, (x, y), yaw in models]
        xml("Scene/Blueprints/Features/HegemonRuin/RuinTile%d.xml" % index,
            "<!-- Ruin pieces on one block. -->\n<ruin>\n%s\n</ruin>" % "\n".join(lines))
    palette_material("Features/Ruin", {STONE: hex_colour("#9a9482"), PALE: hex_colour("#c2bba2"),
                                      DARK: hex_colour("#6e685a")}, "The palette of the ruin pieces.")
    write("Video/Textures/Features/HegemonRuinGround.png", soft_disc((150, 140, 118), noise=0.25, seed=7))
    material("Features/HegemonRuinGround", "Features/HegemonRuinGround", "The paving under the ruins.")


def mine_data():
    mine = []
    prism(mine, (0, 0, 0), 6, 2.5, 8, DARK, top_radius=5)
    prism(mine, (0, 0, 2.5), 1.5, 1.5, 6, RUST)
    write("Video/Meshes/Weapons/ClusterMine.msh", ground_mesh(mine))
    palette_material("Weapons/ClusterMine", {DARK: hex_colour("#3b3f36"), RUST: hex_colour("#c23b22")},
                     "The palette of the mines.")


def simple_model_data():
    ore = []
    for k, (x, y) in enumerate(((0, 0), (18, 10), (-16, 12), (6, -18), (-12, -14))):
        lump(ore, (x, y, 0), (7, 6, 9 - k), ORE if k % 2 == 0 else STONE, 40 + k, sides=6)
    write("Video/Meshes/Features/OreField.msh", ground_mesh(ore))
    palette_material("Features/OreField", {STONE: hex_colour("#6f6a62"), ORE: hex_colour("#d89a40")},
                     "The palette of the ore field.")
    # A wreck half sunk into the ground: a tilted hull, a broken fin and scattered plates; it
    # smokes until it is explored.
    wreck = []
    box(wreck, (0, 0, -6), (70, 26, 22), DARK, roof=(RUST, 8))
    box(wreck, (-42, 4, -4), (18, 20, 14), DARK)
    prism(wreck, (28, -6, 10), 5, 26, 4, RUST, top_radius=2, turn=45)
    for k, (x, y) in enumerate(((-20, 30), (30, 26), (-36, -24), (12, -32))):
        lump(wreck, (x, y, 0), (6, 5, 3), STONE if k % 2 else DARK, 60 + k, sides=4)
    write("Video/Meshes/Features/Wreck.msh", ground_mesh(wreck))
    palette_material("Features/Wreck", {STONE: hex_colour("#6f6a62"), DARK: hex_colour("#3e4248"),
                                        RUST: hex_colour("#9a4a2a")}, "The palette of the wreck.")


def dome_data():
    """The stasimor dome: a half sphere over the tile, turned by the scene, seen through."""
    dome = []
    radius, height, sides, rings = 118.0, 96.0, 16, 6
    for ring in range(rings):
        low, high = (math.radians(90.0 * r / rings) for r in (ring, ring + 1))
        for k in range(sides):
            turns = [math.radians(360.0 * (k + j) / sides) for j in (0, 1)]
            a, b = ((radius * math.cos(low) * math.cos(t), radius * math.cos(low) * math.sin(t), height * math.sin(low))
                    for t in turns)
            c, d = ((radius * math.cos(high) * math.cos(t), radius * math.cos(high) * math.sin(t),
                     height * math.sin(high)) for t in reversed(turns))
            # A band of brighter cells every other ring shows the turn.
            colour = PALE if (ring + k) % 4 else ORE
            if ring + 1 < rings:
                quad(dome, a, b, c, d, colour)
            else:
                triangle(dome, a, b, c, colour)
    write("Video/Meshes/Features/StasimorDome.msh", ground_mesh(dome))
    palette_material("Features/StasimorDome", {PALE: hex_colour("#8fd8ff"), ORE: hex_colour("#e0f4ff")},
                     "The palette of the stasimor dome.")
    xml("Scene/Blueprints/Effects/StasimorDome.xml",
        "<!-- A dome of held time over a tile, turning slowly; drawn by its own pipeline. -->\n"
        '<simpleModel mesh="Features/StasimorDome" material="Features/StasimorDome">\n'
        "    <renderQueues>\n        <renderQueue>IndividualFeatures</renderQueue>\n    </renderQueues>\n"
        "    <updateQueues>\n        <updateQueue>Parallel0</updateQueue>\n    </updateQueues>\n"
        "</simpleModel>")


# -- Outposts and herds: skinned over the units' skeleton ---------------------------------------

def animated_data():
    write("Video/Meshes/Features/Outpost.msh", units.game_mesh(units.structure(0.6, 0.7, tower=True)))
    write("Video/Meshes/Features/Drol.msh", units.game_mesh(units.beast(1.1, 0.9, horns=True)))
    write("Video/Textures/Features/Drol.png", units.palette({
        "Body": units.colour("#8a6a4a"), "Neck": units.colour("#a5825c"), "Root": units.colour("#5a4530"),
        "Dust": units.colour("#5a4530"), "Thruster": units.colour("#a5825c"), "Muzzle0": units.colour("#e8dcc0"),
        "Muzzle1": units.colour("#e8dcc0")}))
    material("Features/Drol", "Features/Drol", "The palette of the drol herd.")
    for name, frames, pose in (("Features/OutpostIdle0", 46, units.game_breathe),
                               ("Features/OutpostIdle1", 31, units.still),
                               ("Features/DrolIdle0", 46, units.game_breathe),
                               ("Features/DrolIdle1", 31, units.game_walk),
                               ("Features/DrolIdle2", 31, units.game_aim)):
        write("Video/Animations/%s.anm" % name, units.game_clip(frames, pose))
    for faction in FACTIONS:
        xml("Scene/Blueprints/Features/%sOutpost.xml" % faction,
            "<!-- The faction's outpost: a watchtower with a shed. -->\n<outpost>\n"
            '    <model mesh="Outpost" position="0 0 0" rotation="0 0 0 1" scale="1 1 1"/>\n'
            '    <model mesh="Outpost" position="34 -20 0" rotation="%s" scale="0.6 0.6 0.5"/>\n</outpost>'
            % quaternion_z(35))
    xml("Scene/Blueprints/Features/DrolPasture.xml",
        "<!-- A herd of three drols grazing. -->\n<herd>\n"
        '    <model position="-30 10 0" rotation="%s" scale="1 1 1"/>\n'
        '    <model position="24 28 0" rotation="%s" scale="0.9 0.9 0.9"/>\n'
        '    <model position="10 -34 0" rotation="%s" scale="1.1 1.1 1.1"/>\n</herd>'
        % (quaternion_z(20), quaternion_z(200), quaternion_z(110)))


# -- Effects --------------------------------------------------------------------------------------

def effects():
    write("Video/Textures/Particles/Dust.png", soft_disc((196, 180, 150), noise=0.3, seed=3))
    material("Particles/Dust", "Particles/Dust", "A puff of dust.")
    write("Video/Textures/Particles/Leaf.png", soft_disc((90, 130, 50), size=16, seed=4))
    material("Particles/Leaf", "Particles/Leaf", "A drifting leaf.")
    write("Video/Textures/Particles/Spark.png", soft_disc((255, 220, 140), size=16, seed=5))
    material("Particles/Spark", "Particles/Spark", "A spark.")
    queues = ("    <renderQueues>\n        <renderQueue>SimpleParticleSystems</renderQueue>\n    </renderQueues>\n"
              "    <updateQueues>\n        <updateQueue>Parallel0</updateQueue>\n    </updateQueues>\n")
    dust_affectors = ("    <affectors>\n        <colorAffector>\n            <colors>\n"
                      '                <color progress="0" value="1 1 1 0.8"/>\n'
                      '                <color progress="1" value="1 1 1 0"/>\n'
                      "            </colors>\n        </colorAffector>\n        <scaleAffector>\n            <scales>\n"
                      '                <scale progress="0" value="1 1"/>\n                <scale progress="1" value="2.5 2.5"/>\n'
                      "            </scales>\n        </scaleAffector>\n    </affectors>\n")
    xml("Scene/Blueprints/Effects/CircularDust.xml",
        "<!-- A ring of dust rising once from the ground. -->\n"
        '<simpleParticleSystem material="Particles/Dust" particleAlignment="MiddleCenter" particleOrientation="Billboarded">\n'
        + queues + "    <emitters>\n"
        '        <sphereEmitter emissionVolumeMin="-180 0 40" emissionVolumeMax="180 10 80" flow="Outward" interval="1" '
        'spawn="16" shots="1" particleLifeTimeMin="1.5" particleLifeTimeMax="2.5" particleSizeMin="24 24" '
        'particleSizeMax="40 40" particleVelocityMin="10" particleVelocityMax="24"/>\n'
        "    </emitters>\n" + dust_affectors + "</simpleParticleSystem>")
    xml("Scene/Blueprints/Effects/BuildingDust.xml",
        "<!-- Dust over a block going up or coming down; its emitters come one a block. -->\n"
        '<simpleParticleSystem material="Particles/Dust" particleAlignment="MiddleCenter" particleOrientation="Billboarded">\n'
        + queues + dust_affectors + "</simpleParticleSystem>")
    xml("Scene/Blueprints/Effects/BuildingDustEmitter.xml",
        "<!-- One block's dust, once. -->\n"
        '<sphereEmitter emissionVolumeMin="-180 0 10" emissionVolumeMax="180 30 40" flow="Outward" interval="1" '
        'spawn="10" shots="1" particleLifeTimeMin="1.5" particleLifeTimeMax="3" particleSizeMin="20 20" '
        'particleSizeMax="36 36" particleVelocityMin="6" particleVelocityMax="16"/>')
    xml("Scene/Blueprints/Effects/BuildingExplosions.xml",
        "<!-- Flashes over the blocks of a falling city; its emitters come one a block. -->\n"
        '<animatedParticleSystem material="Particles/Ember" frameCount="2 2" loops="1" variationCount="1 1" '
        'particleAlignment="MiddleCenter" particleOrientation="Billboarded">\n'
        "    <renderQueues>\n        <renderQueue>GlowingAnimatedParticleSystems</renderQueue>\n    </renderQueues>\n"
        "    <updateQueues>\n        <updateQueue>Parallel0</updateQueue>\n    </updateQueues>\n"
        "</animatedParticleSystem>")
    xml("Scene/Blueprints/Effects/BuildingExplosionsEmitter.xml",
        "<!-- One block's explosions, a few bursts. -->\n"
        '<sphereEmitter emissionVolumeMin="-180 0 0" emissionVolumeMax="180 60 30" flow="Outward" interval="0.8" '
        'spawn="3" shots="4" particleLifeTimeMin="0.6" particleLifeTimeMax="1" particleSizeMin="16 16" '
        'particleSizeMax="30 30" particleVelocityMin="4" particleVelocityMax="10"/>')
    xml("Scene/Blueprints/Effects/TombMist.xml",
        "<!-- A pale mist seeping from a tomb; its emitters lie along the tomb's walls. -->\n"
        '<simpleParticleSystem material="Particles/Dust" particleAlignment="MiddleCenter" particleOrientation="Billboarded">\n'
        + queues +
        "    <affectors>\n        <colorAffector>\n            <colors>\n"
        '                <color progress="0" value="0.7 1 0.8 0"/>\n                <color progress="0.3" value="0.7 1 0.8 0.5"/>\n'
        '                <color progress="1" value="0.7 1 0.8 0"/>\n'
        "            </colors>\n        </colorAffector>\n    </affectors>\n</simpleParticleSystem>")
    xml("Scene/Blueprints/Effects/TombMistEmitter.xml",
        "<!-- Mist from one strip of a tomb; the strip's length comes from the tomb. -->\n"
        '<boxEmitter emissionVolumeMin="-2 0 -2" emissionVolumeMax="2 0 2" flowDirection="0 0 1" interval="2" spawn="2" '
        'randomSpawnTimes="true" particleLifeTimeMin="3" particleLifeTimeMax="4" particleSizeMin="18 18" '
        'particleSizeMax="28 28" particleVelocityMin="2" particleVelocityMax="5"/>')
    xml("Scene/Blueprints/Features/OssurnTomb.xml",
        "<!-- The mist strips along a tomb's sunken walls. -->\n<tomb>\n"
        '    <model position="-30 0 0" rotation="0 0 0 1" scale="50 1 1"/>\n'
        '    <model position="30 0 0" rotation="0 0 0 1" scale="50 1 1"/>\n'
        '    <model position="0 28 0" rotation="%s" scale="40 1 1"/>\n</tomb>' % quaternion_z(90))
    # Standing effects of features: the blueprint holds the emitters, the feature only places it.
    standing = [
        ("SmokeScreen", "A bank of smoke hiding the tile.", "Particles/Dust", "SimpleParticleSystems",
         '        <boxEmitter emissionVolumeMin="-96 -96 0" emissionVolumeMax="96 96 24" flowDirection="0 0 1" '
         'interval="0.25" spawn="3" particleLifeTimeMin="3" particleLifeTimeMax="4.5" particleSizeMin="48 48" '
         'particleSizeMax="72 72" particleVelocityMin="2" particleVelocityMax="6"/>\n', "0.7 0.7 0.68", 0.25),
        ("GravityWaves", "Rings of bent light spreading over the tile, one ring a second.", "Particles/Spark",
         "GlowingSimpleParticleSystems",
         '        <sphereEmitter emissionVolumeMin="-180 4 2" emissionVolumeMax="180 8 4" flow="Outward" interval="1" '
         'spawn="24" randomSpawnTimes="false" particleLifeTimeMin="1.6" particleLifeTimeMax="1.6" '
         'particleSizeMin="6 6" particleSizeMax="6 6" particleVelocityMin="60" particleVelocityMax="60"/>\n'
         '        <sphereEmitter emissionVolumeMin="-180 0 30" emissionVolumeMax="180 20 60" flow="Outward" interval="0.5" '
         'spawn="2" particleLifeTimeMin="1" particleLifeTimeMax="2" particleSizeMin="3 3" particleSizeMax="5 5" '
         'particleVelocityMin="2" particleVelocityMax="6"/>\n', "0.7 0.6 1", 0.1),
        ("WreckSmoke", "A thin column of smoke over a wreck nobody has searched yet.", "Particles/Dust",
         "SimpleParticleSystems",
         '        <sphereEmitter emissionVolumeMin="-180 0 20" emissionVolumeMax="180 8 30" flow="Outward" '
         'interval="0.4" spawn="1" particleLifeTimeMin="3" particleLifeTimeMax="4" particleSizeMin="14 14" '
         'particleSizeMax="22 22" particleVelocityMin="8" particleVelocityMax="14"/>\n', "0.35 0.34 0.33", 0.15),
    ]
    for name, comment, texture, render, emitters, colour, rise in standing:
        xml("Scene/Blueprints/Effects/%s.xml" % name,
            "<!-- %s -->\n"
            '<simpleParticleSystem material="%s" particleAlignment="MiddleCenter" particleOrientation="Billboarded">\n'
            % (comment, texture) +
            queues.replace("SimpleParticleSystems", render) + "    <emitters>\n" + emitters + "    </emitters>\n"
            "    <affectors>\n        <colorAffector>\n            <colors>\n"
            '                <color progress="0" value="%s 0"/>\n                <color progress="%s" value="%s 0.8"/>\n'
            '                <color progress="1" value="%s 0"/>\n'
            "            </colors>\n        </colorAffector>\n    </affectors>\n</simpleParticleSystem>"
            % (colour, rise, colour, colour))
    for name, texture, colour, size, speed in (("Leaves", "Particles/Leaf", "0.8 1 0.6", "3 3", "3"),
                                               ("Sparks", "Particles/Spark", "1 0.9 0.6", "2 2", "6")):
        xml("Scene/Blueprints/Effects/%s.xml" % name,
            "<!-- Drifting over the plants; its emitters stand on the ground at the clusters. -->\n"
            '<simpleParticleSystem material="%s" particleAlignment="MiddleCenter" particleOrientation="Billboarded">\n'
            % texture + queues +
            "    <affectors>\n        <colorAffector>\n            <colors>\n"
            '                <color progress="0" value="%s 0"/>\n                <color progress="0.2" value="%s 1"/>\n'
            '                <color progress="1" value="%s 0"/>\n'
            "            </colors>\n        </colorAffector>\n    </affectors>\n</simpleParticleSystem>"
            % (colour, colour, colour))
        xml("Scene/Blueprints/Effects/%sEmitter.xml" % name,
            "<!-- A slow trickle from one cluster. -->\n"
            '<sphereEmitter emissionVolumeMin="-180 20 2" emissionVolumeMax="180 80 30" flow="Outward" interval="4" '
            'spawn="1" randomSpawnTimes="true" particleLifeTimeMin="3" particleLifeTimeMax="5" particleSizeMin="%s" '
            'particleSizeMax="%s" particleVelocityMin="1" particleVelocityMax="%s"/>' % (size, size, speed))


# -- Pipelines and shaders -----------------------------------------------------------------------

LIT_VERTEX_BLOCK = """layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 inverseModelView;
    vec4 lightPosition;
    mat4 modelView;
    mat4 modelViewProjection;
    mat4 shadowMatrix;
} vertexUniforms;"""

FEATURE_VERTEX = """
// A feature model: lit in the camera's view space; its palette cell travels with the vertex.
%s

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in vec3 vertexNormal;

layout(location = 0) out vec3 normal;
layout(location = 1) out vec3 toLight;
layout(location = 2) out vec2 textureCoordinate;

void main()
{
    vec4 viewPosition = vertexUniforms.modelView * vec4(vertexPosition, 1.0);
    normal = transpose(mat3(vertexUniforms.inverseModelView)) * vertexNormal;
    toLight = vertexUniforms.lightPosition.xyz - viewPosition.xyz;
    textureCoordinate = vertexTextureCoordinate;
    gl_Position = vertexUniforms.modelViewProjection * vec4(vertexPosition, 1.0);
}
""" % LIT_VERTEX_BLOCK

FEATURE_FRAGMENT = """
// The palette's colour over the model's (the player's for buildings) by the palette's alpha, lit
// by ambient and diffuse light from both faces, so thin leaves and walls show their colour.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;%s
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D palette;

layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 toLight;
layout(location = 2) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    vec4 own = texture(palette, textureCoordinate);
    vec3 base = mix(fragmentUniforms.color.rgb, own.rgb, own.a);
    float lambert = abs(dot(normalize(normal), normalize(toLight)));
    vec3 light = max(fragmentUniforms.ambient.rgb, vec3(0.35)) + lambert * fragmentUniforms.diffuse.rgb;
    color = vec4(base * light%s, fragmentUniforms.color.a);
}
"""

VEGETATION_VERTEX = """
// Plants in map positions, swaying with the wind about their own ground point: the higher a
// vertex stands above it, the further it leans, each plant at its own phase.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 inverseView;
    vec4 lightPosition;
    mat4 view;
    mat4 viewProjection;
    mat4 shadowMatrix;
    vec4 wind;
    float time;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in vec3 vertexNormal;
layout(location = 3) in vec4 vertexOrigin;

layout(location = 0) out vec3 normal;
layout(location = 1) out vec3 toLight;
layout(location = 2) out vec2 textureCoordinate;

void main()
{
    float height = max(vertexPosition.z - vertexOrigin.z, 0.0);
    float sway = sin(vertexUniforms.time * 1.7 + vertexOrigin.w * 3.14159) * 0.015 * height;
    vec3 position = vertexPosition + vec3(normalize(vertexUniforms.wind.xy) * sway, 0.0);
    vec4 viewPosition = vertexUniforms.view * vec4(position, 1.0);
    normal = transpose(mat3(vertexUniforms.inverseView)) * vertexNormal;
    toLight = vertexUniforms.lightPosition.xyz - viewPosition.xyz;
    textureCoordinate = vertexTextureCoordinate;
    gl_Position = vertexUniforms.viewProjection * vec4(position, 1.0);
}
"""

VEGETATION_FRAGMENT = FEATURE_FRAGMENT % ("", "")

GROUND_DECAL_FRAGMENT = """
// A patch of ground: the material's colour, its alpha fading the patch's edge, times the
// model's colour (its alpha fades the whole patch).%s
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;%s
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D surface;

layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 toLight;
layout(location = 2) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    vec4 own = texture(surface, textureCoordinate%s);
    float lambert = max(dot(normalize(normal), normalize(toLight)), 0.0);
    vec3 light = fragmentUniforms.ambient.rgb + lambert * fragmentUniforms.diffuse.rgb;
    color = vec4(own.rgb * fragmentUniforms.color.rgb * light, own.a * fragmentUniforms.color.a);
}
"""

MASKED_VERTEX = """
// A piece of ground cut from the terrain, in map positions (the decal's own matrices when it
// is drawn alone, the scene's when its queue draws them all).
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 inverseView;
    vec4 lightPosition;
    mat4 view;
    mat4 viewProjection;
    mat4 shadowMatrix;
    vec4 texturePeriod;
    vec4 mapExtent;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in vec3 vertexNormal;

layout(location = 0) out vec3 normal;
layout(location = 1) out vec3 toLight;
layout(location = 2) out vec2 textureCoordinate;

void main()
{
    vec4 viewPosition = vertexUniforms.view * vec4(vertexPosition, 1.0);
    normal = mat3(vertexUniforms.view) * vertexNormal;
    toLight = vertexUniforms.lightPosition.xyz - viewPosition.xyz;
    textureCoordinate = vertexTextureCoordinate;
    gl_Position = vertexUniforms.viewProjection * vec4(vertexPosition, 1.0);
}
"""

RIVER_MASK_VERTEX = """
// The river's draped mesh into the water mask: map positions through the view-projection.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 viewProjection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;

void main()
{
    gl_Position = vertexUniforms.viewProjection * vec4(vertexPosition, 1.0);
}
"""

RIVER_MASK_FRAGMENT = """
// Where a river runs, the water mask is full.
layout(location = 0) out vec4 color;

void main()
{
    color = vec4(1.0);
}
"""

RIVER_WATER_FRAGMENT = """
// Flowing water: two ripple phases half a cycle apart blended by the flow's weight, so that
// neither one's wrap-around shows; blended over the river bed.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    float weight;
    float phase0;
    float phase1;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D ripples;

layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 toLight;
layout(location = 2) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    float ripple0 = texture(ripples, fract(textureCoordinate * 4.0 + vec2(fragmentUniforms.phase0, 0.0))).r;
    float ripple1 = texture(ripples, fract(textureCoordinate * 4.0 + vec2(fragmentUniforms.phase1, 0.5))).r;
    float ripple = mix(ripple1, ripple0, fragmentUniforms.weight);
    float lambert = max(dot(normalize(normal), normalize(toLight)), 0.0);
    vec3 light = fragmentUniforms.ambient.rgb + lambert * fragmentUniforms.diffuse.rgb;
    vec3 water = mix(vec3(0.10, 0.30, 0.55), vec3(0.30, 0.55, 0.80), ripple * 0.5);
    color = vec4(water * max(light, vec3(0.5)), 0.85);
}
"""

RIVER_SAND_FRAGMENT = """
// The river bed under the water.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D bed;

layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 toLight;
layout(location = 2) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    float lambert = max(dot(normalize(normal), normalize(toLight)), 0.0);
    vec3 light = fragmentUniforms.ambient.rgb + lambert * fragmentUniforms.diffuse.rgb;
    color = vec4(vec3(0.55, 0.50, 0.36) * light, 1.0);
}
"""

OCCLUDER_VERTEX = """
// A feature's shadow caster seen from the light camera.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 modelViewProjection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;

void main()
{
    gl_Position = vertexUniforms.modelViewProjection * vec4(vertexPosition, 1.0);
}
"""


DOME_VERTEX = """
// The dome's surface and the way to the eye, both in the dome's own space: the eye is where the
// inverse model-view takes the view's origin.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 inverseModelView;
    mat4 modelViewProjection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in vec3 vertexNormal;

layout(location = 0) out vec3 normal;
layout(location = 1) out vec3 toEye;
layout(location = 2) out vec2 textureCoordinate;

void main()
{
    vec3 eye = (vertexUniforms.inverseModelView * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    normal = vertexNormal;
    toEye = eye - vertexPosition;
    textureCoordinate = vertexTextureCoordinate;
    gl_Position = vertexUniforms.modelViewProjection * vec4(vertexPosition, 1.0);
}
"""

DOME_FRAGMENT = """
// A shell of pale light: faint where it faces the eye, bright where it turns away at its rim.
layout(set = 1, binding = 0) uniform sampler2D palette;

layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 toEye;
layout(location = 2) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    vec4 own = texture(palette, textureCoordinate);
    float rim = 1.0 - abs(dot(normalize(normal), normalize(toEye)));
    color = vec4(own.rgb * (0.7 + 0.6 * rim), 0.3 + 0.5 * rim * rim);
}
"""


def pipeline(name, comment, vertex, fragment, render_pass, sets, layout, blend=False, depth_write=True, depth_test=True):
    sets_text = "".join("        <set>%s</set>\n" % "".join("<%s/>" % binding for binding in bindings) for bindings in sets)
    layout_text = "".join('<attribute size="%d"/>' % size for size in layout)
    blending = ("    <blending>true</blending>\n    <sourceBlendFactor>SourceAlpha</sourceBlendFactor>\n"
                "    <destinationBlendFactor>OneMinusSourceAlpha</destinationBlendFactor>\n" if blend
                else "    <blending>false</blending>\n")
    xml("Video/Pipelines/%s.xml" % name,
        "<!-- %s -->\n<pipeline>\n    <vertexShader>%s</vertexShader>\n    <fragmentShader>%s</fragmentShader>\n"
        "    <renderPass>%s</renderPass>\n    <bindings>\n%s    </bindings>\n    <vertexLayout>%s</vertexLayout>\n"
        "    <primitiveTopology>TriangleList</primitiveTopology>\n    <cullMode>None</cullMode>\n%s"
        "    <depthTest>%s</depthTest>\n    <depthWrite>%s</depthWrite>\n</pipeline>"
        % (comment, vertex, fragment, render_pass, sets_text, layout_text, blending, "true" if depth_test else "false",
           "true" if depth_write else "false"))


UNIFORMS = ["vertexUniformBuffer", "fragmentUniformBuffer"]
TEXTURED = [UNIFORMS, ["texture2D"]]
GROUND_LAYOUT = [3, 2, 3, -4]
FLOW_FIELDS = "\n    float weight;\n    float phase0;\n    float phase1;"


def pipelines():
    shader = scene.shader
    shader("Vertex/Feature.vert", FEATURE_VERTEX)
    shader("Fragment/Feature.frag", FEATURE_FRAGMENT % ("", ""))
    shader("Fragment/FlowFeature.frag", FEATURE_FRAGMENT % (
        FLOW_FIELDS, " * (0.9 + 0.1 * mix(fragmentUniforms.phase1, fragmentUniforms.phase0, fragmentUniforms.weight))"))
    shader("Vertex/Vegetation.vert", VEGETATION_VERTEX)
    shader("Fragment/Vegetation.frag", VEGETATION_FRAGMENT)
    shader("Fragment/GroundDecal.frag", GROUND_DECAL_FRAGMENT % ("", "", ""))
    shader("Fragment/FlowGroundDecal.frag", GROUND_DECAL_FRAGMENT % (
        " The texture drifts with the flow.", FLOW_FIELDS, " + vec2(fragmentUniforms.phase0 * 0.1, 0.0)"))
    shader("Vertex/MaskedGroundDecal.vert", MASKED_VERTEX)
    shader("Vertex/RiverMask.vert", RIVER_MASK_VERTEX)
    shader("Fragment/RiverMask.frag", RIVER_MASK_FRAGMENT)
    shader("Fragment/RiverWater.frag", RIVER_WATER_FRAGMENT)
    shader("Fragment/RiverSand.frag", RIVER_SAND_FRAGMENT)
    shader("Vertex/FeatureOccluder.vert", OCCLUDER_VERTEX)
    shader("Vertex/StasimorDome.vert", DOME_VERTEX)
    shader("Fragment/StasimorDome.frag", DOME_FRAGMENT)
    pipeline("Feature", "Feature models, coloured from their palette (set 1) over the model's colour.",
             "Vertex/Feature", "Fragment/Feature", "Default", TEXTURED, GROUND_LAYOUT)
    pipeline("FlowFeature", "Feature models whose surface shimmers with their flow.", "Vertex/Feature",
             "Fragment/FlowFeature", "Default", TEXTURED, GROUND_LAYOUT)
    pipeline("FeatureOccluder", "Feature models as shadow casters: their positions alone.", "Vertex/FeatureOccluder",
             "Fragment/SimpleModelOccluder", "ShadowMap", [UNIFORMS], [3, -2, -3, -4])
    pipeline("Vegetation", "Plants swaying with the wind, coloured from their palette.", "Vertex/Vegetation",
             "Fragment/Vegetation", "Default", TEXTURED, [3, 2, 3, -4, 4])
    pipeline("VegetationOccluder", "Plants as shadow casters.", "Vertex/FeatureOccluder", "Fragment/SimpleModelOccluder",
             "ShadowMap", [UNIFORMS], [3, -2, -3, -4, -4])
    pipeline("GroundDecal", "Patches of ground blended over the terrain.", "Vertex/Feature", "Fragment/GroundDecal",
             "Default", TEXTURED, GROUND_LAYOUT, blend=True, depth_write=False)
    pipeline("FlowGroundDecal", "Patches of ground whose texture drifts with their flow.", "Vertex/Feature",
             "Fragment/FlowGroundDecal", "Default", TEXTURED, GROUND_LAYOUT, blend=True, depth_write=False)
    pipeline("MaskedGroundDecal", "Ground cut from the terrain under blocks, ruins and bedrock, blended over it.",
             "Vertex/MaskedGroundDecal", "Fragment/GroundDecal", "Default", TEXTURED, GROUND_LAYOUT, blend=True,
             depth_write=False)
    pipeline("RiverMask", "Rivers into the water mask.", "Vertex/RiverMask", "Fragment/RiverMask", "Mask",
             TEXTURED, [3, -2, -3, -4], depth_write=False, depth_test=False)
    # The bed leaves the depth as the terrain's: the water is the same mesh and is tested after it.
    pipeline("RiverSand", "The river bed, draped over the terrain.", "Vertex/Feature", "Fragment/RiverSand", "Default",
             TEXTURED, GROUND_LAYOUT, depth_write=False)
    pipeline("RiverWater", "Flowing water over the river bed.", "Vertex/Feature", "Fragment/RiverWater", "Default",
             TEXTURED, GROUND_LAYOUT, blend=True, depth_write=False)
    # The dome's block holds only its two matrices; the fragment's binding stays in the set unused.
    pipeline("StasimorDome", "The stasimor dome: a shell seen through, brightest at its rim.", "Vertex/StasimorDome",
             "Fragment/StasimorDome", "Default", TEXTURED, GROUND_LAYOUT, blend=True, depth_write=False)


# -- Footprints and the feature materials ---------------------------------------------------------

def footprints():
    # A tile's ground, out to its corners.
    write("Video/Meshes/TileGround.msh", footprint(polygon(256.0 / math.sqrt(3.0), 6, 30)))
    # The ground one block of buildings covers; its footprint takes three quarters of it.
    write("Video/Meshes/Terrain/TileSegment.msh", footprint(polygon(44.0, 6, 30)))
    # The ground mask under a block: the outer ring's masks meet their neighbours'.
    write("Video/Meshes/BuildingsGroundMask.msh", footprint(polygon(58.0, 6, 30)))


def materials():
    palette_material("Features/Missing", {}, "What a feature whose material is missing is drawn with.")
    palette_material("Vegetation/Plants", PLANT_COLOURS, "The palette of every plant.")
    for faction, (wall, roof, trim, glass) in FACTIONS.items():
        palette_material("Buildings/%s/Buildings" % faction,
                         {WALL: hex_colour(wall), ROOF: hex_colour(roof, 90), TRIM: hex_colour(trim),
                          GLASS: hex_colour(glass)},
                         "The palette of the faction's buildings; the roofs take the player's colour.")
        r, g, b, _ = hex_colour(trim)
        write("Video/Textures/Buildings/%s/BuildingsGround.png" % faction,
              soft_disc((min(255, r + 60), min(255, g + 60), min(255, b + 50)), noise=0.3, seed=hash_name(faction)))
        material("Buildings/%s/BuildingsGround" % faction, "Buildings/%s/BuildingsGround" % faction,
                 "The paving under the faction's blocks.")
    write("Video/Textures/Features/Bedrock.png", soft_disc((96, 90, 84), noise=0.35, seed=9))
    material("Features/Bedrock", "Features/Bedrock", "The bare rock a city leaves.")
    write("Video/Textures/Features/StructureGround.png", soft_disc((112, 104, 92), noise=0.3, seed=13))
    material("Features/StructureGround", "Features/StructureGround", "The trodden ground a structure stands on.")
    write("Video/Textures/Features/TombGround.png", soft_disc((84, 92, 78), noise=0.35, seed=15))
    material("Features/TombGround", "Features/TombGround", "The dead ground around a tomb.")
    write("Video/Textures/Features/Outpost.png", soft_disc((120, 110, 96), noise=0.3, seed=11))
    material("Features/Outpost", "Features/Outpost", "The trodden ground around an outpost.")


def main():
    footprints()
    river_meshes()
    plant_meshes()
    rock_data()
    ruin_data()
    mine_data()
    simple_model_data()
    dome_data()
    animated_data()
    for faction in CITY_FACTIONS:
        building_meshes(faction)
        building_blueprints(faction)
    # Outposts of every faction stand in its buildings' material.
    effects()
    pipelines()
    materials()


if __name__ == "__main__":
    main()
