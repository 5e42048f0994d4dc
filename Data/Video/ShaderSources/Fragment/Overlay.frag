#version 450

// The pixel's ray from the scene camera meets the map plane; the overlay camera's picture of
// that point is what the layer holds there.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    mat4 inverseProjection;
    mat4 inverseView;
    mat4 overlayProjection;
    mat4 overlayView;
    vec4 mapExtent;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D image;

layout(location = 0) in vec2 screenPosition;

layout(location = 0) out vec4 color;

void main()
{
    mat4 inverse = fragmentUniforms.inverseView * fragmentUniforms.inverseProjection;
    vec4 near = inverse * vec4(screenPosition, 0.0, 1.0);
    vec4 far = inverse * vec4(screenPosition, 1.0, 1.0);
    vec3 a = near.xyz / near.w;
    vec3 b = far.xyz / far.w;
    if (abs(b.z - a.z) < 1e-6) {
        discard;
    }
    float t = a.z / (a.z - b.z);
    if (t < 0.0) {
        discard;
    }
    vec3 ground = mix(a, b, t);
    vec4 clip = fragmentUniforms.overlayProjection * fragmentUniforms.overlayView * vec4(ground, 1.0);
    vec2 layer = clip.xy / clip.w * 0.5 + 0.5;
    color = texture(image, layer);
}
