#version 450

// A patch of ground: the material's colour, its alpha fading the patch's edge, times the
// model's colour (its alpha fades the whole patch).
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D surface;

layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 toLight;
layout(location = 2) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    vec4 own = texture(surface, textureCoordinate);
    float lambert = max(dot(normalize(normal), normalize(toLight)), 0.0);
    vec3 light = fragmentUniforms.ambient.rgb + lambert * fragmentUniforms.diffuse.rgb;
    color = vec4(own.rgb * fragmentUniforms.color.rgb * light, own.a * fragmentUniforms.color.a);
}
