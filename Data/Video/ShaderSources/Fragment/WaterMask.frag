#version 450

// Where the screen shows the water's plane.
layout(location = 0) out vec4 color;

void main()
{
    color = vec4(1.0);
}
