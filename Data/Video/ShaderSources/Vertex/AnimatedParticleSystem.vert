#version 450

// Flip-book particle quads: both frames' texture coordinates and the weight of the second go
// through to the fragment stage, which blends them.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 viewProjection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate0;
layout(location = 2) in vec2 vertexTextureCoordinate1;
layout(location = 3) in float vertexTextureCoordinateWeight;
layout(location = 4) in vec4 vertexColor;

layout(location = 0) out vec2 textureCoordinate0;
layout(location = 1) out vec2 textureCoordinate1;
layout(location = 2) out float weight;
layout(location = 3) out vec4 color;

void main()
{
    gl_Position = vertexUniforms.viewProjection * vec4(vertexPosition, 1.0);
    textureCoordinate0 = vertexTextureCoordinate0;
    textureCoordinate1 = vertexTextureCoordinate1;
    weight = vertexTextureCoordinateWeight;
    color = vertexColor;
}
