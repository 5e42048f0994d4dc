#version 450

// Turn badges spinning about their centres.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 transformation;
    float angle;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;

layout(location = 0) out vec2 textureCoordinate;

void main()
{
    vec2 offset = vertexTextureCoordinate - 0.5;
    float c = cos(vertexUniforms.angle);
    float s = sin(vertexUniforms.angle);
    textureCoordinate = vec2(c * offset.x - s * offset.y, s * offset.x + c * offset.y) + 0.5;
    gl_Position = vertexUniforms.transformation * vec4(vertexPosition, 1.0);
}
