#version 450

// Overlay models: their colour per vertex, through the plain transformation.

layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 transformation;
} vertexUniforms;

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
