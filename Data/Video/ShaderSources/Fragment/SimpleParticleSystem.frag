#version 450

// The particle's cell of the sheet tinted by its colour and lit by the scene light without
// direction (a quad has no normal worth lighting); the light saturates at white, so the
// default light (ambient and diffuse white) leaves the colours as they are.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 ambient;
    vec4 diffuse;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D sheet;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in vec4 color;

layout(location = 0) out vec4 outputColor;

void main()
{
    vec3 light = min(fragmentUniforms.ambient.rgb + fragmentUniforms.diffuse.rgb, vec3(1.0));
    outputColor = texture(sheet, textureCoordinate) * color * vec4(light, 1.0);
}
