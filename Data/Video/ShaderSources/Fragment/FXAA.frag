#version 450

// Edge smoothing from the luminance in the alpha channel. A pixel whose four neighbours differ
// from it by little is left alone. Otherwise the edge runs along the direction in which the
// luminance changes least, and the pixel takes in its neighbour across the edge on the steeper
// side, the more the further its own luminance lies from its neighbours' average.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    // 1 / width, 1 / height, 0, 1.
    vec4 texelSize;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D image;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

// Contrast below the larger of these is no edge.
const float absoluteThreshold = 0.0312;
const float relativeThreshold = 0.125;

void main()
{
    vec2 texel = fragmentUniforms.texelSize.xy;
    vec4 center = texture(image, textureCoordinate);
    float north = texture(image, textureCoordinate - vec2(0.0, texel.y)).a;
    float south = texture(image, textureCoordinate + vec2(0.0, texel.y)).a;
    float west = texture(image, textureCoordinate - vec2(texel.x, 0.0)).a;
    float east = texture(image, textureCoordinate + vec2(texel.x, 0.0)).a;
    float lowest = min(center.a, min(min(north, south), min(west, east)));
    float highest = max(center.a, max(max(north, south), max(west, east)));
    float range = highest - lowest;
    if (range < max(absoluteThreshold, highest * relativeThreshold)) {
        color = vec4(center.rgb, 1.0);
        return;
    }
    // Along a horizontal edge the luminance changes from north to south.
    bool horizontal = abs(north + south - 2.0 * center.a) >= abs(west + east - 2.0 * center.a);
    float before = horizontal ? north : west;
    float after = horizontal ? south : east;
    float side = abs(before - center.a) >= abs(after - center.a) ? -1.0 : 1.0;
    vec2 across = horizontal ? vec2(0.0, texel.y) : vec2(texel.x, 0.0);
    float average = (north + south + west + east) * 0.25;
    float blend = clamp(abs(average - center.a) / range, 0.0, 1.0);
    // The filtered read between the pixel and its neighbour mixes the two.
    color = vec4(texture(image, textureCoordinate + across * side * blend).rgb, 1.0);
}
