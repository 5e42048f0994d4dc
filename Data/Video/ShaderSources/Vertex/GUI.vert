#version 450

// Flat geometry in pixels or in normalised units: two floats of position, two of texture
// coordinate. The transformation is a row-vector matrix uploaded row by row, which GLSL reads
// as its transpose, so it multiplies from the left here.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 transformation;
} vertexUniforms;

layout(location = 0) in vec2 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;

layout(location = 0) out vec2 textureCoordinate;

void main()
{
    gl_Position = vertexUniforms.transformation * vec4(vertexPosition, 0.0, 1.0);
    textureCoordinate = vertexTextureCoordinate;
}
