#version 450

// A material of two textures: the first as it is, the second at half strength on top.
layout(set = 1, binding = 0) uniform sampler2D first;
layout(set = 1, binding = 1) uniform sampler2D second;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    color = vec4(texture(first, textureCoordinate).rgb + 0.5 * texture(second, textureCoordinate).rgb, 1.0);
}
