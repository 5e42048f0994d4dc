#version 450

// Plants in map positions, swaying with the wind about their own ground point: the higher a
// vertex stands above it, the further it leans, each plant at its own phase.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 inverseView;
    vec4 lightPosition;
    mat4 view;
    mat4 viewProjection;
    mat4 shadowMatrix;
    vec4 wind;
    float time;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in vec3 vertexNormal;
layout(location = 3) in vec4 vertexOrigin;

layout(location = 0) out vec3 normal;
layout(location = 1) out vec3 toLight;
layout(location = 2) out vec2 textureCoordinate;

void main()
{
    float height = max(vertexPosition.z - vertexOrigin.z, 0.0);
    float sway = sin(vertexUniforms.time * 1.7 + vertexOrigin.w * 3.14159) * 0.015 * height;
    vec3 position = vertexPosition + vec3(normalize(vertexUniforms.wind.xy) * sway, 0.0);
    vec4 viewPosition = vertexUniforms.view * vec4(position, 1.0);
    normal = transpose(mat3(vertexUniforms.inverseView)) * vertexNormal;
    toLight = vertexUniforms.lightPosition.xyz - viewPosition.xyz;
    textureCoordinate = vertexTextureCoordinate;
    gl_Position = vertexUniforms.viewProjection * vec4(position, 1.0);
}
