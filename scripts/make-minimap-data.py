#!/usr/bin/env python3
"""Writes the minimap's data under Data/: its two pictures (the terrain's colours and the
picture the panel shows), their framebuffers, the icons' sheet, the four pipelines with their
shaders and the material of the knowledge layer. Run from anywhere; the files are kept in git, so
run it again after changing it and commit what it wrote."""

import importlib.util
import math
import os

_SPEC = importlib.util.spec_from_file_location(
    "scene_data", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-scene-data.py"))
scene = importlib.util.module_from_spec(_SPEC)
_SPEC.loader.exec_module(scene)

UNIFORMS = scene.UNIFORMS

# The sheet: four cells of a half each. Top left the ring of tile markers and quest highlights,
# top right the outpost's diamond, bottom left the unit's disc, bottom right the hexagon of cities
# and of the knowledge cells.
SHEET = 256
CELL = SHEET // 2
# The hexagon's width and its height from point to point, as parts of its cell: a little more
# than a tile (256 by 296 units) in the knowledge cell's quad of 460 by 400 units over 0.96 of a
# cell, so that neighbouring cells leave no gap between them.
HEXAGON_WIDTH = 0.58
HEXAGON_HEIGHT = 0.76


def smooth(edge, distance, width):
    # 1 inside, falling to 0 across the width around the edge.
    t = min(max((distance - edge) / width + 0.5, 0.0), 1.0)
    return 1.0 - t * t * (3 - 2 * t)


def hexagon_distance(u, v):
    # Of a pointy-top hexagon of half-width 1: its sides at x = +-1 and the slanted ones.
    x, y = abs(u), abs(v)
    return max(x, (x + math.sqrt(3.0) * y) / 2)


def icons():
    def pixel(x, y):
        cell_x, cell_y = x // CELL, y // CELL
        # -1 to 1 across the cell.
        u = ((x % CELL) + 0.5) / CELL * 2 - 1
        v = ((y % CELL) + 0.5) / CELL * 2 - 1
        edge = 2.5 / CELL
        if (cell_x, cell_y) == (0, 0):
            # A ring that reaches the cell's edge, bright at its rim.
            r = math.hypot(u, v)
            alpha = smooth(0.92, r, edge) * (1 - smooth(0.62, r, edge))
            return (255, 255, 255, round(255 * alpha))
        if (cell_x, cell_y) == (1, 0):
            # A diamond with a dark rim.
            d = abs(u) + abs(v)
            alpha = smooth(0.9, d, edge)
            shade = 255 if d < 0.72 else 70
            return (shade, shade, shade, round(255 * alpha))
        if (cell_x, cell_y) == (0, 1):
            # A disc with a dark rim.
            r = math.hypot(u, v)
            alpha = smooth(0.9, r, edge)
            shade = 255 if r < 0.68 else 40
            return (shade, shade, shade, round(255 * alpha))
        # The hexagon, in its cell's middle.
        half_width = HEXAGON_WIDTH
        half_height = HEXAGON_HEIGHT
        # A pointy-top hexagon of half-width w has a half-height of w * 2 / sqrt(3); it is
        # stretched to the height asked.
        stretch = (half_height / (half_width * 2 / math.sqrt(3.0)))
        d = hexagon_distance(u / half_width, v / half_width / stretch)
        alpha = smooth(1.0, d, edge / half_width)
        return (255, 255, 255, round(255 * alpha))

    return scene.png(SHEET, SHEET, pixel)


BACKGROUND_VERTEX = """
// The screen quad over the whole picture; the heightmap's first row is the map's top.
layout(location = 0) in vec2 vertexPosition;

layout(location = 0) out vec2 textureCoordinate;

void main()
{
    textureCoordinate = vertexPosition * 0.5 + 0.5;
    gl_Position = vec4(vertexPosition, 0.0, 1.0);
}
"""

BACKGROUND_FRAGMENT = """
// The terrain's colours from its heights: the low land dark, rising to the light colour on the
// heights; under the water's level the third colour, darker with the depth, and a soft coast.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 lowland;
    vec4 highland;
    vec4 water;
    float waterLevel;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D heightmap;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    float height = texture(heightmap, textureCoordinate).r;
    float level = fragmentUniforms.waterLevel;
    float rise = clamp((height - level) / max(1.0 - level, 0.0001), 0.0, 1.0);
    vec3 land = mix(fragmentUniforms.lowland.rgb, fragmentUniforms.highland.rgb, rise);
    float depth = clamp((level - height) / max(level, 0.0001), 0.0, 1.0);
    vec3 sea = fragmentUniforms.water.rgb * (1.0 - 0.35 * depth);
    float coast = smoothstep(level - 0.02, level + 0.02, height);
    color = vec4(mix(sea, land, coast), 1.0);
}
"""

FOG_FRAGMENT = """
// The terrain's picture where the cell's hexagon lies, as bright as the cell's alpha: the pass
// keeps the brighter where cells overlap, so a tile in sight stays bright beside explored ones.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 size;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D background;
layout(set = 1, binding = 1) uniform sampler2D shapes;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in vec4 knowledge;

layout(location = 0) out vec4 color;

void main()
{
    vec3 terrain = texture(background, gl_FragCoord.xy / fragmentUniforms.size.xy).rgb;
    float shape = texture(shapes, textureCoordinate).a;
    color = vec4(terrain * knowledge.rgb * (knowledge.a * shape), 1.0);
}
"""

QUAD_VERTEX = """
// A knowledge cell's or an icon's quad on the map, seen from above.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 viewProjection;
} vertexUniforms;

layout(location = 0) in vec2 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in vec4 vertexColor;

layout(location = 0) out vec2 textureCoordinate;
layout(location = 1) out vec4 quadColor;

void main()
{
    textureCoordinate = vertexTextureCoordinate;
    quadColor = vertexColor;
    gl_Position = vertexUniforms.viewProjection * vec4(vertexPosition, 0.0, 1.0);
}
"""

ICON_FRAGMENT = """
// The icon's shape in its colour.
layout(set = 1, binding = 0) uniform sampler2D icons;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in vec4 tint;

layout(location = 0) out vec4 color;

void main()
{
    color = texture(icons, textureCoordinate) * tint;
}
"""

FRUSTUM_VERTEX = """
// A point of the ground the main camera sees, seen from above.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 viewProjection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;

void main()
{
    gl_Position = vertexUniforms.viewProjection * vec4(vertexPosition.xy, 0.0, 1.0);
}
"""

FRUSTUM_FRAGMENT = """
// The outline's colour.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
} fragmentUniforms;

layout(location = 0) out vec4 color;

void main()
{
    color = fragmentUniforms.color;
}
"""


def main():
    # Both pictures are sized by the panel; the terrain's is read at whole pixels.
    scene.texture("Dynamic/MinimapBackground", "RGBA_8", "256 256", filtering="Nearest")
    scene.texture("Dynamic/Minimap", "RGBA_8", "256 256")
    scene.write("Video/Textures/GUI/MinimapIcons.png", icons())

    scene.framebuffer("MinimapBackground", "Mask", ["Dynamic/MinimapBackground"])
    scene.framebuffer("Minimap", "Mask", ["Dynamic/Minimap"])

    scene.pipeline("MinimapBackground", "The terrain's colours from the heightmap, over the whole picture.",
                   "Vertex/MinimapBackground", "Fragment/MinimapBackground", "Mask", [UNIFORMS, ["texture2D"]], [2],
                   depth=False)
    scene.pipeline("MinimapFogOfWar", "The known tiles' cells of the terrain's picture, the brighter kept.",
                   "Vertex/Minimap", "Fragment/MinimapFogOfWar", "Mask",
                   [UNIFORMS, ["texture2D", "texture2D"]], [2, 2, 4], blend="Max", depth=False)
    scene.pipeline("Minimap", "The minimap's icons over the terrain by their alpha.", "Vertex/Minimap",
                   "Fragment/Minimap", "Mask", [UNIFORMS, ["texture2D"]], [2, 2, 4], blend="Add",
                   depth=False, factors=("SourceAlpha", "OneMinusSourceAlpha"))
    scene.pipeline("MinimapFrustum", "The outline of the ground the main camera sees.", "Vertex/MinimapFrustum",
                   "Fragment/MinimapFrustum", "Mask", [UNIFORMS], [3], topology="LineStrip", depth=False)

    scene.shader("Vertex/MinimapBackground.vert", BACKGROUND_VERTEX)
    scene.shader("Fragment/MinimapBackground.frag", BACKGROUND_FRAGMENT)
    scene.shader("Fragment/MinimapFogOfWar.frag", FOG_FRAGMENT)
    scene.shader("Vertex/Minimap.vert", QUAD_VERTEX)
    scene.shader("Fragment/Minimap.frag", ICON_FRAGMENT)
    scene.shader("Vertex/MinimapFrustum.vert", FRUSTUM_VERTEX)
    scene.shader("Fragment/MinimapFrustum.frag", FRUSTUM_FRAGMENT)

    scene.material("Minimap/FogOfWar", "The terrain's picture and the cells' hexagon.",
                   ["Dynamic/MinimapBackground", "GUI/MinimapIcons"])


if __name__ == "__main__":
    main()
