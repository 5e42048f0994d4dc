#version 450

// Chevrons running along the ribbon (u along it, v across) with the time, soft at its sides.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    float time;
} fragmentUniforms;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in float alpha;

layout(location = 0) out vec4 color;

void main()
{
    float across = abs(textureCoordinate.y * 2.0 - 1.0);
    float chevron = fract(textureCoordinate.x - fragmentUniforms.time - across * 0.25);
    float shape = smoothstep(1.0, 0.7, across) * (0.55 + 0.45 * step(0.5, chevron));
    color = vec4(fragmentUniforms.color.rgb, fragmentUniforms.color.a * alpha * shape);
}
