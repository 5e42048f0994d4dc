#version 450

// The material's texture tinted by the vertex colour and the model colour.

layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D image;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in vec4 vertexColor;

layout(location = 0) out vec4 color;

void main()
{
    color = texture(image, textureCoordinate) * vertexColor * fragmentUniforms.color;
}
