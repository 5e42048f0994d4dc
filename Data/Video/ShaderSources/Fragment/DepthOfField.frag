#version 450

// The blurred picture over the sharp one as far as the depth lies from the focus: a quarter of
// the depth range away is fully blurred, times the strength. The pass blends by the alpha.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    float strength;
    float focusDepth;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D blurred;
layout(set = 1, binding = 1) uniform sampler2D depth;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    float distance = abs(texture(depth, textureCoordinate).r - fragmentUniforms.focusDepth);
    float amount = clamp(distance * 4.0, 0.0, 1.0) * fragmentUniforms.strength;
    color = vec4(texture(blurred, textureCoordinate).rgb, amount);
}
