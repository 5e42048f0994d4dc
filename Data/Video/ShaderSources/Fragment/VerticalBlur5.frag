#version 450

// Five taps down the column, binomial weights 1 4 6 4 1 over 16; taps fall on texel centres.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    float texelStep;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D image;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

const float weights[3] = float[](6.0 / 16.0, 4.0 / 16.0, 1.0 / 16.0);

void main()
{
    vec2 step = vec2(0.0, 1.0) * fragmentUniforms.texelStep;
    vec3 sum = texture(image, textureCoordinate).rgb * weights[0];
    for (int tap = 1; tap < 3; ++tap) {
        sum += (texture(image, textureCoordinate + step * float(tap)).rgb +
                texture(image, textureCoordinate - step * float(tap)).rgb) * weights[tap];
    }
    // Opaque, so that the pass's blending keeps the sum as it is.
    color = vec4(sum, 1.0);
}
