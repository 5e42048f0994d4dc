#!/usr/bin/env python3
"""Writes the statistics chart's data under Data/: the pipeline "Chart", its GLSL sources and the
texture "GUI/Line" that runs across each line. Run from anywhere; the files are kept in git, so
run it again after changing it and commit what it wrote. Uses the writers of make-scene-data.py."""

import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "scene_data", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-scene-data.py"))
scene_data = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(scene_data)
write, xml, png, shader = scene_data.write, scene_data.xml, scene_data.png, scene_data.shader

VERTEX = """
// The chart's lines: two floats of position in the chart's units (origin at its top-left corner),
// two of texture coordinate (v across the line) and the series' colour. The transformation is a
// row-vector matrix uploaded row by row, which GLSL reads as its transpose, so it multiplies
// from the left here.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 transformation;
} vertexUniforms;

layout(location = 0) in vec2 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in vec4 vertexColor;

layout(location = 0) out vec2 textureCoordinate;
layout(location = 1) out vec4 color;
layout(location = 2) out float x;
// The x of the triangle's first vertex: within a line every vertex of a triangle lies at or
// right of it, the two triangles that join one series' end to the next one's start run back
// to the left edge.
layout(location = 3) flat out float firstX;

void main()
{
    gl_Position = vertexUniforms.transformation * vec4(vertexPosition, 0.0, 1.0);
    textureCoordinate = vertexTextureCoordinate;
    color = vertexColor;
    x = vertexPosition.x;
    firstX = vertexPosition.x;
}
"""

FRAGMENT = """
// The lines left of the reveal position, tinted by their colour; the joins between series are
// left out (they run leftwards further than a line's width).
layout(set = 0, binding = 1) uniform FragmentUniforms {
    float revealPosition;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D line;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in vec4 color;
layout(location = 2) in float x;
layout(location = 3) flat in float firstX;

layout(location = 0) out vec4 outColor;

void main()
{
    if (x > fragmentUniforms.revealPosition || x < firstX - 4.0) {
        discard;
    }
    outColor = texture(line, textureCoordinate) * color;
}
"""


def line_texture():
    # Opaque in the middle, fading to nothing at both edges across its height.
    height = 16

    def pixel(x, y):
        distance = abs((y + 0.5) / height - 0.5) * 2
        alpha = max(0.0, min(1.0, (1.0 - distance) * 2.0))
        return (255, 255, 255, round(255 * alpha))

    return png(4, height, pixel)


def main():
    shader("Vertex/Chart.vert", VERTEX)
    shader("Fragment/Chart.frag", FRAGMENT)
    write("Video/Textures/GUI/Line.png", line_texture())
    xml("Video/Pipelines/Chart.xml",
        "<!-- The statistics chart's lines: one strip of every series, blended over the panel. -->\n<pipeline>\n"
        "    <vertexShader>Vertex/Chart</vertexShader>\n    <fragmentShader>Fragment/Chart</fragmentShader>\n"
        "    <renderPass>Default</renderPass>\n    <bindings>\n"
        "        <set><vertexUniformBuffer/><fragmentUniformBuffer/></set>\n        <set><texture2D/></set>\n"
        "    </bindings>\n"
        '    <vertexLayout><attribute size="2"/><attribute size="2"/><attribute size="4"/></vertexLayout>\n'
        "    <primitiveTopology>TriangleStrip</primitiveTopology>\n    <cullMode>None</cullMode>\n"
        "    <blending>true</blending>\n    <depthTest>false</depthTest>\n    <depthWrite>false</depthWrite>\n"
        "</pipeline>")


if __name__ == "__main__":
    main()
