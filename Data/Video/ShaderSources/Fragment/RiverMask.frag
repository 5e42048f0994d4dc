#version 450

// Where a river runs, the water mask is full.
layout(location = 0) out vec4 color;

void main()
{
    color = vec4(1.0);
}
