#version 450

// The caster's light-space depth where its occluder palette is opaque; light passes elsewhere.
layout(set = 1, binding = 0) uniform sampler2D occluderPalette;

layout(location = 0) in vec2 paletteCoordinate;

layout(location = 0) out float depth;

void main()
{
    if (texture(occluderPalette, paletteCoordinate).a < 0.5) {
        discard;
    }
    depth = gl_FragCoord.z;
}
