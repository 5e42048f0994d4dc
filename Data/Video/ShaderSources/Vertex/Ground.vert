#version 450

// The terrain in the camera's view, with its map position for the groundmaps.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 inverseView;
    vec4 lightPosition;
    mat4 view;
    mat4 viewProjection;
    mat4 shadowMatrix;
    vec4 texturePeriod;
    vec4 mapExtent;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec3 vertexNormal;
layout(location = 2) in vec4 vertexTangent;

layout(location = 0) out vec3 normal;
layout(location = 1) out vec3 toLight;
layout(location = 2) out vec2 mapCoordinate;
layout(location = 3) out float height;

void main()
{
    vec4 viewPosition = vertexUniforms.view * vec4(vertexPosition, 1.0);
    normal = mat3(vertexUniforms.view) * vertexNormal;
    toLight = vertexUniforms.lightPosition.xyz - viewPosition.xyz;
    mapCoordinate = vertexPosition.xy / max(vertexUniforms.mapExtent.xy, vec2(1.0));
    height = vertexPosition.z;
    gl_Position = vertexUniforms.viewProjection * vec4(vertexPosition, 1.0);
}
