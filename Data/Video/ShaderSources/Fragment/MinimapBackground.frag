#version 450

// The terrain's colours from its heights: the low land dark, rising to the light colour on the
// heights; under the water's level the third colour, darker with the depth, and a soft coast.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 lowland;
    vec4 highland;
    vec4 water;
    float waterLevel;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D heightmap;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    float height = texture(heightmap, textureCoordinate).r;
    float level = fragmentUniforms.waterLevel;
    float rise = clamp((height - level) / max(1.0 - level, 0.0001), 0.0, 1.0);
    vec3 land = mix(fragmentUniforms.lowland.rgb, fragmentUniforms.highland.rgb, rise);
    float depth = clamp((level - height) / max(level, 0.0001), 0.0, 1.0);
    vec3 sea = fragmentUniforms.water.rgb * (1.0 - 0.35 * depth);
    float coast = smoothstep(level - 0.02, level + 0.02, height);
    color = vec4(mix(sea, land, coast), 1.0);
}
