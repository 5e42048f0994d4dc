#version 450

// A piece of ground cut from the terrain, in map positions (the decal's own matrices when it
// is drawn alone, the scene's when its queue draws them all).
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
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in vec3 vertexNormal;

layout(location = 0) out vec3 normal;
layout(location = 1) out vec3 toLight;
layout(location = 2) out vec2 textureCoordinate;

void main()
{
    vec4 viewPosition = vertexUniforms.view * vec4(vertexPosition, 1.0);
    normal = mat3(vertexUniforms.view) * vertexNormal;
    toLight = vertexUniforms.lightPosition.xyz - viewPosition.xyz;
    textureCoordinate = vertexTextureCoordinate;
    gl_Position = vertexUniforms.viewProjection * vec4(vertexPosition, 1.0);
}
