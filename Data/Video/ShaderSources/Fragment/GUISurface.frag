#version 450

// GUI surfaces: each of the nine slices samples its part of the texture, tinted by the
// component's colour, whose alpha carries the opacity. Its own shader, so that surfaces can
// change their look without touching every other GUI picture.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D image;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    color = texture(image, textureCoordinate) * fragmentUniforms.color;
}
