#!/usr/bin/env python3
"""Writes the map overlays' data under Data/: their meshes, textures, materials, pipelines and
GLSL sources, and the scene's named colours. Run from anywhere; the files are kept in git, so
run it again after changing it and commit what it wrote. Uses the writers of make-scene-data.py."""

import importlib.util
import math
import os

_spec = importlib.util.spec_from_file_location(
    "scene_data", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-scene-data.py"))
scene_data = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(scene_data)
write, xml, msh, png, shader = scene_data.write, scene_data.xml, scene_data.msh, scene_data.png, scene_data.shader

COLORED = [("vertexPosition", 3), ("vertexTextureCoordinate", 2), ("vertexColor", 4)]
TEXTURED = [("vertexPosition", 3), ("vertexTextureCoordinate", 2)]
WHITE = [1.0, 1.0, 1.0, 1.0]


# -- Meshes ----------------------------------------------------------------------------------------

def selection_circle():
    # A flat ring of unit outer radius (the model scales it to the unit's size), 48 segments.
    vertices, indices = [], []
    segments = 48
    for k in range(segments + 1):
        angle = 2 * math.pi * k / segments
        c, s = math.cos(angle), math.sin(angle)
        u = k / segments
        vertices += [c, s, 0.0, u, 0.0] + WHITE
        vertices += [0.8 * c, 0.8 * s, 0.0, u, 1.0] + WHITE
    for k in range(segments):
        b = 2 * k
        indices += [b, b + 1, b + 3, b + 3, b + 2, b]
    return msh(COLORED, vertices, indices)


def target_arrow():
    # A four-sided arrow head pointing down: its tip at the origin, its base a unit up.
    vertices, indices = [], []
    base = [(1, 0), (0, 1), (-1, 0), (0, -1)]
    for k in range(4):
        (x0, y0), (x1, y1) = base[k], base[(k + 1) % 4]
        shade = 0.7 + 0.3 * (k % 2)
        color = [shade, shade, shade, 1.0]
        b = len(vertices) // 9
        vertices += [0.0, 0.0, -1.0, 0.5, 1.0] + color
        vertices += [0.5 * x0, 0.5 * y0, 1.0, 0.0, 0.0] + color
        vertices += [0.5 * x1, 0.5 * y1, 1.0, 1.0, 0.0] + color
        indices += [b, b + 1, b + 2]
    b = len(vertices) // 9
    for x, y in base:
        vertices += [0.5 * x, 0.5 * y, 1.0, 0.5, 0.5] + WHITE
    indices += [b, b + 1, b + 2, b + 2, b + 3, b]
    return msh(COLORED, vertices, indices)


def tile_marker():
    # A diamond of unit size: eight faces around a vertical axis.
    vertices, indices = [], []
    ring = [(math.cos(k * math.pi / 2), math.sin(k * math.pi / 2)) for k in range(4)]
    for k in range(4):
        (x0, y0), (x1, y1) = ring[k], ring[(k + 1) % 4]
        for tip in (1.0, -1.0):
            shade = 0.75 + 0.25 * tip * (1 if k % 2 else 0.5)
            color = [shade, shade, shade, 1.0]
            b = len(vertices) // 9
            vertices += [0.0, 0.0, tip, 0.5, 0.0] + color
            vertices += [0.5 * x0, 0.5 * y0, 0.0, 0.0, 1.0] + color
            vertices += [0.5 * x1, 0.5 * y1, 0.0, 1.0, 1.0] + color
            indices += [b, b + 1, b + 2]
    return msh(COLORED, vertices, indices)


def quad_textured_3d():
    # The unit quad from (-1, -1) to (1, 1) on the plane z = 0.
    vertices = [-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, 1, 1, 0, 1, 1, -1, 1, 0, 0, 1]
    return msh(TEXTURED, [float(v) for v in vertices], [0, 1, 2, 2, 3, 0])


# -- Textures --------------------------------------------------------------------------------------

def white():
    return png(4, 4, lambda x, y: (255, 255, 255, 255))


def ring():
    # A soft ring at 80 to 95 % of the radius.
    size = 64

    def pixel(x, y):
        r = math.hypot((x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5) * 2
        a = max(0.0, 1.0 - abs(r - 0.875) / 0.1)
        return (255, 255, 255, round(255 * a))

    return png(size, size, pixel)


def hexagon():
    # A pointy-topped hexagon filling the quad's middle, faint inside and bright at its rim.
    size = 64

    def pixel(x, y):
        u = ((x + 0.5) / size - 0.5) * 2 * 1.25
        v = ((y + 0.5) / size - 0.5) * 2 * 1.25 * 222 / 256
        # Distance to the hexagon's edge in units of its inner radius.
        d = max(abs(u), abs(u) * 0.5 + abs(v) * math.sqrt(3) / 2 * 256 / 222 * 0.866 / 0.75)
        inside = 0.35 if d < 0.9 else (1.0 if d < 1.0 else 0.0)
        return (255, 255, 255, round(255 * inside))

    return png(size, size, pixel)


def band():
    # Across the first texture coordinate: bright at the border's side, fading outwards.
    width = 32

    def pixel(x, y):
        u = (x + 0.5) / width
        return (255, 255, 255, round(255 * (1 - u) ** 1.5))

    return png(width, 4, pixel)


def border_band():
    # Across the second texture coordinate: strong along the owned tile's edge, gone halfway to
    # the neighbour's centre.
    height = 32

    def pixel(x, y):
        v = (y + 0.5) / height
        return (255, 255, 255, round(255 * 0.8 * (1 - v) ** 2))

    return png(4, height, pixel)


# -- Shaders ---------------------------------------------------------------------------------------

DEFAULT_VERTEX_UNIFORMS = """
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 transformation;
} vertexUniforms;
"""

DEFAULT_FRAGMENT_UNIFORMS = """
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
} fragmentUniforms;
"""

SHADERS = {
    "Vertex/Overlay3D.vert": """
// Overlay models: their colour per vertex, through the plain transformation.
""" + DEFAULT_VERTEX_UNIFORMS + """
layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in vec4 vertexColor;

layout(location = 0) out vec2 textureCoordinate;
layout(location = 1) out vec4 color;

void main()
{
    textureCoordinate = vertexTextureCoordinate;
    color = vertexColor;
    gl_Position = vertexUniforms.transformation * vec4(vertexPosition, 1.0);
}
""",
    "Fragment/Overlay3D.frag": """
// The material's texture tinted by the vertex colour and the model colour.
""" + DEFAULT_FRAGMENT_UNIFORMS + """
layout(set = 1, binding = 0) uniform sampler2D image;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in vec4 vertexColor;

layout(location = 0) out vec4 color;

void main()
{
    color = texture(image, textureCoordinate) * vertexColor * fragmentUniforms.color;
}
""",
    "Vertex/DefaultTexturedOverlay.vert": """
// Flat textured quads through the overlay camera.
""" + DEFAULT_VERTEX_UNIFORMS + """
layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;

layout(location = 0) out vec2 textureCoordinate;

void main()
{
    textureCoordinate = vertexTextureCoordinate;
    gl_Position = vertexUniforms.transformation * vec4(vertexPosition, 1.0);
}
""",
    "Fragment/DefaultTexturedOverlay.frag": """
// The material's texture tinted by the model colour.
""" + DEFAULT_FRAGMENT_UNIFORMS + """
layout(set = 1, binding = 0) uniform sampler2D image;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    color = texture(image, textureCoordinate) * fragmentUniforms.color;
}
""",
    "Fragment/MinimalColoredTextured.frag": """
// The material's texture tinted by the vertex colour.
layout(set = 1, binding = 0) uniform sampler2D image;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in vec4 vertexColor;

layout(location = 0) out vec4 color;

void main()
{
    color = texture(image, textureCoordinate) * vertexColor;
}
""",
    "Vertex/MovementLine.vert": """
// Ribbons whose vertices carry their own opacity.
""" + DEFAULT_VERTEX_UNIFORMS + """
layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in float vertexAlpha;

layout(location = 0) out vec2 textureCoordinate;
layout(location = 1) out float alpha;

void main()
{
    textureCoordinate = vertexTextureCoordinate;
    alpha = vertexAlpha;
    gl_Position = vertexUniforms.transformation * vec4(vertexPosition, 1.0);
}
""",
    "Fragment/MovementLine.frag": """
// Chevrons running along the ribbon (u along it, v across) with the time, soft at its sides.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    float time;
} fragmentUniforms;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in float alpha;

layout(location = 0) out vec4 color;

void main()
{
    float across = abs(textureCoordinate.y * 2.0 - 1.0);
    float chevron = fract(textureCoordinate.x - fragmentUniforms.time - across * 0.25);
    float shape = smoothstep(1.0, 0.7, across) * (0.55 + 0.45 * step(0.5, chevron));
    color = vec4(fragmentUniforms.color.rgb, fragmentUniforms.color.a * alpha * shape);
}
""",
    "Vertex/MovementLineCounter.vert": """
// Turn badges spinning about their centres.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 transformation;
    float angle;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;

layout(location = 0) out vec2 textureCoordinate;

void main()
{
    vec2 offset = vertexTextureCoordinate - 0.5;
    float c = cos(vertexUniforms.angle);
    float s = sin(vertexUniforms.angle);
    textureCoordinate = vec2(c * offset.x - s * offset.y, s * offset.x + c * offset.y) + 0.5;
    gl_Position = vertexUniforms.transformation * vec4(vertexPosition, 1.0);
}
""",
    "Vertex/Grid.vert": """
// The ground quad under the camera, handing its map position on.
""" + DEFAULT_VERTEX_UNIFORMS + """
layout(location = 0) in vec3 vertexPosition;

layout(location = 0) out vec2 mapPosition;

void main()
{
    mapPosition = vertexPosition.xy;
    gl_Position = vertexUniforms.transformation * vec4(vertexPosition, 1.0);
}
""",
    "Fragment/Grid.frag": """
// Hex lines: where the nearest and the second nearest tile centre are equally far. Centres lie
// 256 apart in a row, rows 222 apart, odd rows shifted by half a column.
layout(location = 0) in vec2 mapPosition;

layout(location = 0) out vec4 color;

void main()
{
    float row = floor(mapPosition.y / 222.0);
    float nearest = 1e9;
    float second = 1e9;
    for (float r = row - 1.0; r <= row + 1.0; r += 1.0) {
        float shift = mod(r, 2.0) * 128.0;
        float column = floor((mapPosition.x - shift) / 256.0);
        for (float c = column - 1.0; c <= column + 1.0; c += 1.0) {
            vec2 centre = vec2(c * 256.0 + 128.0 + shift, r * 222.0 + 111.0);
            float d = distance(mapPosition, centre);
            if (d < nearest) {
                second = nearest;
                nearest = d;
            } else if (d < second) {
                second = d;
            }
        }
    }
    float line = 1.0 - smoothstep(0.0, 6.0, second - nearest);
    color = vec4(1.0, 1.0, 1.0, 0.35 * line);
}
""",
    "Vertex/RallyLine.vert": """
// The rally ribbon through the scene camera.
""" + DEFAULT_VERTEX_UNIFORMS + """
layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in float vertexAlpha;

layout(location = 0) out vec2 textureCoordinate;
layout(location = 1) out float alpha;

void main()
{
    textureCoordinate = vertexTextureCoordinate;
    alpha = vertexAlpha;
    gl_Position = vertexUniforms.transformation * vec4(vertexPosition, 1.0);
}
""",
    "Vertex/Overlay.vert": """
// The full-screen quad that lays the overlay layer onto the picture.
layout(location = 0) in vec2 vertexPosition;

layout(location = 0) out vec2 screenPosition;

void main()
{
    screenPosition = vertexPosition;
    gl_Position = vec4(vertexPosition, 0.0, 1.0);
}
""",
    "Fragment/Overlay.frag": """
// The pixel's ray from the scene camera meets the map plane; the overlay camera's picture of
// that point is what the layer holds there.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    mat4 inverseProjection;
    mat4 inverseView;
    mat4 overlayProjection;
    mat4 overlayView;
    vec4 mapExtent;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D image;

layout(location = 0) in vec2 screenPosition;

layout(location = 0) out vec4 color;

void main()
{
    mat4 inverse = fragmentUniforms.inverseView * fragmentUniforms.inverseProjection;
    vec4 near = inverse * vec4(screenPosition, 0.0, 1.0);
    vec4 far = inverse * vec4(screenPosition, 1.0, 1.0);
    vec3 a = near.xyz / near.w;
    vec3 b = far.xyz / far.w;
    if (abs(b.z - a.z) < 1e-6) {
        discard;
    }
    float t = a.z / (a.z - b.z);
    if (t < 0.0) {
        discard;
    }
    vec3 ground = mix(a, b, t);
    vec4 clip = fragmentUniforms.overlayProjection * fragmentUniforms.overlayView * vec4(ground, 1.0);
    vec2 layer = clip.xy / clip.w * 0.5 + 0.5;
    color = texture(image, layer);
}
""",
}


# -- Pipelines -------------------------------------------------------------------------------------

def pipeline(name, comment, vertex, fragment, pass_name, layout, topology="TriangleList", depth_test=False):
    layout_text = "".join('<attribute size="%d"/>' % size for size in layout)
    if pass_name == "Mask":
        # The layer keeps its coverage in alpha (cleared to nothing), its colours weighted by it.
        blend = ("    <blending>true</blending>\n    <sourceAlphaBlendFactor>One</sourceAlphaBlendFactor>\n"
                 "    <destinationAlphaBlendFactor>OneMinusSourceAlpha</destinationAlphaBlendFactor>\n")
    elif name == "Overlay":
        # The layer's colours are weighted by its coverage already.
        blend = ("    <blending>true</blending>\n    <sourceBlendFactor>One</sourceBlendFactor>\n"
                 "    <destinationBlendFactor>OneMinusSourceAlpha</destinationBlendFactor>\n")
    else:
        blend = "    <blending>true</blending>\n"
    xml("Video/Pipelines/%s.xml" % name,
        "<!-- %s -->\n<pipeline>\n    <vertexShader>%s</vertexShader>\n    <fragmentShader>%s</fragmentShader>\n"
        "    <renderPass>%s</renderPass>\n    <bindings>\n"
        "        <set><vertexUniformBuffer/><fragmentUniformBuffer/></set>\n        <set><texture2D/></set>\n"
        "    </bindings>\n    <vertexLayout>%s</vertexLayout>\n    <primitiveTopology>%s</primitiveTopology>\n"
        "    <cullMode>None</cullMode>\n%s    <depthTest>%s</depthTest>\n"
        "    <depthWrite>false</depthWrite>\n</pipeline>"
        % (comment, vertex, fragment, pass_name, layout_text, topology, blend, "true" if depth_test else "false"))


def material(name, texture, comment):
    xml("Video/Materials/%s.xml" % name,
        "<!-- %s -->\n<material>\n    <textures>\n        <texture name=\"%s\"/>\n    </textures>\n</material>"
        % (comment, texture))


def main():
    write("Video/Meshes/Overlay/SelectionCircle.msh", selection_circle())
    write("Video/Meshes/Overlay/TargetArrow.msh", target_arrow())
    write("Video/Meshes/Overlay/TileMarker.msh", tile_marker())
    write("Video/Meshes/QuadTextured3D.msh", quad_textured_3d())

    write("Video/Textures/Overlay/White.png", white())
    write("Video/Textures/Overlay/Ring.png", ring())
    write("Video/Textures/Overlay/Hexagon.png", hexagon())
    write("Video/Textures/Overlay/Band.png", band())
    write("Video/Textures/Overlay/BorderBand.png", border_band())

    for relative, source in SHADERS.items():
        shader(relative, source)

    pipeline("Overlay3D", "Overlay models in the scene: blended, tested against the scene's depth.",
             "Vertex/Overlay3D", "Fragment/Overlay3D", "Default", [3, 2, 4], depth_test=True)
    pipeline("MovementLineAttackArrow", "The path's attack arrow: pairs of vertices drawn as a strip.",
             "Vertex/Overlay3D", "Fragment/Overlay3D", "Default", [3, 2, 4], "TriangleStrip", depth_test=True)
    pipeline("DefaultTexturedOverlay", "Flat textured quads into the overlay layer.", "Vertex/DefaultTexturedOverlay",
             "Fragment/DefaultTexturedOverlay", "Mask", [3, 2])
    pipeline("MinimalColoredTexturedOverlay", "Flat ribbons coloured per vertex into the overlay layer.",
             "Vertex/Overlay3D", "Fragment/MinimalColoredTextured", "Mask", [3, 2, 4])
    pipeline("MovementLine", "The path's travel curve into the overlay layer, drawn as a strip.",
             "Vertex/MovementLine", "Fragment/MovementLine", "Mask", [3, 2, 1], "TriangleStrip")
    pipeline("MovementLineCounter", "The path's turn badges into the overlay layer.", "Vertex/MovementLineCounter",
             "Fragment/DefaultTexturedOverlay", "Mask", [3, 2])
    pipeline("Grid", "The hex grid over the ground the camera sees, into the overlay layer.", "Vertex/Grid",
             "Fragment/Grid", "Mask", [3])
    pipeline("Overlay", "The overlay layer laid onto the picture by one full-screen quad.", "Vertex/Overlay",
             "Fragment/Overlay", "Default", [2])
    pipeline("RallyLine", "A city's rally ribbon in the scene, drawn as a strip.", "Vertex/RallyLine",
             "Fragment/MovementLine", "Default", [3, 2, 1], "TriangleStrip", depth_test=True)

    for name, texture, comment in [
            ("Overlay/Overlay", "Overlay", "The overlay layer, sampled by the composite quad."),
            ("Overlay/Grid", "Overlay/White", "Bound by the grid's queue; the lines are drawn by the shader."),
            ("Overlay/MovementLine", "Overlay/White", "Bound by the travel curve's queue."),
            ("Overlay/MovementLineCounter", "Overlay/Ring", "Bound by the turn badges' queue."),
            ("Overlay/RallyLine", "Overlay/White", "Bound by the rally lines' queue."),
            ("Overlay/SelectionCircle", "Overlay/White", "The selection ring."),
            ("Overlay/TargetArrow", "Overlay/White", "The arrow over the target tile."),
            ("Overlay/TileMarker", "Overlay/White", "Markers on quest and marked tiles."),
            ("Overlay/TargetCircleValid", "Overlay/Ring", "The target ring on a tile the action may target."),
            ("Overlay/TargetCircleInvalid", "Overlay/Ring", "The target ring on a tile the action may not target."),
            ("Overlay/MovementArea", "Overlay/White", "The reachable area's outline."),
            ("Overlay/MovementLineCounterLine", "Overlay/White", "The poles where turns end."),
            ("Overlay/MovementLineAttackArrow", "Overlay/White", "The arrow to the attacked or captured unit."),
            ("Overlay/AttackHighlight", "Overlay/Hexagon", "Tiles an action or attack may target."),
            ("Overlay/TipHighlight", "Overlay/Hexagon", "Tiles a tip points at."),
            ("Overlay/Border", "Overlay/BorderBand", "Borders of a city's land."),
            ("Overlay/OutpostBorder", "Overlay/BorderBand", "Borders of an outpost's land."),
            ("Overlay/CliffHighlights", "Overlay/White", "Strips under cliffs.")]:
        material(name, texture, comment)

    xml("Core/Colors/Scene.xml",
        "<!-- The overlays' colours: own and valid, enemy and attack, capture, ally. -->\n<colors>\n"
        '\t<color name="Green" value="0.2 0.85 0.3 1"/>\n\t<color name="Red" value="0.9 0.15 0.12 1"/>\n'
        '\t<color name="Blue" value="0.2 0.45 0.95 1"/>\n\t<color name="Turquoise" value="0.15 0.8 0.75 1"/>\n'
        "</colors>")


if __name__ == "__main__":
    main()
