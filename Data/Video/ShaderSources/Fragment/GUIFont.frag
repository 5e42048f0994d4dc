#version 450

// Label text: the glyph atlas holds coverage only, addressed in atlas pixels, so it is read
// at level 0 as unnormalised samplers require. The colour comes from the label and its style.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D atlas;

layout(location = 0) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    float coverage = textureLod(atlas, textureCoordinate, 0.0).r;
    color = vec4(fragmentUniforms.color.rgb, fragmentUniforms.color.a * coverage);
}
