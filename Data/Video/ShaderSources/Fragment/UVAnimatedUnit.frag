#version 450

// The palette's colour over the player's by the palette's alpha, lit by ambient and diffuse light.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    float uvOffset;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D palette;

layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 toLight;
layout(location = 2) in vec2 paletteCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    vec4 own = texture(palette, vec2(fract(paletteCoordinate.x + fragmentUniforms.uvOffset), paletteCoordinate.y));
    vec3 base = mix(fragmentUniforms.color.rgb, own.rgb, own.a);
    float lambert = max(dot(normalize(normal), normalize(toLight)), 0.0);
    vec3 light = max(fragmentUniforms.ambient.rgb, vec3(0.35)) + lambert * fragmentUniforms.diffuse.rgb;
    color = vec4(base * light, 1.0);
}
