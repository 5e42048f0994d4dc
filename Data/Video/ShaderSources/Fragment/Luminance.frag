#version 450

// The colour with its luminance in the alpha channel, for the edge search of the FXAA pass.
layout(set = 1, binding = 0) uniform sampler2D image;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    vec3 picture = texture(image, textureCoordinate).rgb;
    color = vec4(picture, dot(picture, vec3(0.299, 0.587, 0.114)));
}
