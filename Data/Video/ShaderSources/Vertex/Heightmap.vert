#version 450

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
