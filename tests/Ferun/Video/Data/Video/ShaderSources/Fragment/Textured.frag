#version 450

layout(set = 1, binding = 0) uniform sampler2D image;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    color = texture(image, textureCoordinate);
}
