#version 450

// The caster's light-space depth, which the models compare against.
layout(location = 0) out float depth;

void main()
{
    depth = gl_FragCoord.z;
}
