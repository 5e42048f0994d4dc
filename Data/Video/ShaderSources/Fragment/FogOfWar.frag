#version 450

// Each pixel's place on the terrain from the picture's depth, looked up in the mask the wider
// camera saw: never explored lies in the dark, explored out of sight under a drifting veil.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    mat4 inverseProjection;
    mat4 inverseView;
    mat4 widenedProjection;
    mat4 view;
    float phase0;
    float phase1;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D mask;
layout(set = 1, binding = 1) uniform sampler2D depth;

layout(location = 0) out vec4 color;

void main()
{
    vec2 screen = gl_FragCoord.xy / vec2(textureSize(depth, 0));
    vec4 device = vec4(screen * 2.0 - 1.0, texture(depth, screen).r, 1.0);
    vec4 viewPoint = fragmentUniforms.inverseProjection * device;
    vec4 mapPoint = fragmentUniforms.inverseView * vec4(viewPoint.xyz / viewPoint.w, 1.0);
    vec4 seen = fragmentUniforms.widenedProjection * (fragmentUniforms.view * mapPoint);
    vec4 known = texture(mask, seen.xy / seen.w * 0.5 + 0.5);
    float visible = known.r;
    float explored = known.g;
    float drift = sin(mapPoint.x * 0.0031 + fragmentUniforms.phase0 * 6.2831853)
                * sin(mapPoint.y * 0.0027 - fragmentUniforms.phase1 * 6.2831853);
    float veil = 0.45 + 0.06 * drift;
    float darkness = (1.0 - explored) * 0.92 + explored * (1.0 - visible) * veil;
    color = vec4(0.015, 0.02, 0.035, clamp(darkness, 0.0, 1.0));
}
