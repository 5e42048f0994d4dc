#version 450

// Ambient plus diffuse light, the diffuse part taken away where the shadow map holds a caster
// nearer the light. Depths are reversed: nearer is greater.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D shadowMap;

layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 toLight;
layout(location = 2) in vec4 shadowCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    float lambert = max(dot(normalize(normal), normalize(toLight)), 0.0);
    vec3 coordinate = shadowCoordinate.xyz / shadowCoordinate.w;
    bool inside = all(greaterThanEqual(coordinate.xy, vec2(0.0))) && all(lessThanEqual(coordinate.xy, vec2(1.0)));
    float caster = texture(shadowMap, coordinate.xy).r;
    float lit = inside && caster > coordinate.z + 0.01 ? 0.0 : 1.0;
    vec3 light = fragmentUniforms.ambient.rgb + lit * lambert * fragmentUniforms.diffuse.rgb;
    color = vec4(fragmentUniforms.color.rgb * light, fragmentUniforms.color.a);
}
