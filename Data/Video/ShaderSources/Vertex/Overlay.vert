#version 450

// The full-screen quad that lays the overlay layer onto the picture.
layout(location = 0) in vec2 vertexPosition;

layout(location = 0) out vec2 screenPosition;

void main()
{
    screenPosition = vertexPosition;
    gl_Position = vec4(vertexPosition, 0.0, 1.0);
}
