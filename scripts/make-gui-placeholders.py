#!/usr/bin/env python3
"""Writes the small flat-coloured pictures the game GUI names: icons of the resources, the
factions and the players' states, the buttons' images, the opaque surface of open lists and
hints, and the drop lists' arrow. Run from the repository's root; the
files are committed, so the game needs no run of this script."""

import struct
import zlib
from pathlib import Path

ROOT = Path("Data/Video/Textures")

# Name -> RGBA colour; each picture is a 16 x 16 disc of that colour on transparency.
PICTURES = {
    "GUI/ForceEndTurn": (230, 190, 70, 255),
    "Generic/Missing": (255, 0, 255, 255),
    "Icons/AI": (150, 150, 170, 255),
    "Icons/Ready": (80, 200, 80, 255),
    "Icons/NotReady": (220, 60, 50, 255),
    "Icons/ResourceShortage": (240, 240, 240, 255),
    "Icons/Notifications/PlayerLost": (90, 90, 90, 255),
    "Icons/Attributes/Biomass": (110, 170, 60, 255),
    "Icons/Attributes/Food": (220, 170, 60, 255),
    "Icons/Attributes/Ore": (150, 120, 100, 255),
    "Icons/Attributes/Requisitions": (200, 200, 120, 255),
    "Icons/Attributes/Energy": (90, 170, 240, 255),
    "Icons/Attributes/Research": (120, 110, 230, 255),
    "Icons/Attributes/Influence": (200, 90, 200, 255),
}
# The research screen: the arrow between tiers (its surfaces are drawn by make-icon-data.py).
PICTURES["GUI/ResearchArrow"] = (220, 220, 220, 255)
# The compendium's folders and its mark of a tip.
PICTURES["GUI/Folded"] = (200, 200, 200, 255)
PICTURES["GUI/Unfolded"] = (240, 240, 240, 255)
PICTURES["Icons/Compendium"] = (230, 220, 180, 255)
# The pictures of the compendium, the quest log and the reports of research, victory and defeat
# are drawn by make-picture-data.py.
# The city's yields that the top bar does not show.
PICTURES["Icons/Attributes/Growth"] = (120, 210, 120, 255)
PICTURES["Icons/Attributes/Loyalty"] = (230, 200, 110, 255)
PICTURES["Icons/Attributes/PopulationLimit"] = (200, 200, 230, 255)
# The menus: the lobby's add-player, colour and difficulty marks, a local mod's folder.
PICTURES["Icons/AddPlayer"] = (235, 225, 200, 255)
PICTURES["Icons/Color"] = (240, 240, 240, 255)
PICTURES["Icons/Local"] = (200, 170, 90, 255)
# A subscribed workshop mod's folder, and the buttons of a mod's workshop page and upload.
PICTURES["Icons/Steam"] = (90, 140, 200, 255)
PICTURES["Icons/WorkshopPage"] = (140, 180, 230, 255)
PICTURES["Icons/Upload"] = (120, 200, 140, 255)
# The lobby's seat marks: the host, the latency (tinted by the ping) and the two kinds of seat.
PICTURES["Icons/Host"] = (240, 210, 110, 255)
PICTURES["Icons/Latency"] = (240, 240, 240, 255)
PICTURES["Icons/Hotseat"] = (110, 190, 240, 255)
PICTURES["Icons/Coldseat"] = (150, 150, 170, 255)
for level in range(3):
    PICTURES["Icons/Difficulty" + str(level)] = (90 + 70 * level, 200 - 60 * level, 80, 255)
for faction in ("Alpha", "Beta", "Brannockhelder", "Morvrins", "Neutral", "None", "Oravi", "Ossurns", "Random",
                "Spectator", "Zubs"):
    shade = (sum(map(ord, faction)) * 37) % 200 + 40
    PICTURES["Icons/Factions/" + faction] = (shade, 255 - shade, 128, 255)
    # The faction's small mark in the lobby's rows of the other seats (its large picture, on the
    # faction selection screen and this machine's row, is drawn by make-picture-data.py).
    PICTURES["Images/" + faction + "/FactionSmall"] = (shade, 255 - shade, 128, 255)
# The statistics panel's picture and the winner's mark of its legend.
PICTURES["Images/Statistics"] = (170, 190, 220, 255)
PICTURES["Icons/Notifications/PlayerWon"] = (240, 200, 60, 255)


def png(width, height, pixel):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    rows = b""
    for y in range(height):
        rows += b"\0"
        for x in range(width):
            inside = (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 7.5 ** 2
            rows += bytes(pixel if inside else (0, 0, 0, 0))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def encode(width, height, pixel_at):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(bytes(pixel_at(x, y)) for x in range(width))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def opaque_surface(x, y):
    # The shadowed surface's colours without its shadow, a fill that hides what lies behind: an
    # open drop list and a hint stand over text, and nothing of it may show at their edges.
    edge = min(x, y, 31 - x, 31 - y)
    if edge < 1:
        return (120, 130, 150, 255)
    return (24, 28, 36, 255)


def drop_arrow(x, y):
    # A triangle pointing up; the drop list turns it down while its list is closed.
    inside = 4 <= y <= 11 and abs(x - 7.5) <= (y - 3.5) * 0.9
    return (240, 240, 240, 255) if inside else (0, 0, 0, 0)


for name, colour in PICTURES.items():
    path = ROOT / (name + ".png")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png(16, 16, colour))
(ROOT / "GUI/OpaqueSurface.png").write_bytes(encode(32, 32, opaque_surface))
(ROOT / "GUI/DropArrow.png").write_bytes(encode(16, 16, drop_arrow))
