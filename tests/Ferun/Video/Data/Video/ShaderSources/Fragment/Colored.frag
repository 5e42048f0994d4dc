#version 450

// One colour a draw, from its uniform buffer.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
} fragmentUniforms;

layout(location = 0) out vec4 color;

void main()
{
    color = fragmentUniforms.color;
}
