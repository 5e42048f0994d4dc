#version 450

// Flowing water: two ripple phases half a cycle apart blended by the flow's weight, so that
// neither one's wrap-around shows; blended over the river bed.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    float weight;
    float phase0;
    float phase1;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D ripples;

layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 toLight;
layout(location = 2) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    float ripple0 = texture(ripples, fract(textureCoordinate * 4.0 + vec2(fragmentUniforms.phase0, 0.0))).r;
    float ripple1 = texture(ripples, fract(textureCoordinate * 4.0 + vec2(fragmentUniforms.phase1, 0.5))).r;
    float ripple = mix(ripple1, ripple0, fragmentUniforms.weight);
    float lambert = max(dot(normalize(normal), normalize(toLight)), 0.0);
    vec3 light = fragmentUniforms.ambient.rgb + lambert * fragmentUniforms.diffuse.rgb;
    vec3 water = mix(vec3(0.10, 0.30, 0.55), vec3(0.30, 0.55, 0.80), ripple * 0.5);
    color = vec4(water * max(light, vec3(0.5)), 0.85);
}
