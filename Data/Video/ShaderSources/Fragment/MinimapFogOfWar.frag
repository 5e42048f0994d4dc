#version 450

// The terrain's picture where the cell's hexagon lies, as bright as the cell's alpha: the pass
// keeps the brighter where cells overlap, so a tile in sight stays bright beside explored ones.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 size;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D background;
layout(set = 1, binding = 1) uniform sampler2D shapes;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in vec4 knowledge;

layout(location = 0) out vec4 color;

void main()
{
    vec3 terrain = texture(background, gl_FragCoord.xy / fragmentUniforms.size.xy).rgb;
    float shape = texture(shapes, textureCoordinate).a;
    color = vec4(terrain * knowledge.rgb * (knowledge.a * shape), 1.0);
}
