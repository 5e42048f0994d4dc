#version 450

// GUI images with a glow: the quad reaches two units beyond the image on every side, and its
// texture coordinates beyond 0 and 1 there. Around every covered texel a halo of the glow
// colour shows, as strong as the most covered texel within two pixels; the image lies on it.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    vec4 glowColor;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D image;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

float coverageAt(vec2 coordinate)
{
    if (any(lessThan(coordinate, vec2(0.0))) || any(greaterThan(coordinate, vec2(1.0)))) {
        return 0.0;
    }
    return texture(image, coordinate).a;
}

void main()
{
    // One pixel in texture coordinates, so the halo is as wide on a stretched image as on any.
    vec2 pixel = fwidth(textureCoordinate);
    float glow = 0.0;
    for (int y = -2; y <= 2; ++y) {
        for (int x = -2; x <= 2; ++x) {
            glow = max(glow, coverageAt(textureCoordinate + vec2(x, y) * pixel));
        }
    }
    vec4 picture = coverageAt(textureCoordinate) > 0.0 ? texture(image, textureCoordinate) * fragmentUniforms.color
                                                       : vec4(0.0);
    float haloAlpha = fragmentUniforms.glowColor.a * glow;
    float alpha = picture.a + haloAlpha * (1.0 - picture.a);
    vec3 blended = alpha > 0.0 ? (picture.rgb * picture.a + fragmentUniforms.glowColor.rgb * haloAlpha * (1.0 - picture.a)) / alpha
                               : vec3(0.0);
    color = vec4(blended, alpha);
}
