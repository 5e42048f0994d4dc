#version 450

// Flat textured quads through the overlay camera.

layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 transformation;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;

layout(location = 0) out vec2 textureCoordinate;

void main()
{
    textureCoordinate = vertexTextureCoordinate;
    gl_Position = vertexUniforms.transformation * vec4(vertexPosition, 1.0);
}
