#version 450

// The colour is blended away: only the surface's depth stays, for the depth fog and the depth
// of field.
layout(location = 0) out vec4 color;

void main()
{
    color = vec4(0.0);
}
