#version 450

// Two neighbouring flip-book frames blended by the particle's progress between them, tinted and
// lit as the plain particles are.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 ambient;
    vec4 diffuse;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D sheet;

layout(location = 0) in vec2 textureCoordinate0;
layout(location = 1) in vec2 textureCoordinate1;
layout(location = 2) in float weight;
layout(location = 3) in vec4 color;

layout(location = 0) out vec4 outputColor;

void main()
{
    vec4 texel = mix(texture(sheet, textureCoordinate0), texture(sheet, textureCoordinate1), weight);
    vec3 light = min(fragmentUniforms.ambient.rgb + fragmentUniforms.diffuse.rgb, vec3(1.0));
    outputColor = texel * color * vec4(light, 1.0);
}
