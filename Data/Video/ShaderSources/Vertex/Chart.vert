#version 450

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
