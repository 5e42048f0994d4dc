#version 450

// Seven taps along the row for the glow's wide halo, binomial weights 1 6 15 20 15 6 1 over 64.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    float texelStep;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D image;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

const float weights[4] = float[](20.0 / 64.0, 15.0 / 64.0, 6.0 / 64.0, 1.0 / 64.0);

void main()
{
    vec2 step = vec2(1.0, 0.0) * fragmentUniforms.texelStep;
    vec3 sum = texture(image, textureCoordinate).rgb * weights[0];
    for (int tap = 1; tap < 4; ++tap) {
        sum += (texture(image, textureCoordinate + step * float(tap)).rgb +
                texture(image, textureCoordinate - step * float(tap)).rgb) * weights[tap];
    }
    // Opaque, so that the pass's blending keeps the sum as it is.
    color = vec4(sum, 1.0);
}
