#version 450

// Glowing label text: the glyph's quad reaches two pixels beyond the glyph. Around its
// coverage a halo of the glow colour shows, as strong as the most covered texel within two
// texels; the text lies on it. The atlas is addressed in its pixels, read at level 0.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    vec4 glowColor;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D atlas;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) flat in vec4 glyphRectangle;

layout(location = 0) out vec4 color;

float coverageAt(vec2 coordinate)
{
    if (coordinate.x < glyphRectangle.x || coordinate.y < glyphRectangle.y || coordinate.x >= glyphRectangle.z ||
        coordinate.y >= glyphRectangle.w) {
        return 0.0;
    }
    return textureLod(atlas, coordinate, 0.0).r;
}

void main()
{
    float glow = 0.0;
    for (int y = -2; y <= 2; ++y) {
        for (int x = -2; x <= 2; ++x) {
            glow = max(glow, coverageAt(textureCoordinate + vec2(x, y)));
        }
    }
    float textAlpha = fragmentUniforms.color.a * coverageAt(textureCoordinate);
    float haloAlpha = fragmentUniforms.glowColor.a * glow;
    float alpha = textAlpha + haloAlpha * (1.0 - textAlpha);
    vec3 blended = alpha > 0.0
                       ? (fragmentUniforms.color.rgb * textAlpha + fragmentUniforms.glowColor.rgb * haloAlpha * (1.0 - textAlpha)) / alpha
                       : vec3(0.0);
    color = vec4(blended, alpha);
}
