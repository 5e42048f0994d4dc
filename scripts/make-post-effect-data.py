#!/usr/bin/env python3
"""Writes the data of the map's finishing passes under Data/: the picture the map is drawn into
before them, the fog of war's mask, tile shape, passes, pipelines and shaders, the drifting cloud
shadows' pattern, pipeline and material, and the shadow map's blur scratch. Run from anywhere; the files are kept in git, so run it again after changing it and
commit what it wrote."""

import importlib.util
import math
import os
import random

_SPEC = importlib.util.spec_from_file_location(
    "scene_data", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-scene-data.py"))
scene = importlib.util.module_from_spec(_SPEC)
_SPEC.loader.exec_module(scene)

UNIFORMS = scene.UNIFORMS


def alpha_pipeline(name, comment, vertex, fragment, pass_name, sets, layout):
    # Drawn over the picture by its alpha, without depth.
    sets_text = "".join("        <set>%s</set>\n" % "".join("<%s/>" % binding for binding in bindings) for bindings in sets)
    layout_text = "".join('<attribute size="%d"/>' % size for size in layout)
    scene.xml("Video/Pipelines/%s.xml" % name,
              "<!-- %s -->\n<pipeline>\n    <vertexShader>%s</vertexShader>\n    <fragmentShader>%s</fragmentShader>\n"
              "    <renderPass>%s</renderPass>\n    <bindings>\n%s    </bindings>\n    <vertexLayout>%s</vertexLayout>\n"
              "    <primitiveTopology>TriangleList</primitiveTopology>\n    <cullMode>None</cullMode>\n"
              "    <blending>true</blending>\n    <blendOperation>Add</blendOperation>\n"
              "    <sourceBlendFactor>SourceAlpha</sourceBlendFactor>\n"
              "    <destinationBlendFactor>OneMinusSourceAlpha</destinationBlendFactor>\n"
              "    <depthTest>false</depthTest>\n    <depthWrite>false</depthWrite>\n</pipeline>"
              % (comment, vertex, fragment, pass_name, sets_text, layout_text))


material = scene.material


def fog_tile():
    # Full inside the inner part of the quad, where the tile's hexagon lies, falling smoothly to
    # nothing at the quad's edge, the neighbours' centres.
    size = 64

    def pixel(x, y):
        u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
        r = math.hypot(u, v)
        t = min(max((r - 0.62) / (1.0 - 0.62), 0.0), 1.0)
        byte = round(255 * (1 - t * t * (3 - 2 * t)))
        return (byte, byte, byte, byte)

    return scene.png(size, size, pixel)


def clouds():
    # A tiling pattern of soft blobs: the sum of a few waves whose periods divide the picture.
    size = 128
    generator = random.Random(83)
    waves = [(generator.randint(1, 4), generator.randint(1, 4), generator.uniform(0, 6.283), generator.uniform(0.5, 1))
             for _ in range(6)]
    total = sum(weight for _, _, _, weight in waves)

    def pixel(x, y):
        u, v = x / size, y / size
        value = sum(weight * math.sin(2 * math.pi * (a * u + b * v) + phase) for a, b, phase, weight in waves) / total
        byte = max(0, min(255, round(127.5 + 127.5 * value)))
        return (byte, byte, byte, 255)

    return scene.png(size, size, pixel)


def black():
    return scene.png(4, 4, lambda x, y: (0, 0, 0, 255))


FOG_MASK_VERTEX = """
// A tile's quad on the map's plane, seen by the camera with the wider frustum.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 viewProjection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in vec4 vertexColor;

layout(location = 0) out vec2 textureCoordinate;
layout(location = 1) out vec4 knowledge;

void main()
{
    textureCoordinate = vertexTextureCoordinate;
    knowledge = vertexColor;
    gl_Position = vertexUniforms.viewProjection * vec4(vertexPosition, 1.0);
}
"""

FOG_MASK_FRAGMENT = """
// The tile's "visible" (red) and "explored" (green) values where its shape reaches; the pass
// keeps the larger value where quads overlap.
layout(set = 1, binding = 0) uniform sampler2D tileShape;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in vec4 knowledge;

layout(location = 0) out vec4 color;

void main()
{
    color = knowledge * texture(tileShape, textureCoordinate).r;
}
"""

FOG_VERTEX = """
// The ground the screen shows, as one quad on the map's plane.
layout(set = 0, binding = 0) uniform VertexUniforms {
    vec4 cameraPosition;
    mat4 viewProjection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;

void main()
{
    gl_Position = vertexUniforms.viewProjection * vec4(vertexPosition, 1.0);
}
"""

FOG_FRAGMENT = """
// Each pixel's place on the terrain from the picture's depth, looked up in the mask the wider
// camera saw: never explored lies in the dark, explored out of sight under a drifting veil.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    mat4 inverseProjection;
    mat4 inverseView;
    mat4 widenedProjection;
    mat4 view;
    float phase0;
    float phase1;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D mask;
layout(set = 1, binding = 1) uniform sampler2D depth;

layout(location = 0) out vec4 color;

void main()
{
    vec2 screen = gl_FragCoord.xy / vec2(textureSize(depth, 0));
    vec4 device = vec4(screen * 2.0 - 1.0, texture(depth, screen).r, 1.0);
    vec4 viewPoint = fragmentUniforms.inverseProjection * device;
    vec4 mapPoint = fragmentUniforms.inverseView * vec4(viewPoint.xyz / viewPoint.w, 1.0);
    vec4 seen = fragmentUniforms.widenedProjection * (fragmentUniforms.view * mapPoint);
    vec4 known = texture(mask, seen.xy / seen.w * 0.5 + 0.5);
    float visible = known.r;
    float explored = known.g;
    float drift = sin(mapPoint.x * 0.0031 + fragmentUniforms.phase0 * 6.2831853)
                * sin(mapPoint.y * 0.0027 - fragmentUniforms.phase1 * 6.2831853);
    float veil = 0.45 + 0.06 * drift;
    float darkness = (1.0 - explored) * 0.92 + explored * (1.0 - visible) * veil;
    color = vec4(0.015, 0.02, 0.035, clamp(darkness, 0.0, 1.0));
}
"""

CLOUD_VERTEX = """
// The screen quad, as the filters draw it: turned over in y, corners at -1 and 1.
layout(location = 0) in vec2 vertexPosition;

layout(location = 0) out vec2 device;

void main()
{
    device = vec2(vertexPosition.x, -vertexPosition.y);
    gl_Position = vec4(device, 0.0, 1.0);
}
"""

CLOUD_FRAGMENT = """
// Where the pixel's ray meets the map's plane, the drifting pattern darkens the ground.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    mat4 inverseProjection;
    mat4 inverseView;
    float factor;
    float offset;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D pattern;

layout(location = 0) in vec2 device;

layout(location = 0) out vec4 color;

vec3 onMap(float depth)
{
    vec4 viewPoint = fragmentUniforms.inverseProjection * vec4(device, depth, 1.0);
    return (fragmentUniforms.inverseView * vec4(viewPoint.xyz / viewPoint.w, 1.0)).xyz;
}

void main()
{
    vec3 near = onMap(1.0);
    vec3 far = onMap(0.0);
    float t = near.z / max(near.z - far.z, 0.0001);
    vec2 point = mix(near, far, clamp(t, 0.0, 1.0)).xy;
    float cloud = texture(pattern, point / 4096.0 + vec2(fragmentUniforms.offset, fragmentUniforms.offset * 0.5)).r;
    float shade = smoothstep(0.55, 0.8, cloud) * fragmentUniforms.factor * 0.5;
    color = vec4(0.0, 0.0, 0.0, shade);
}
"""


def main():
    # The map is drawn into "DisplayBuffer"; the glow pass lays the glow over it into "Display",
    # which the later passes and the GUI finish.
    scene.texture("DisplayBuffer", "RGBA_8", display=True)
    # Nothing glows apart from the picture yet: the glow source is black.
    scene.write("Video/Textures/Glow.png", black())
    # The shadow map's blur scratch, resized with the shadow map.
    scene.texture("ShadowMapBuffer", "R_32F", "1024 1024", filtering="Nearest")
    scene.texture("FogOfWarMask", "RGBA_8", display=True)
    scene.write("Video/Textures/FogOfWarTile.png", fog_tile())
    scene.write("Video/Textures/PostEffects/Clouds.png", clouds())

    scene.render_pass("FogOfWar", "The fog laid over the map's picture, which it keeps.", [("RGBA_8", False)])
    scene.framebuffer("FogOfWarMask", "Mask", ["FogOfWarMask"])
    scene.framebuffer("FogOfWar", "FogOfWar", ["DisplayBuffer"])

    scene.pipeline("FogOfWarMask", "The tiles in view as soft quads of what the player knows of them.",
                   "Vertex/FogOfWarMask", "Fragment/FogOfWarMask", "Mask", [UNIFORMS, ["texture2D"]], [3, 2, 4],
                   blend="Max", depth=False)
    alpha_pipeline("FogOfWar", "The fog over the ground the screen shows.", "Vertex/FogOfWar", "Fragment/FogOfWar",
                   "FogOfWar", [UNIFORMS, ["texture2D", "texture2D"]], [3])
    alpha_pipeline("CloudShadows", "Cloud shadows over the map, after the water.", "Vertex/CloudShadows",
                   "Fragment/CloudShadows", "Continue", [UNIFORMS, ["texture2D"]], [2])

    scene.shader("Vertex/FogOfWarMask.vert", FOG_MASK_VERTEX)
    scene.shader("Fragment/FogOfWarMask.frag", FOG_MASK_FRAGMENT)
    scene.shader("Vertex/FogOfWar.vert", FOG_VERTEX)
    scene.shader("Fragment/FogOfWar.frag", FOG_FRAGMENT)
    scene.shader("Vertex/CloudShadows.vert", CLOUD_VERTEX)
    scene.shader("Fragment/CloudShadows.frag", CLOUD_FRAGMENT)

    material("PostEffects/FogOfWar", "The fog's mask and the picture's depth.", ["FogOfWarMask", "DisplayDepth"])
    material("PostEffects/CloudShadows", "The clouds' pattern.", ["PostEffects/Clouds"])


if __name__ == "__main__":
    main()
