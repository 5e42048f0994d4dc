#version 450

// The river bed under the water.
layout(set = 0, binding = 1) uniform FragmentUniforms {
    vec4 color;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D bed;

layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 toLight;
layout(location = 2) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    float lambert = max(dot(normalize(normal), normalize(toLight)), 0.0);
    vec3 light = fragmentUniforms.ambient.rgb + lambert * fragmentUniforms.diffuse.rgb;
    color = vec4(vec3(0.55, 0.50, 0.36) * light, 1.0);
}
