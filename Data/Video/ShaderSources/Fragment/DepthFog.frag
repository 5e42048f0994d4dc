#version 450

// Fog over whatever lies beyond the focus depth: none in front of it, growing to the fog's full
// colour at the far plane (depth 0). The fog's alpha scales it; the pass blends it over the
// picture.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    float focusDepth;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D depth;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    float focus = max(fragmentUniforms.focusDepth, 0.0001);
    float fog = clamp((focus - texture(depth, textureCoordinate).r) / focus, 0.0, 1.0);
    color = vec4(fragmentUniforms.color.rgb, fragmentUniforms.color.a * fog);
}
