#version 450

// The picture lightened by two more, each weakened by its factor, as a screen blend does:
// 1 - (1 - a) (1 - b), which never darkens and never goes past white.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    float firstFactor;
    float secondFactor;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D picture;
layout(set = 1, binding = 1) uniform sampler2D second;
layout(set = 1, binding = 2) uniform sampler2D third;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

vec3 screen(vec3 under, vec3 over)
{
    return 1.0 - (1.0 - under) * (1.0 - over);
}

void main()
{
    vec3 result = texture(picture, textureCoordinate).rgb;
    result = screen(result, texture(second, textureCoordinate).rgb * fragmentUniforms.firstFactor);
    result = screen(result, texture(third, textureCoordinate).rgb * fragmentUniforms.secondFactor);
    color = vec4(result, 1.0);
}
