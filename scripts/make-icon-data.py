#!/usr/bin/env python3
"""Writes the icons the game's types, notifications and screens name and no other script draws:
of every unit (and its overlay mark), building, feature, trait, weapon, upgrade, item, city type,
action, quest and kind of notification in Data/World and the code, of the attributes and the
bullets the texts and the code's mark-up show inline, and the few surfaces the screens set from
the code. Each is a small picture of its
own: a glyph for its kind (a figure for a unit, a house for a building, a shield for a trait ...),
tinted by its faction or, where it has none, by its name.

Run from the repository's root. A name whose texture another script or an artist already ships
is left alone; the files this script wrote carry its mark and are written again, so a run after
a change to the data brings the icons up to date and the same data always gives the same bytes.
The files are committed, so the game needs no run of this script."""

import math
import re
import struct
import xml.etree.ElementTree as ET
import zlib
from pathlib import Path

DATA = Path("Data")
ROOT = DATA / "Video" / "Textures"
MARK = b"make-icon-data"
EXTENSIONS = (".png", ".dds", ".xml", ".ext")

# The folders of the world's types, the key prefix of their names and the glyph of their icons.
TYPES = (
    ("Units", "unit"),
    ("Buildings", "building"),
    ("Features", "feature"),
    ("Traits", "trait"),
    ("Weapons", "weapon"),
    ("Upgrades", "upgrade"),
    ("Items", "item"),
    ("Cities", "city"),
    ("Factions", "faction"),
)

# Surfaces the screens take by name in the code: (fill, border or None, square corners). The unit
# overlay tints its hard surface with the owner's colour, so that one is light.
SURFACES = {
    "GUI/ShadowedButton": ((52, 60, 78, 235), (170, 180, 200, 255), False),
    "GUI/ShadowedHardSurface": ((215, 215, 215, 255), (255, 255, 255, 255), True),
    "GUI/ShadowedBorderlessSurface": ((24, 28, 36, 220), None, False),
    # A plain button, and a technology the player may choose; any text colour reads on them.
    "GUI/Button": ((40, 44, 54, 235), (150, 155, 170, 255), False),
    # An action switched on, and a technology chosen for research: a golden frame.
    "GUI/EmphasizedButton": ((70, 56, 24, 235), (240, 200, 90, 255), False),
    # A technology already researched.
    "GUI/ResearchedTechnologySurface": ((30, 60, 34, 235), (110, 190, 110, 255), False),
    # A window over the HUD's other panels (the statistics, the developer's panel): nothing
    # under it shows through.
    "GUI/SolidSurface": ((24, 28, 36, 250), (170, 180, 200, 255), False),
}

# The factions' tints; a name of no faction here is tinted by its own hash.
FACTION_TINTS = {
    "Alpha": (70, 120, 210),
    "Beta": (150, 70, 170),
    "Brannockhelder": (190, 140, 60),
    "Morvrins": (110, 150, 90),
    "Oravi": (60, 170, 170),
    "Ossurns": (90, 200, 120),
    "Zubs": (90, 160, 50),
    "Neutral": (150, 140, 120),
    "EclipseHalvorenites": (200, 70, 150),
    "VowsOfValsennet": (210, 190, 120),
}

# The kinds' own tints, for the icons that belong to no faction.
KIND_TINTS = {
    "feature": None,
    "trait": (150, 160, 180),
    "weapon": (190, 170, 140),
    "upgrade": (120, 190, 120),
    "item": (210, 180, 90),
    "action": None,
    "notification": None,
    "quest": (230, 200, 100),
    "bullet": (215, 205, 180),
    "attribute": None,
}


def texture_exists(name):
    return any((ROOT / (name + extension)).is_file() for extension in EXTENSIONS)


def written_here(name):
    path = ROOT / (name + ".png")
    return path.is_file() and MARK in path.read_bytes()[:200]


def capitalized(text):
    return text[:1].upper() + text[1:]


def world_files(folder):
    for path in sorted((DATA / "World" / folder).rglob("*.xml")):
        yield path.relative_to(DATA / "World" / folder).with_suffix("").as_posix(), ET.parse(path).getroot()


def own_icon(element):
    """The icon a definition names itself, as an attribute or a child, or None."""
    if element.get("icon"):
        return element.get("icon")
    child = element.find("icon")
    return child.text.strip() if child is not None and child.text else None


def collect():
    """Every texture name the data and the code ask for, with the glyph to draw it with."""
    names = {}
    actors = []
    for folder, glyph in TYPES:
        for name, root in world_files(folder):
            icon = own_icon(root) or folder + "/" + name
            names.setdefault("Icons/" + icon, glyph)
            if folder == "Units":
                names.setdefault("Icons/Overlay/" + icon, "overlay")
            actors.append(root)
    # The actions of every actor: their own icon, or "Actions/" and their name.
    for root in actors:
        for actions in root.iter("actions"):
            for action in actions:
                icon = action.get("icon") or "Actions/" + (action.get("name") or capitalized(action.tag))
                names.setdefault("Icons/" + icon, "action")
        for quest in root.iter("quest"):
            if quest.get("name"):
                names.setdefault("Icons/" + (quest.get("icon") or "Quests/" + quest.get("name")), "quest")
    # The actions the code gives every unit type, faction and producing building.
    source = (Path("Brennix") / "World" / "Action" / "TypeActions.cpp").read_text()
    for action in re.findall(r"GenericAction<(\w+)>>\(world\)", source):
        names.setdefault("Icons/Actions/" + action, "action")
    # The kinds of notification, as the list shows one whose subject is gone.
    header = (Path("Brennix") / "World" / "Notification" / "NotificationNames.h").read_text()
    for kind in re.findall(r'constexpr const char\* \w+ = "(\w+)";', header):
        names.setdefault("Icons/Notifications/" + kind, "notification")
    # The icons the texts and the screens' blueprints name in their mark-up.
    for folder in (DATA / "Core" / "Languages", DATA / "GUI"):
        for path in sorted(folder.rglob("*.xml")):
            for name in re.findall(r"""\btexture=["']([^"'<>]+)["']""", path.read_text()):
                names.setdefault(name, "attribute" if name.startswith("Icons/Attributes/") else "action")
    # The mark-up the code writes itself: the bullets of the hints, the attributes' icons.
    for folder in (Path("Brennix"), Path("Ferun")):
        for path in sorted(folder.rglob("*.cpp")):
            for name in re.findall(r"texture='([A-Za-z0-9_/]+)'", path.read_text()):
                glyph = "bullet" if name == "GUI/Bullet" else "attribute" if name.startswith("Icons/Attributes/") else "action"
                names.setdefault(name, glyph)
    # The icons the screens set by name in the code (the blocked slot of a transport).
    for path in sorted((Path("Brennix") / "GUI").rglob("*.cpp")):
        for name in re.findall(r'setTexture\("(Icons/[A-Za-z0-9_/]+)"\)', path.read_text()):
            names.setdefault(name, "action")
    for name in SURFACES:
        names[name] = "surface"
    return names


def tint_of(name, glyph):
    parts = name.split("/")
    for part in parts:
        if part in FACTION_TINTS and glyph in ("unit", "overlay", "building", "city", "faction"):
            return FACTION_TINTS[part]
    tint = KIND_TINTS.get(glyph)
    crc = zlib.crc32(name.encode())
    if tint is None:
        # A colour of its own: the hue from the name, strong and light enough on dark surfaces.
        hue = (crc % 360) / 60.0
        x = 1 - abs(hue % 2 - 1)
        r, g, b = [(1, x, 0), (x, 1, 0), (0, 1, x), (0, x, 1), (x, 0, 1), (1, 0, x)][int(hue) % 6]
        return (int(70 + 150 * r), int(70 + 150 * g), int(70 + 150 * b))
    # Icons of one kind differ a little in shade, so that neighbours in a list tell apart.
    shade = ((crc >> 8) % 41) - 20
    return tuple(max(0, min(255, c + shade)) for c in tint)


def inside_polygon(x, y, points):
    inside = False
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def near_segment(x, y, a, b, width):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= width * width


def disc(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def hexagon(r):
    return [(16 + r * c, 16 + r * s) for c, s in
            ((1, 0), (0.5, 0.866), (-0.5, 0.866), (-1, 0), (-0.5, -0.866), (0.5, -0.866))]


# Each glyph on a 32 x 32 grid: (body, detail), two tests of a point; the detail is drawn lighter.
def glyph_tests(glyph):
    if glyph in ("unit", "overlay"):
        body = lambda x, y: disc(x, y, 16, 9, 5) or inside_polygon(x, y, [(10, 15), (22, 15), (26, 28), (6, 28)])
        detail = lambda x, y: inside_polygon(x, y, [(13, 17), (19, 17), (16, 25)])
    elif glyph == "building":
        body = lambda x, y: inside_polygon(x, y, [(16, 4), (28, 14), (25, 14), (25, 28), (7, 28), (7, 14), (4, 14)])
        detail = lambda x, y: 13 <= x <= 19 and 19 <= y <= 28
    elif glyph == "city":
        body = lambda x, y: (5 <= x <= 27 and 12 <= y <= 28) or (6 <= y < 12 and int(x - 5) % 6 < 3 and 5 <= x <= 27)
        detail = lambda x, y: disc(x, y, 16, 24, 4) and y <= 28
    elif glyph == "feature":
        outline = hexagon(13)
        body = lambda x, y: inside_polygon(x, y, outline)
        detail = lambda x, y: inside_polygon(x, y, [(9, 22), (15, 11), (18, 16), (20, 13), (25, 22)])
    elif glyph == "trait":
        body = lambda x, y: (6 <= x <= 26 and 5 <= y <= 16) or (y > 16 and abs(x - 16) <= 10 * (1 - ((y - 16) / 12.0) ** 1.5))
        detail = lambda x, y: abs(x - 16) <= 2 and 8 <= y <= 24
    elif glyph == "weapon":
        body = lambda x, y: near_segment(x, y, (8, 24), (25, 7), 2.6) or near_segment(x, y, (7, 17), (15, 25), 2.2)
        detail = lambda x, y: near_segment(x, y, (13, 19), (24, 8), 0.9)
    elif glyph == "upgrade":
        body = lambda x, y: inside_polygon(x, y, [(16, 3), (28, 16), (21, 16), (21, 29), (11, 29), (11, 16), (4, 16)])
        detail = lambda x, y: 14 <= x <= 18 and 14 <= y <= 27
    elif glyph == "item":
        body = lambda x, y: abs(x - 16) + abs(y - 16) <= 13
        detail = lambda x, y: abs(x - 16) + abs(y - 13) <= 5
    elif glyph == "faction":
        body = lambda x, y: disc(x, y, 16, 16, 13)
        detail = lambda x, y: inside_polygon(x, y, [(16, 7), (24, 16), (16, 25), (8, 16)])
    elif glyph == "attribute":
        body = lambda x, y: disc(x, y, 16, 16, 13)
        detail = lambda x, y: disc(x, y, 13, 13, 5)
    elif glyph == "bullet":
        body = lambda x, y: disc(x, y, 16, 18, 7)
        detail = lambda x, y: disc(x, y, 14, 16, 3)
    elif glyph == "notification":
        body = lambda x, y: disc(x, y, 16, 16, 13)
        detail = lambda x, y: (abs(x - 16) <= 2 and 7 <= y <= 19) or disc(x, y, 16, 24, 2.2)
    elif glyph == "quest":
        radii = [12 if i % 2 == 0 else 5 for i in range(10)]
        star = [(16 + r * math.sin(i * math.pi / 5), 17 - r * math.cos(i * math.pi / 5)) for i, r in enumerate(radii)]
        body = lambda x, y: inside_polygon(x, y, star)
        detail = lambda x, y: disc(x, y, 16, 17, 2.5)
    else:  # an action, or any other named icon
        body = lambda x, y: disc(x, y, 16, 16, 13)
        detail = lambda x, y: inside_polygon(x, y, [(12, 9), (24, 16), (12, 23)])
    return body, detail


def coverage(test, x, y, scale):
    """The share of a pixel's four samples inside a glyph drawn at the scale."""
    hits = 0
    for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
        hits += test((x + sx) * scale, (y + sy) * scale)
    return hits / 4.0


def draw_icon(name, glyph, size):
    tint = tint_of(name, glyph)
    if glyph == "overlay":
        # The overlay's mark is light: the overlay tints it with the owner's colour.
        tint = tuple(min(255, 160 + c // 3) for c in tint)
    dark = tuple(c // 4 for c in tint)
    light = tuple(min(255, c + (255 - c) // 2) for c in tint)
    body, detail = glyph_tests(glyph)
    scale = 32.0 / size
    cover = [[coverage(body, x, y, scale) for x in range(size)] for y in range(size)]
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            inner = cover[y][x]
            around = max(cover[j][i] for j in range(max(0, y - 1), min(size, y + 2))
                         for i in range(max(0, x - 1), min(size, x + 2)))
            if inner > 0:
                lit = coverage(detail, x, y, scale) * inner
                # Shade from the top left to the bottom right, as if lit from above.
                shade = 1.1 - 0.25 * (x + y) / (2.0 * size)
                colour = [min(255, int((c * (1 - lit) + l * lit) * shade)) for c, l in zip(tint, light)]
                edge = around - inner
                colour = [int(c * (1 - edge) + d * edge) for c, d in zip(colour, dark)]
                row.append(tuple(colour) + (255 if around >= 1 else int(255 * around),))
            elif around > 0:
                row.append(dark + (int(230 * around),))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def draw_surface(fill, border, square):
    size = 32
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            ring = min(x, y, size - 1 - x, size - 1 - y)
            corner = not square and min(x, size - 1 - x) < 3 and min(y, size - 1 - y) < 3 and ring < 2
            if ring == 0 or corner:
                row.append((0, 0, 0, 40))
            elif ring == 1:
                row.append((0, 0, 0, 100))
            elif ring == 2 and border is not None:
                row.append(border)
            else:
                row.append(fill)
        pixels.append(row)
    return pixels


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    height, width = len(pixels), len(pixels[0])
    rows = b"".join(b"\0" + b"".join(bytes(pixel) for pixel in row) for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"tEXt", b"Software\0" + MARK) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    names = collect()
    # An icon of a type that is gone goes with it.
    for path in sorted(ROOT.rglob("*.png")):
        name = path.relative_to(ROOT).with_suffix("").as_posix()
        if name not in names and written_here(name):
            path.unlink()
    counts = {}
    for name, glyph in sorted(names.items()):
        if texture_exists(name) and not written_here(name):
            continue
        if glyph == "surface":
            pixels = draw_surface(*SURFACES[name])
        else:
            pixels = draw_icon(name, glyph, 16 if glyph in ("attribute", "bullet") else 32)
        path = ROOT / (name + ".png")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png(pixels))
        counts[glyph] = counts.get(glyph, 0) + 1
    for glyph in sorted(counts):
        print(f"{glyph}: {counts[glyph]}")


if __name__ == "__main__":
    main()
