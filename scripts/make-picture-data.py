#!/usr/bin/env python3
"""Writes the wide pictures the compendium, the quest log, the faction selection and the reports
show above their text (about 400 x 160 on screen): the compendium's open book, shown for every
entry without a picture of its own; for each faction its emblem on its banner (the faction
selection, the report of its discovery), a quest's road to a flag on a far hill, research's
glowing flask and victory's banner in the sunrise, in the faction's colours; the seats that play
no faction (the draw by lot, a spectator, an empty seat) and the wilds; and the defeat's broken
banner under a red sky. Each is drawn from a few shapes over a sky, hills and ground, at half the size it shows
at, with four samples a pixel on the shapes' edges.

Run from the repository's root; the same script always writes the same bytes. The files are
committed, so the game needs no run of this script."""

import importlib.util
import math
import struct
import zlib
from pathlib import Path

# The icons' shape tests: a point inside a polygon, near a segment, on a disc.
_SPEC = importlib.util.spec_from_file_location("icon_data", Path(__file__).resolve().parent / "make-icon-data.py")
icon_data = importlib.util.module_from_spec(_SPEC)
_SPEC.loader.exec_module(icon_data)
inside_polygon, near_segment, disc = icon_data.inside_polygon, icon_data.near_segment, icon_data.disc

ROOT = Path("Data/Video/Textures/Images")
WIDTH, HEIGHT = 200, 80

# The playable and the map's factions, in the colours of their icons.
FACTION_TINTS = {
    name: icon_data.FACTION_TINTS[name]
    for name in ("Alpha", "Beta", "Brannockhelder", "Morvrins", "Oravi", "Ossurns", "Zubs")
}


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def lighter(colour, t):
    return mix(colour, (255, 255, 255), t)


def darker(colour, t):
    return mix(colour, (0, 0, 0), t)


def ridge(x, seed, height, base):
    """The height of a range of hills over x: a few slow waves, the seed moving their phases."""
    return base - height * (0.55 + 0.25 * math.sin(x * 0.031 + seed) + 0.15 * math.sin(x * 0.083 + 2 * seed) +
                            0.05 * math.sin(x * 0.21 + 3 * seed))


class Canvas:
    def __init__(self, background):
        self.pixels = [[background(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]

    def fill(self, test, colour_at):
        """Paints where the test holds, each pixel by the share of its four samples inside."""
        for y in range(HEIGHT):
            row = self.pixels[y]
            for x in range(WIDTH):
                hits = 0
                for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                    hits += test(x + sx, y + sy)
                if hits:
                    row[x] = mix(row[x], colour_at(x, y), hits / 4.0)

    def png(self):
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        rows = b"".join(b"\0" + b"".join(bytes(pixel) + b"\xff" for pixel in row) for row in self.pixels)
        header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def landscape(top, horizon, far, near, seed):
    """A sky from top to horizon, a far range of hills and a near one."""
    canvas = Canvas(lambda x, y: mix(top, horizon, y / (HEIGHT * 0.7)))
    canvas.fill(lambda x, y: y >= ridge(x, seed, 22, 58), lambda x, y: mix(far, horizon, 0.25))
    canvas.fill(lambda x, y: y >= ridge(x * 0.8 + 40, seed + 1.7, 16, 74), lambda x, y: mix(near, darker(near, 0.5), (y - 50) / 30))
    return canvas


def frame(canvas, colour):
    # A thin light line inside a dark edge, as the panels' pictures sit in a frame.
    canvas.fill(lambda x, y: min(x, y, WIDTH - x, HEIGHT - y) < 1.0, lambda x, y: darker(colour, 0.7))
    canvas.fill(lambda x, y: 1.0 <= min(x, y, WIDTH - x, HEIGHT - y) < 1.6, lambda x, y: lighter(colour, 0.4))


def quest(tint):
    canvas = landscape(darker(tint, 0.75), lighter(tint, 0.35), darker(tint, 0.45), darker(tint, 0.65), sum(tint) * 0.01)
    # A road winding from the near left up to a hill at the right, a flag on its top.
    road = [(8 + 9 * i, 79 - 1.7 * i + 4 * math.sin(i * 0.9)) for i in range(17)]
    for a, b in zip(road, road[1:]):
        width = 3.2 - 2.2 * (a[0] / 160.0)
        canvas.fill(lambda x, y, a=a, b=b, width=width: near_segment(x, y, a, b, width), lambda x, y: (196, 176, 128))
    canvas.fill(lambda x, y: disc(x, y, 166, 52, 16) and y <= 52 + 4, lambda x, y: darker(tint, 0.55))
    canvas.fill(lambda x, y: near_segment(x, y, (166, 40), (166, 14), 0.8), lambda x, y: (60, 50, 40))
    canvas.fill(lambda x, y: inside_polygon(x, y, [(167, 14), (186, 18 + math.sin(x * 0.4)), (167, 24)]),
                lambda x, y: lighter(tint, 0.2))
    # A few stars in the evening sky.
    for sx, sy in ((30, 10), (70, 6), (112, 14), (140, 8), (188, 30)):
        canvas.fill(lambda x, y, sx=sx, sy=sy: disc(x, y, sx, sy, 0.9), lambda x, y: (250, 245, 220))
    frame(canvas, tint)
    return canvas


def research(tint):
    canvas = Canvas(lambda x, y: mix((18, 20, 28), darker(tint, 0.6), y / HEIGHT))
    # The bench's faint grid of the drawings behind, a table, and a flask whose brew glows.
    canvas.fill(lambda x, y: (x % 16 < 0.6 or y % 16 < 0.6) and y < 60, lambda x, y: mix((18, 20, 28), tint, 0.35))
    canvas.fill(lambda x, y: y >= 62, lambda x, y: mix((70, 50, 36), (40, 28, 20), (y - 62) / 18))
    glow = lambda x, y: mix(lighter(tint, 0.6), tint, math.hypot(x - 100, y - 48) / 26)
    canvas.fill(lambda x, y: disc(x, y, 100, 48, 30), lambda x, y: mix(canvas.pixels[y][x], lighter(tint, 0.3), 0.35 * (1 - math.hypot(x - 100, y - 48) / 30)))
    flask = [(94, 14), (106, 14), (106, 32), (122, 60), (78, 60), (94, 32)]
    canvas.fill(lambda x, y: inside_polygon(x, y, flask), lambda x, y: (190, 200, 210))
    canvas.fill(lambda x, y: inside_polygon(x, y, flask) and y >= 42 and abs(x - 100) <= 20, glow)
    canvas.fill(lambda x, y: inside_polygon(x, y, [(96, 16), (104, 16), (104, 33), (120, 58), (80, 58), (96, 33)]) and y < 42,
                lambda x, y: (40, 46, 60))
    for bx, by, r in ((98, 50, 2.2), (105, 46, 1.6), (95, 44, 1.2), (101, 30, 1.4), (97, 24, 1.0)):
        canvas.fill(lambda x, y, bx=bx, by=by, r=r: disc(x, y, bx, by, r), lambda x, y: lighter(tint, 0.75))
    # A gear beside it, a quill on the other side.
    canvas.fill(lambda x, y: 9 <= math.hypot(x - 150, y - 44) <= 14 + 2 * (math.cos(8 * math.atan2(y - 44, x - 150)) > 0.3),
                lambda x, y: mix((150, 140, 120), tint, 0.3))
    canvas.fill(lambda x, y: near_segment(x, y, (40, 60), (62, 22), 1.0), lambda x, y: (230, 225, 210))
    canvas.fill(lambda x, y: inside_polygon(x, y, [(62, 22), (56, 28), (50, 40), (58, 34)]), lambda x, y: (220, 215, 200))
    frame(canvas, tint)
    return canvas


def won(tint):
    gold = (240, 200, 90)
    canvas = landscape(mix(gold, tint, 0.6), lighter(gold, 0.4), darker(tint, 0.3), darker(tint, 0.55), sum(tint) * 0.02)
    # Rays of the rising sun behind a hill, and the faction's banner planted on its top.
    canvas.fill(lambda x, y: y < 60 and math.cos(12 * math.atan2(y - 62, x - 100)) > 0.55,
                lambda x, y: mix(canvas.pixels[y][x], lighter(gold, 0.6), 0.45 * (1 - math.hypot(x - 100, y - 62) / 110)))
    canvas.fill(lambda x, y: disc(x, y, 100, 62, 16), lambda x, y: lighter(gold, 0.5))
    canvas.fill(lambda x, y: disc(x, y, 100, 96, 40), lambda x, y: darker(tint, 0.5))
    canvas.fill(lambda x, y: near_segment(x, y, (100, 58), (100, 12), 1.0), lambda x, y: (70, 55, 40))
    canvas.fill(lambda x, y: inside_polygon(x, y, [(101, 13), (128, 15 + 2 * math.sin(x * 0.3)), (126, 33), (101, 31)]),
                lambda x, y: mix(tint, lighter(tint, 0.4), (x - 101) / 27))
    canvas.fill(lambda x, y: disc(x, y, 113, 23, 4.5), lambda x, y: gold)
    frame(canvas, gold)
    return canvas


def lost():
    ash = (70, 60, 60)
    canvas = landscape((40, 16, 16), (150, 60, 40), (46, 30, 30), (30, 24, 24), 4.0)
    # Smoke rising from the ruins, a broken banner pole leaning in the ash.
    for column, base in ((52, 66), (86, 62), (150, 68)):
        for puff in range(7):
            cx = column + 5 * math.sin(puff * 1.3 + column) + 3 * puff
            cy, r = base - 7 * puff, 3 + 1.4 * puff
            canvas.fill(lambda x, y, cx=cx, cy=cy, r=r: disc(x, y, cx, cy, r),
                        lambda x, y, puff=puff: mix(canvas.pixels[y][x], (96, 80, 76), 0.55 - 0.06 * puff))
    canvas.fill(lambda x, y: inside_polygon(x, y, [(60, 76), (80, 62), (96, 70), (120, 58), (146, 76)]), lambda x, y: (36, 28, 26))
    canvas.fill(lambda x, y: near_segment(x, y, (100, 74), (112, 40), 1.1), lambda x, y: (60, 45, 35))
    canvas.fill(lambda x, y: near_segment(x, y, (112, 40), (124, 36), 1.0), lambda x, y: (60, 45, 35))
    canvas.fill(lambda x, y: inside_polygon(x, y, [(111, 43), (128, 50), (120, 56), (126, 62), (106, 56)]), lambda x, y: (120, 40, 36))
    frame(canvas, ash)
    return canvas


def emblem_test(faction):
    """The faction's sign in the middle of its banner, a test of a point."""
    cx, cy = 100, 40
    if faction == "Alpha":
        # A walled tower: the Compact fortifies what it holds.
        return lambda x, y: (88 <= x <= 112 and 26 <= y <= 62 and not (x > 96 and x < 104 and y > 50)) or \
            (84 <= x <= 116 and 20 <= y <= 28 and int(x - 84) % 8 < 5)
    if faction == "Beta":
        # A hive's cells.
        return lambda x, y: any(math.hypot(x - (cx + dx), y - (cy + dy)) < 7 for dx, dy in
                                ((0, 0), (12, 7), (-12, 7), (12, -7), (-12, -7), (0, 14), (0, -14)))
    if faction == "Zubs":
        # Two crossed choppers.
        return lambda x, y: near_segment(x, y, (84, 62), (116, 20), 2.2) or near_segment(x, y, (116, 62), (84, 20), 2.2) or \
            disc(x, y, 112, 24, 6) or disc(x, y, 88, 24, 6)
    if faction == "Oravi":
        # A gate's arch.
        return lambda x, y: 10 <= math.hypot(x - cx, (y - 44) * 1.2) <= 17 and y <= 44 or \
            (83 <= x <= 90 or 110 <= x <= 117) and 44 <= y <= 62
    if faction == "Ossurns":
        # A tomb's pyramid.
        return lambda x, y: inside_polygon(x, y, [(100, 18), (122, 62), (78, 62)])
    if faction == "Morvrins":
        # A burrow's rings.
        return lambda x, y: math.hypot(x - cx, y - cy) < 20 and int(math.hypot(x - cx, y - cy)) % 6 < 3
    if faction == "Brannockhelder":
        # A free city's crown of walls.
        return lambda x, y: (82 <= x <= 118 and 36 <= y <= 60) or (82 <= x <= 118 and 26 <= y < 36 and int(x - 82) % 9 < 5)
    return lambda x, y: disc(x, y, cx, cy, 18)


def faction_picture(faction, tint):
    canvas = Canvas(lambda x, y: mix(darker(tint, 0.55), darker(tint, 0.8), abs(x - 100) / 100))
    # Rays from the middle, the banner's field hanging from its bar, and the sign on it.
    canvas.fill(lambda x, y: math.cos(10 * math.atan2(y - 40, x - 100)) > 0.7,
                lambda x, y: mix(canvas.pixels[y][x], tint, 0.35))
    field = [(66, 6), (134, 6), (134, 60), (100, 76), (66, 60)]
    canvas.fill(lambda x, y: inside_polygon(x, y, field), lambda x, y: mix(tint, darker(tint, 0.3), y / 80))
    canvas.fill(lambda x, y: inside_polygon(x, y, field) and not inside_polygon(x, y, [(69, 9), (131, 9), (131, 58), (100, 73), (69, 58)]),
                lambda x, y: lighter(tint, 0.55))
    canvas.fill(lambda x, y: 58 <= x <= 142 and 3 <= y <= 7, lambda x, y: (90, 70, 50))
    sign = emblem_test(faction)
    canvas.fill(lambda x, y: sign(x + 1, y + 1), lambda x, y: darker(tint, 0.7))
    canvas.fill(sign, lambda x, y: lighter(tint, 0.75))
    frame(canvas, tint)
    return canvas


def wilds_picture():
    # The neutral player's: the wild land itself, untamed woods under a grey sky.
    canvas = landscape((60, 70, 80), (150, 160, 150), (70, 90, 70), (50, 70, 45), 2.5)
    for i in range(14):
        tx, ty = 8 + 14 * i + 5 * math.sin(i * 2.3), 62 + 6 * math.sin(i * 1.7)
        canvas.fill(lambda x, y, tx=tx, ty=ty: inside_polygon(x, y, [(tx, ty - 16), (tx + 6, ty), (tx - 6, ty)]),
                    lambda x, y: (36, 60, 34))
    frame(canvas, (120, 130, 110))
    return canvas


def random_picture():
    # The draw by lot: a die with its pips, turning over a starry field.
    canvas = Canvas(lambda x, y: mix((30, 26, 46), (60, 50, 90), y / HEIGHT))
    die = [(84, 22), (116, 14), (126, 44), (96, 62), (78, 46)]
    canvas.fill(lambda x, y: inside_polygon(x, y, die), lambda x, y: mix((236, 232, 220), (180, 176, 170), (x - 78) / 48))
    for px, py in ((92, 30), (104, 38), (116, 26), (96, 48), (110, 46)):
        canvas.fill(lambda x, y, px=px, py=py: disc(x, y, px, py, 2.4), lambda x, y: (60, 50, 90))
    for sx, sy in ((20, 14), (44, 60), (150, 20), (176, 54), (160, 68), (30, 36)):
        canvas.fill(lambda x, y, sx=sx, sy=sy: disc(x, y, sx, sy, 1.0), lambda x, y: (240, 230, 200))
    frame(canvas, (140, 120, 190))
    return canvas


def spectator_picture():
    # The one who watches: an eye over the map's grid.
    canvas = Canvas(lambda x, y: mix((20, 30, 40), (40, 60, 70), y / HEIGHT))
    canvas.fill(lambda x, y: (x % 12 < 0.6 or y % 12 < 0.6), lambda x, y: (50, 80, 90))
    canvas.fill(lambda x, y: abs(y - 40) < 16 * math.sqrt(max(0.0, 1 - ((x - 100) / 34) ** 2)),
                lambda x, y: (230, 236, 230))
    canvas.fill(lambda x, y: disc(x, y, 100, 40, 12), lambda x, y: (70, 140, 160))
    canvas.fill(lambda x, y: disc(x, y, 100, 40, 5), lambda x, y: (16, 20, 24))
    canvas.fill(lambda x, y: disc(x, y, 96, 36, 2), lambda x, y: (250, 250, 250))
    frame(canvas, (110, 160, 170))
    return canvas


def empty_seat_picture():
    # An empty seat: a chair nobody sits on, in a pool of light.
    canvas = Canvas(lambda x, y: mix((26, 24, 28), (46, 42, 46), y / HEIGHT))
    canvas.fill(lambda x, y: disc(x, y * 1.6, 100, 70 * 1.6, 46), lambda x, y: mix(canvas.pixels[y][x], (110, 100, 90), 0.5))
    wood = (120, 86, 56)
    canvas.fill(lambda x, y: 88 <= x <= 92 and 14 <= y <= 66, lambda x, y: wood)
    canvas.fill(lambda x, y: 88 <= x <= 92 and 18 <= y <= 42 or 88 <= x <= 116 and 42 <= y <= 47, lambda x, y: lighter(wood, 0.2))
    canvas.fill(lambda x, y: 112 <= x <= 116 and 42 <= y <= 66, lambda x, y: wood)
    canvas.fill(lambda x, y: 88 <= x <= 92 and 14 <= y <= 44 and int(y) % 8 < 2, lambda x, y: darker(wood, 0.3))
    frame(canvas, (130, 110, 90))
    return canvas


def compendium():
    paper = (236, 226, 196)
    canvas = Canvas(lambda x, y: mix((60, 44, 30), (34, 24, 18), y / HEIGHT))
    # A desk's grain under an open book, its two pages of lines, a ribbon and a candle's light.
    canvas.fill(lambda x, y: (x + 3 * math.sin(y * 0.3)) % 11 < 0.7, lambda x, y: (48, 34, 24))
    canvas.fill(lambda x, y: disc(x, y, 170, 20, 40), lambda x, y: mix(canvas.pixels[y][x], (250, 210, 130), 0.3 * (1 - math.hypot(x - 170, y - 20) / 40)))
    left = [(40, 14), (98, 18), (98, 70), (38, 66)]
    right = [(102, 18), (160, 14), (162, 66), (102, 70)]
    canvas.fill(lambda x, y: inside_polygon(x, y, [(34, 12), (100, 16), (166, 12), (168, 70), (100, 74), (32, 70)]),
                lambda x, y: (90, 40, 30))
    for page in (left, right):
        canvas.fill(lambda x, y, page=page: inside_polygon(x, y, page),
                    lambda x, y: mix(paper, darker(paper, 0.25), abs(x - 100) < 8 and (8 - abs(x - 100)) / 8))
    for row in range(9):
        y0 = 25 + 4.6 * row
        canvas.fill(lambda x, y, y0=y0: abs(y - y0 - (x - 44) * 0.06) < 0.45 and 46 <= x <= 92 - 8 * (row % 4 == 3),
                    lambda x, y: (120, 100, 80))
        canvas.fill(lambda x, y, y0=y0: abs(y - y0 + (x - 108) * 0.06) < 0.45 and 108 <= x <= 154 - 10 * (row % 3 == 2),
                    lambda x, y: (120, 100, 80))
    canvas.fill(lambda x, y: inside_polygon(x, y, [(126, 16), (132, 16), (132, 46), (129, 42), (126, 46)]), lambda x, y: (170, 40, 40))
    canvas.fill(lambda x, y: 182 <= x <= 188 and 24 <= y <= 50, lambda x, y: (230, 220, 190))
    canvas.fill(lambda x, y: disc(x, y, 185, 18, 3) or inside_polygon(x, y, [(182, 19), (185, 9), (188, 19)]), lambda x, y: (255, 200, 90))
    frame(canvas, (150, 120, 80))
    return canvas


def main():
    pictures = {"Compendium": compendium(), "Lost": lost(), "Neutral/Faction": wilds_picture(),
                "Random/Faction": random_picture(), "Spectator/Faction": spectator_picture(),
                "None/Faction": empty_seat_picture()}
    for faction, tint in FACTION_TINTS.items():
        pictures[faction + "/Faction"] = faction_picture(faction, tint)
        pictures[faction + "/Quest"] = quest(tint)
        pictures[faction + "/Research"] = research(tint)
        pictures[faction + "/Won"] = won(tint)
    for name, canvas in pictures.items():
        path = ROOT / (name + ".png")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(canvas.png())


if __name__ == "__main__":
    main()
