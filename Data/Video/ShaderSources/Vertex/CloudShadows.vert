#version 450

// The screen quad, as the filters draw it: turned over in y, corners at -1 and 1.
layout(location = 0) in vec2 vertexPosition;

layout(location = 0) out vec2 device;

void main()
{
    device = vec2(vertexPosition.x, -vertexPosition.y);
    gl_Position = vec4(device, 0.0, 1.0);
}
