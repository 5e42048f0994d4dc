#version 450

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
