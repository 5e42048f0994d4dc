#version 450

// The palette's colour over the model's (the player's for buildings) by the palette's alpha, lit
// by ambient and diffuse light from both faces, so thin leaves and walls show their colour.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D palette;

layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 toLight;
layout(location = 2) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    vec4 own = texture(palette, textureCoordinate);
    vec3 base = mix(fragmentUniforms.color.rgb, own.rgb, own.a);
    float lambert = abs(dot(normalize(normal), normalize(toLight)));
    vec3 light = max(fragmentUniforms.ambient.rgb, vec3(0.35)) + lambert * fragmentUniforms.diffuse.rgb;
    color = vec4(base * light, fragmentUniforms.color.a);
}
