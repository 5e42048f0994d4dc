#version 450

// Where the pixel's ray meets the map's plane, the drifting pattern darkens the ground.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    mat4 inverseProjection;
    mat4 inverseView;
    float factor;
    float offset;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D pattern;

layout(location = 0) in vec2 device;

layout(location = 0) out vec4 color;

vec3 onMap(float depth)
{
    vec4 viewPoint = fragmentUniforms.inverseProjection * vec4(device, depth, 1.0);
    return (fragmentUniforms.inverseView * vec4(viewPoint.xyz / viewPoint.w, 1.0)).xyz;
}

void main()
{
    vec3 near = onMap(1.0);
    vec3 far = onMap(0.0);
    float t = near.z / max(near.z - far.z, 0.0001);
    vec2 point = mix(near, far, clamp(t, 0.0, 1.0)).xy;
    float cloud = texture(pattern, point / 4096.0 + vec2(fragmentUniforms.offset, fragmentUniforms.offset * 0.5)).r;
    float shade = smoothstep(0.55, 0.8, cloud) * fragmentUniforms.factor * 0.5;
    color = vec4(0.0, 0.0, 0.0, shade);
}
