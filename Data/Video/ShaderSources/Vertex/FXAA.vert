#version 450

// The screen quad of the post-processing filters, corners at -1 and 1. The quad is drawn
// turned over in y, so that it faces the front with the pipelines' default culling; the texture
// coordinate follows the picture, (0, 0) at its top left.
layout(location = 0) in vec2 vertexPosition;

layout(location = 0) out vec2 textureCoordinate;

void main()
{
    vec2 position = vec2(vertexPosition.x, -vertexPosition.y);
    gl_Position = vec4(position, 0.0, 1.0);
    textureCoordinate = position * 0.5 + 0.5;
}
