#version 450

// A knowledge cell's or an icon's quad on the map, seen from above.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 viewProjection;
} vertexUniforms;

layout(location = 0) in vec2 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in vec4 vertexColor;

layout(location = 0) out vec2 textureCoordinate;
layout(location = 1) out vec4 quadColor;

void main()
{
    textureCoordinate = vertexTextureCoordinate;
    quadColor = vertexColor;
    gl_Position = vertexUniforms.viewProjection * vec4(vertexPosition, 0.0, 1.0);
}
