#!/usr/bin/env python3
"""Writes the terrain's data under Data/: the tile shape the heightmap is drawn from, the two
mask textures, the scene's render targets, passes, framebuffers, pipelines, shaders and
materials, and the "Scene" blueprint. Run from anywhere; the files are kept in git, so run it
again after changing it and commit what it wrote."""

import math
import os
import random
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "Data")


def write(relative, content):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(content, bytes) else "w"
    with open(path, mode) as stream:
        stream.write(content)


def xml(relative, body):
    write(relative, '<?xml version="1.0" encoding="utf-8"?>\n' + body.strip() + "\n")


# -- Meshes: the engine's MSH format (see Ferun/Video/MeshLoader.h) -------------------------------

def msh(attributes, vertices, indices):
    out = bytearray(b"MSH1.0\x00")
    out += b"\x00"  # no bones
    stride = sum(size for _, size in attributes)
    xs = vertices[0::stride]
    ys = vertices[1::stride]
    zs = vertices[2::stride]
    low = (min(xs), min(ys), min(zs), 1.0)
    high = (max(xs), max(ys), max(zs), 1.0)
    centre = tuple((a + b) / 2 for a, b in zip(low[:3], high[:3])) + (1.0,)
    radius = max(math.dist(centre[:3], (x, y, z)) for x, y, z in zip(xs, ys, zs))
    out += struct.pack("<I", 1) + b"\x00" + struct.pack("<4f", *low) + struct.pack("<4f", *high)
    out += struct.pack("<I", 1) + b"\x00" + struct.pack("<4f", *centre) + struct.pack("<4f", 0, 0, 0, 1)
    out += struct.pack("<3f", high[0] - low[0], high[1] - low[1], high[2] - low[2])
    out += struct.pack("<I", 1) + b"\x00" + struct.pack("<4f", *centre) + struct.pack("<f", radius)
    out += struct.pack("<B", len(attributes))
    for name, size in attributes:
        out += name.encode() + b"\x00" + struct.pack("<B", size)
    out += struct.pack("<I", len(vertices)) + struct.pack("<%df" % len(vertices), *vertices)
    out += struct.pack("<I", len(indices)) + struct.pack("<%dI" % len(indices), *indices)
    return bytes(out)


# The tile shape: the centre, an inner ring and an outer ring of the six corners. Vertex k of a
# ring lies at the corner between the neighbour directions (k + 3) mod 6 and (k + 4) mod 6, that
# is at 60 ((k + 3) mod 6) + 30 degrees. Both rings start a quarter of the corner distance out:
# between tiles of one level the heightmap's build moves each corner by a quarter of the two
# neighbour offsets (110.9 units), which lands it on the hexagon's corner (147.8 units out).
# The texture coordinates stay in one quarter cell of the mask: the centre and the inner ring
# on its full-height disc, the outer ring where it has fallen to nothing.
CORNER = 256.0 / math.sqrt(3.0)
RING = CORNER - 0.25 * 256.0 * math.sqrt(3.0)
CELL = 0.125
INNER_UV = 0.055
OUTER_UV = 0.12


def dual_hexagon():
    vertices = [0.0, 0.0, 0.0, CELL, CELL, 1.0]
    for uv_radius in (INNER_UV, OUTER_UV):
        for k in range(1, 7):
            angle = math.radians(60 * ((k + 3) % 6) + 30)
            x, y = RING * math.cos(angle), RING * math.sin(angle)
            vertices += [x, y, 0.0, CELL + uv_radius * math.cos(angle), CELL - uv_radius * math.sin(angle), 1.0]
    indices = []
    for k in range(1, 7):
        n = k % 6 + 1
        indices += [0, k, n]
        indices += [k, k + 6, n + 6, k, n + 6, n]
    return msh([("vertexPosition", 3), ("vertexTextureCoordinate", 2), ("vertexIntensity", 1)], vertices, indices)


# -- Textures: 8-bit RGBA PNG -----------------------------------------------------------------------

def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows += b"\x00"
        for x in range(width):
            rows += bytes(pixel(x, y))
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(
        ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(
        b"IEND", b"")


def heightfields_mask():
    # Four by four cells, each a disc of full height (with a little relief of its own, different
    # in every cell) that falls to nothing towards the cell's edge.
    size = 256
    generator = random.Random(75)
    bumps = [[(generator.uniform(0, 1), generator.uniform(0, 1), generator.uniform(0, 6.283)) for _ in range(4)]
             for _ in range(16)]

    def pixel(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        cell = int(v * 4) * 4 + int(u * 4)
        cu, cv = (u % 0.25) - CELL, (v % 0.25) - CELL
        r = math.hypot(cu, cv)
        fall = 1.0 if r <= INNER_UV else max(0.0, 1.0 - (r - INNER_UV) / (OUTER_UV - INNER_UV))
        relief = sum(math.sin(20 * (a * cu + b * cv) / 0.25 + p) for a, b, p in bumps[cell]) / 4
        value = fall * (0.96 + 0.04 * relief)
        byte = max(0, min(255, round(value * 255)))
        return (byte, byte, byte, 255)

    return png(size, size, pixel)


def cell_mask():
    # A soft disc: the groundmaps' stamp.
    size = 64

    def pixel(x, y):
        r = math.hypot((x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5) * 2
        byte = max(0, min(255, round(255 * max(0.0, 1.0 - r) ** 0.5)))
        return (byte, byte, byte, byte)

    return png(size, size, pixel)


def water_ripples():
    # A tiling pattern of crossing waves: whole periods across the picture, so that the water's
    # flow, which shifts it by whole pictures as its phases wrap, never shows a seam.
    size = 128
    generator = random.Random(114)
    waves = [(generator.randint(1, 5), generator.randint(-5, 5), generator.uniform(0, 6.283), generator.uniform(0.4, 1))
             for _ in range(7)]
    total = sum(weight for _, _, _, weight in waves)

    def pixel(x, y):
        u, v = x / size, y / size
        value = sum(weight * math.sin(2 * math.pi * (a * u + b * v) + phase) for a, b, phase, weight in waves) / total
        byte = max(0, min(255, round(127.5 + 127.5 * value)))
        return (byte, byte, byte, 255)

    return png(size, size, pixel)


# -- Targets, passes and framebuffers -------------------------------------------------------------

def texture(name, fmt, size="1 1", display=False, filtering="Linear"):
    match = ' matchDisplayResolution="true"' if display else ""
    xml("Video/Textures/%s.xml" % name,
        '<texture format="%s" size="%s"%s wrapping="ClampToEdge" filtering="%s"/>' % (fmt, size, match, filtering))


def render_pass(name, comment, attachments):
    body = "".join('        <attachment format="%s" clear="%s"/>\n' % (fmt, "true" if clear else "false")
                   for fmt, clear in attachments)
    xml("Video/RenderPasses/%s.xml" % name, "<!-- %s -->\n<renderPass>\n    <attachments>\n%s    </attachments>\n</renderPass>"
        % (comment, body))


def framebuffer(name, pass_name, textures):
    body = "".join('        <attachment texture="%s"/>\n' % texture_name for texture_name in textures)
    xml("Video/Framebuffers/%s.xml" % name,
        "<framebuffer>\n    <renderPass>%s</renderPass>\n    <attachments>\n%s    </attachments>\n</framebuffer>"
        % (pass_name, body))


def pipeline(name, comment, vertex, fragment, pass_name, sets, layout, topology="TriangleList", blend=None,
             depth=True, factors=("One", "One"), depth_write=None):
    sets_text = "".join("        <set>%s</set>\n" % "".join("<%s/>" % binding for binding in bindings) for bindings in sets)
    layout_text = "".join('<attribute size="%d"/>' % size for size in layout)
    if blend is None:
        blending = "    <blending>false</blending>\n"
    else:
        blending = ("    <blending>true</blending>\n    <blendOperation>%s</blendOperation>\n"
                    "    <sourceBlendFactor>%s</sourceBlendFactor>\n    <destinationBlendFactor>%s</destinationBlendFactor>\n"
                    % ((blend,) + tuple(factors)))
    if depth_write is None:
        depth_write = depth
    xml("Video/Pipelines/%s.xml" % name,
        "<!-- %s -->\n<pipeline>\n    <vertexShader>%s</vertexShader>\n    <fragmentShader>%s</fragmentShader>\n"
        "    <renderPass>%s</renderPass>\n    <bindings>\n%s    </bindings>\n    <vertexLayout>%s</vertexLayout>\n"
        "    <primitiveTopology>%s</primitiveTopology>\n    <cullMode>None</cullMode>\n%s"
        "    <depthTest>%s</depthTest>\n    <depthWrite>%s</depthWrite>\n</pipeline>"
        % (comment, vertex, fragment, pass_name, sets_text, layout_text, topology, blending,
           "true" if depth else "false", "true" if depth_write else "false"))


def material(name, comment, textures):
    body = "".join('        <texture name="%s"/>\n' % texture for texture in textures)
    xml("Video/Materials/%s.xml" % name, "<!-- %s -->\n<material>\n    <textures>\n%s    </textures>\n</material>"
        % (comment, body))


def shader(relative, source):
    write("Video/ShaderSources/" + relative, "#version 450\n\n" + source.strip() + "\n")


UNIFORMS = ["vertexUniformBuffer", "fragmentUniformBuffer"]

HEIGHTMAP_VERTEX = """
// A tile shape on the map's plane: world x and y through the map's orthographic projection.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 projection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in float vertexIntensity;

layout(location = 0) out vec2 textureCoordinate;
layout(location = 1) out float intensity;

void main()
{
    textureCoordinate = vertexTextureCoordinate;
    intensity = vertexIntensity;
    gl_Position = vertexUniforms.projection * vec4(vertexPosition.xy, 0.0, 1.0);
}
"""

HEIGHTMAP_FRAGMENT = """
// The tile's level scaled by the mask: full height on its plateau, falling towards lower
// neighbours. The pass keeps the larger value where shapes overlap.
layout(set = 1, binding = 0) uniform sampler2D mask;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in float intensity;

layout(location = 0) out vec4 color;

void main()
{
    float value = intensity * texture(mask, textureCoordinate).r;
    color = vec4(value, value, value, 1.0);
}
"""

GROUNDMAP_VERTEX = """
// A stamp on the map's plane.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 projection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in vec4 vertexColor;

layout(location = 0) out vec2 textureCoordinate;
layout(location = 1) out vec4 stampColor;

void main()
{
    textureCoordinate = vertexTextureCoordinate;
    stampColor = vertexColor;
    gl_Position = vertexUniforms.projection * vec4(vertexPosition.xy, 0.0, 1.0);
}
"""

GROUNDMAP_FRAGMENT = """
// The stamp's channels weighted by the mask; the pass keeps the larger value per channel.
layout(set = 1, binding = 0) uniform sampler2D mask;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in vec4 stampColor;

layout(location = 0) out vec4 color;

void main()
{
    color = stampColor * texture(mask, textureCoordinate).r;
}
"""

GROUND_VERTEX = """
// The terrain in the camera's view, with its map position for the groundmaps.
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
layout(location = 1) in vec3 vertexNormal;
layout(location = 2) in vec4 vertexTangent;

layout(location = 0) out vec3 normal;
layout(location = 1) out vec3 toLight;
layout(location = 2) out vec2 mapCoordinate;
layout(location = 3) out float height;

void main()
{
    vec4 viewPosition = vertexUniforms.view * vec4(vertexPosition, 1.0);
    normal = mat3(vertexUniforms.view) * vertexNormal;
    toLight = vertexUniforms.lightPosition.xyz - viewPosition.xyz;
    mapCoordinate = vertexPosition.xy / max(vertexUniforms.mapExtent.xy, vec2(1.0));
    height = vertexPosition.z;
    gl_Position = vertexUniforms.viewProjection * vec4(vertexPosition, 1.0);
}
"""

GROUND_FRAGMENT = """
// Low ground sand, high ground grass, cliffs rock; the groundmaps' low-ground and cliff
// channels deepen the first and the last; lit by the scene light.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D groundmap0;
layout(set = 1, binding = 1) uniform sampler2D groundmap1;

layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 toLight;
layout(location = 2) in vec2 mapCoordinate;
layout(location = 3) in float height;

layout(location = 0) out vec4 color;

void main()
{
    vec4 kinds0 = texture(groundmap0, vec2(mapCoordinate.x, 1.0 - mapCoordinate.y));
    vec4 kinds1 = texture(groundmap1, vec2(mapCoordinate.x, 1.0 - mapCoordinate.y));
    vec3 grass = vec3(0.32, 0.45, 0.2);
    vec3 sand = vec3(0.62, 0.56, 0.4);
    vec3 rock = vec3(0.42, 0.38, 0.36);
    vec3 ground = mix(sand, grass, clamp((height + 24.0) / 32.0, 0.0, 1.0));
    ground = mix(ground, vec3(0.5, 0.45, 0.3), kinds1.b * 0.5);
    ground = mix(ground, rock, max(kinds1.a, kinds0.r * 0.5));
    float lambert = max(dot(normalize(normal), normalize(toLight)), 0.0);
    vec3 light = fragmentUniforms.ambient.rgb + lambert * fragmentUniforms.diffuse.rgb;
    color = vec4(fragmentUniforms.color.rgb * ground * light, 1.0);
}
"""

GROUND_OCCLUDER_VERTEX = """
// The terrain as a shadow caster, seen from the light camera.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 viewProjection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;

void main()
{
    gl_Position = vertexUniforms.viewProjection * vec4(vertexPosition, 1.0);
}
"""

WATER_VERTEX = """
// The water's quad on the plane z = -16, with its map point for the ripples.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 inverseModelView;
    vec4 lightPosition;
    mat4 modelView;
    mat4 modelViewProjection;
    mat4 shadowMatrix;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;

layout(location = 0) out vec2 mapPoint;
layout(location = 1) out vec3 viewPosition;

void main()
{
    mapPoint = vertexPosition.xy;
    viewPosition = (vertexUniforms.modelView * vec4(vertexPosition, 1.0)).xyz;
    gl_Position = vertexUniforms.modelViewProjection * vec4(vertexPosition, 1.0);
}
"""

WATER_FRAGMENT = """
// Two layers of ripples drifting with the flow phases, deep blue in the troughs and lighter on
// the crests, a glint where both crests meet; more opaque where the view grazes the surface.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 bounds[4];
    float flowPhase1;
    float flowPhase2;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D ripples;

layout(location = 0) in vec2 mapPoint;
layout(location = 1) in vec3 viewPosition;

layout(location = 0) out vec4 color;

void main()
{
    vec2 slow = fract(mapPoint / 1024.0 + vec2(fragmentUniforms.flowPhase1, fragmentUniforms.flowPhase1 * 0.5));
    vec2 fast = fract(mapPoint / 512.0 + vec2(-fragmentUniforms.flowPhase2, fragmentUniforms.flowPhase2));
    float wave = texture(ripples, slow).r * 0.6 + texture(ripples, fast).r * 0.4;
    vec3 deep = vec3(0.05, 0.17, 0.27);
    vec3 crest = vec3(0.22, 0.42, 0.5);
    float glint = smoothstep(0.75, 0.95, wave) * 0.3;
    float graze = 1.0 - abs(normalize(viewPosition).z);
    color = vec4(mix(deep, crest, wave) + glint, mix(0.75, 0.92, graze));
}
"""

WATER_PLAIN_VERTEX = """
// The water's quad through the camera's view-projection alone: its mask and its depth.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 viewProjection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;

void main()
{
    gl_Position = vertexUniforms.viewProjection * vec4(vertexPosition, 1.0);
}
"""

WATER_MASK_FRAGMENT = """
// Where the screen shows the water's plane.
layout(location = 0) out vec4 color;

void main()
{
    color = vec4(1.0);
}
"""

WATER_DEPTH_FRAGMENT = """
// The colour is blended away: only the surface's depth stays, for the depth fog and the depth
// of field.
layout(location = 0) out vec4 color;

void main()
{
    color = vec4(0.0);
}
"""


def main():
    write("Video/Meshes/DualHexagon.msh", dual_hexagon())
    write("Video/Textures/Terrain/HeightfieldsMask.png", heightfields_mask())
    write("Video/Textures/Terrain/CellMask.png", cell_mask())
    write("Video/Textures/Terrain/WaterRipples.png", water_ripples())

    # One byte per terrain sample: the ground reads it back.
    texture("Heightmap", "R_8")
    texture("Groundmap0", "RGBA_8")
    texture("Groundmap1", "RGBA_8")
    texture("Portrait", "RGBA_8", "64 64")
    texture("PortraitDepth", "DEPTH_32F", "64 64")
    # The portrait is drawn into its buffer; its glow pass writes the picture into "Portrait",
    # which FXAA smooths through its own scratch. The glow's blurs work at a quarter size.
    for name in ("PortraitBuffer", "PortraitFXAA", "PortraitGlow"):
        texture(name, "RGBA_8", "64 64")
    for name in ("PortraitBlur1", "PortraitBlur2"):
        texture(name, "RGBA_8", "16 16")
    texture("Overlay", "RGBA_8", display=True)
    texture("WaterMask", "RGBA_8", display=True)

    render_pass("Heightmap", "The terrain's heights, one byte a sample, cleared first.", [("R_8", True)])
    render_pass("Groundmap", "The ground kinds of one groundmap, cleared first.", [("RGBA_8", True)])
    # Large maps are drawn in several submissions: the later ones go on from what the first drew.
    render_pass("HeightmapContinue", "The heightmap drawn on from the submission before.", [("R_8", False)])
    render_pass("GroundmapContinue", "A groundmap drawn on from the submission before.", [("RGBA_8", False)])
    render_pass("Mask", "A colour target of its own, cleared when its first queue begins.", [("RGBA_8", True)])
    render_pass("Continue", "A picture and its depth drawn on from where the pass before left them.",
                [("RGBA_8", False), ("DEPTH_32F", False)])

    framebuffer("Heightmap", "Heightmap", ["Heightmap"])
    framebuffer("Groundmap0", "Groundmap", ["Groundmap0"])
    framebuffer("Groundmap1", "Groundmap", ["Groundmap1"])
    framebuffer("HeightmapContinue", "HeightmapContinue", ["Heightmap"])
    framebuffer("Groundmap0Continue", "GroundmapContinue", ["Groundmap0"])
    framebuffer("Groundmap1Continue", "GroundmapContinue", ["Groundmap1"])
    framebuffer("Occluders", "ShadowMap", ["ShadowMapColor", "ShadowMapDepth"])
    framebuffer("Portrait", "Default", ["PortraitBuffer", "PortraitDepth"])
    for name in ("PortraitSecondaryGlow", "PortraitEffects", "PortraitPrimaryGlow"):
        framebuffer(name, "Continue", ["PortraitBuffer", "PortraitDepth"])
    framebuffer("Overlay", "Mask", ["Overlay"])
    framebuffer("WaterMask", "Mask", ["WaterMask"])
    # The map is drawn into "DisplayBuffer" (make-post-effect-data.py): its glow pass writes the
    # picture into "Display", where the GUI goes on.
    framebuffer("World", "Default", ["DisplayBuffer", "DisplayDepth"])
    for name in ("WorldSecondaryGlow", "WorldContinue", "Effects", "DepthContinue", "Glow"):
        framebuffer(name, "Continue", ["DisplayBuffer", "DisplayDepth"])
    framebuffer("DisplayContinue", "Continue", ["Display", "DisplayDepth"])

    pipeline("Heightmap", "Tile shapes into the heightmap; the larger height wins where they overlap.",
             "Vertex/Heightmap", "Fragment/Heightmap", "Heightmap", [UNIFORMS, ["texture2D"]], [3, 2, 1],
             blend="Max", depth=False)
    pipeline("Groundmap", "Stamps into a groundmap; the larger weight wins per channel.", "Vertex/Groundmap",
             "Fragment/Groundmap", "Groundmap", [UNIFORMS, ["texture2D"]], [3, 2, 4], blend="Max", depth=False)
    pipeline("Ground", "The terrain's tiles, each one strip over the shared grid.", "Vertex/Ground", "Fragment/Ground",
             "Default", [UNIFORMS, ["texture2D", "texture2D"]], [3, 3, 4], topology="TriangleStrip")
    pipeline("GroundOccluder", "The terrain's tiles as shadow casters.", "Vertex/GroundOccluder",
             "Fragment/SimpleModelOccluder", "ShadowMap", [UNIFORMS], [3, -3, -4], topology="TriangleStrip")
    pipeline("Water", "The water over the ground below its plane, which the depth test leaves showing.",
             "Vertex/Water", "Fragment/Water", "Continue", [UNIFORMS, ["texture2D"]], [3], blend="Add",
             factors=("SourceAlpha", "OneMinusSourceAlpha"), depth_write=False)
    pipeline("WaterMask", "The water's plane into the water mask.", "Vertex/WaterPlain", "Fragment/WaterMask", "Mask",
             [UNIFORMS, ["texture2D"]], [3], depth=False)
    pipeline("WaterDepth", "The water's plane into the depth alone: the colour is blended away.", "Vertex/WaterPlain",
             "Fragment/WaterDepth", "Continue", [UNIFORMS], [3], blend="Add", factors=("Zero", "One"))
    pipeline("Blur", "A full-screen quad through the five-tap horizontal blur.", "Vertex/Blur",
             "Fragment/HorizontalBlur5", "ShadowMap", [UNIFORMS, ["texture2D"]], [2], depth=False)

    shader("Vertex/Heightmap.vert", HEIGHTMAP_VERTEX)
    shader("Fragment/Heightmap.frag", HEIGHTMAP_FRAGMENT)
    shader("Vertex/Groundmap.vert", GROUNDMAP_VERTEX)
    shader("Fragment/Groundmap.frag", GROUNDMAP_FRAGMENT)
    shader("Vertex/Ground.vert", GROUND_VERTEX)
    shader("Fragment/Ground.frag", GROUND_FRAGMENT)
    shader("Vertex/GroundOccluder.vert", GROUND_OCCLUDER_VERTEX)
    shader("Vertex/Water.vert", WATER_VERTEX)
    shader("Fragment/Water.frag", WATER_FRAGMENT)
    shader("Vertex/WaterPlain.vert", WATER_PLAIN_VERTEX)
    shader("Fragment/WaterMask.frag", WATER_MASK_FRAGMENT)
    shader("Fragment/WaterDepth.frag", WATER_DEPTH_FRAGMENT)

    material("Terrain/Ground", "What the terrain samples as set 1: the two groundmaps.", ["Groundmap0", "Groundmap1"])
    # The materials the map's queues bind before their items; until their own art exists they
    # sample the cell mask.
    # The overlays' materials come from make-overlay-data.py.
    for name in ("Terrain/RiverSand", "Terrain/RiverMask", "Terrain/WaterMask", "Terrain/RiverWater"):
        material(name, "Bound by the queue of the same role.", ["Terrain/CellMask"])
    material("Terrain/Water", "The water's ripples, drawn twice at two scales.", ["Terrain/WaterRipples"])
    xml("Scene/Blueprints/Scene.xml", "<!-- The game scene's root: at the map's origin. -->\n<scene position=\"0 0 0\"/>")


if __name__ == "__main__":
    main()
