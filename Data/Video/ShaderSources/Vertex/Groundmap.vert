#version 450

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
