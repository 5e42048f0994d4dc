#version 450

// Two layers of ripples drifting with the flow phases, deep blue in the troughs and lighter on
// the crests, a glint where both crests meet; more opaque where the view grazes the surface.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 bounds[4];
    float flowPhase1;
    float flowPhase2;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D ripples;

layout(location = 0) in vec2 mapPoint;
layout(location = 1) in vec3 viewPosition;

layout(location = 0) out vec4 color;

void main()
{
    vec2 slow = fract(mapPoint / 1024.0 + vec2(fragmentUniforms.flowPhase1, fragmentUniforms.flowPhase1 * 0.5));
    vec2 fast = fract(mapPoint / 512.0 + vec2(-fragmentUniforms.flowPhase2, fragmentUniforms.flowPhase2));
    float wave = texture(ripples, slow).r * 0.6 + texture(ripples, fast).r * 0.4;
    vec3 deep = vec3(0.05, 0.17, 0.27);
    vec3 crest = vec3(0.22, 0.42, 0.5);
    float glint = smoothstep(0.75, 0.95, wave) * 0.3;
    float graze = 1.0 - abs(normalize(viewPosition).z);
    color = vec4(mix(deep, crest, wave) + glint, mix(0.75, 0.92, graze));
}
