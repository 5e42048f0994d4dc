#version 450

// The icon's shape in its colour.
layout(set = 1, binding = 0) uniform sampler2D icons;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in vec4 tint;

layout(location = 0) out vec4 color;

void main()
{
    color = texture(icons, textureCoordinate) * tint;
}
