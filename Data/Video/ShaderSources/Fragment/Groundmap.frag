#version 450

// The stamp's channels weighted by the mask; the pass keeps the larger value per channel.
layout(set = 1, binding = 0) uniform sampler2D mask;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in vec4 stampColor;

layout(location = 0) out vec4 color;

void main()
{
    color = stampColor * texture(mask, textureCoordinate).r;
}
