#version 450

// The source as it is.
layout(set = 1, binding = 0) uniform sampler2D image;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    color = texture(image, textureCoordinate);
}
