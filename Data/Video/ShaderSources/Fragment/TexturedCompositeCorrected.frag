#version 450

// The last step of every frame: the offscreen picture onto the swap-chain image with the
// player's picture settings. Each setting is neutral at 0.5 and runs from 0 to 1.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    float brightness;
    float contrast;
    float gamma;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D image;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    vec3 picture = texture(image, textureCoordinate).rgb;
    // Brightness shifts by up to half the range either way.
    picture += fragmentUniforms.brightness - 0.5;
    // Contrast scales around middle grey, from flat (0) to twice as steep (1).
    picture = (picture - 0.5) * (fragmentUniforms.contrast * 2.0) + 0.5;
    // Gamma bends the curve: exponents from 2 (darker) through 1 to 0.5 (lighter).
    float exponent = pow(2.0, 1.0 - 2.0 * fragmentUniforms.gamma);
    picture = pow(clamp(picture, 0.0, 1.0), vec3(exponent));
    color = vec4(picture, 1.0);
}
