#version 450

// Positions already in clip space: draws without a uniform buffer.
layout(location = 0) in vec2 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;

layout(location = 0) out vec2 textureCoordinate;

void main()
{
    gl_Position = vec4(vertexPosition, 0.0, 1.0);
    textureCoordinate = vertexTextureCoordinate;
}
