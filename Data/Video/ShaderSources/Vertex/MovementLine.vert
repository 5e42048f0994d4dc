#version 450

// Ribbons whose vertices carry their own opacity.

layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 transformation;
} vertexUniforms;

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
