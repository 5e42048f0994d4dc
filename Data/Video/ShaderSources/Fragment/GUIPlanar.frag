#version 450

// Video frames: red, green and blue come from three one-channel planes, as the decoder gives
// them, tinted by the component's colour, whose alpha carries the opacity.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D redPlane;
layout(set = 1, binding = 1) uniform sampler2D greenPlane;
layout(set = 1, binding = 2) uniform sampler2D bluePlane;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    color = vec4(texture(redPlane, textureCoordinate).r, texture(greenPlane, textureCoordinate).r,
                 texture(bluePlane, textureCoordinate).r, 1.0) * fragmentUniforms.color;
}
