#version 450

// The outline's colour.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
} fragmentUniforms;

layout(location = 0) out vec4 color;

void main()
{
    color = fragmentUniforms.color;
}
