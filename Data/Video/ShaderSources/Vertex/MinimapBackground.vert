#version 450

// The screen quad over the whole picture; the heightmap's first row is the map's top.
layout(location = 0) in vec2 vertexPosition;

layout(location = 0) out vec2 textureCoordinate;

void main()
{
    textureCoordinate = vertexPosition * 0.5 + 0.5;
    gl_Position = vec4(vertexPosition, 0.0, 1.0);
}
