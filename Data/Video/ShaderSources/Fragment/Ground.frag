#version 450

// Low ground sand, high ground grass, cliffs rock; the groundmaps' low-ground and cliff
// channels deepen the first and the last; lit by the scene light.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D groundmap0;
layout(set = 1, binding = 1) uniform sampler2D groundmap1;

layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 toLight;
layout(location = 2) in vec2 mapCoordinate;
layout(location = 3) in float height;

layout(location = 0) out vec4 color;

void main()
{
    vec4 kinds0 = texture(groundmap0, vec2(mapCoordinate.x, 1.0 - mapCoordinate.y));
    vec4 kinds1 = texture(groundmap1, vec2(mapCoordinate.x, 1.0 - mapCoordinate.y));
    vec3 grass = vec3(0.32, 0.45, 0.2);
    vec3 sand = vec3(0.62, 0.56, 0.4);
    vec3 rock = vec3(0.42, 0.38, 0.36);
    vec3 ground = mix(sand, grass, clamp((height + 24.0) / 32.0, 0.0, 1.0));
    ground = mix(ground, vec3(0.5, 0.45, 0.3), kinds1.b * 0.5);
    ground = mix(ground, rock, max(kinds1.a, kinds0.r * 0.5));
    float lambert = max(dot(normalize(normal), normalize(toLight)), 0.0);
    vec3 light = fragmentUniforms.ambient.rgb + lambert * fragmentUniforms.diffuse.rgb;
    color = vec4(fragmentUniforms.color.rgb * ground * light, 1.0);
}
