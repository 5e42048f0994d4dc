#version 450

// A feature model: lit in the camera's view space; its palette cell travels with the vertex.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 inverseModelView;
    vec4 lightPosition;
    mat4 modelView;
    mat4 modelViewProjection;
    mat4 shadowMatrix;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in vec3 vertexNormal;

layout(location = 0) out vec3 normal;
layout(location = 1) out vec3 toLight;
layout(location = 2) out vec2 textureCoordinate;

void main()
{
    vec4 viewPosition = vertexUniforms.modelView * vec4(vertexPosition, 1.0);
    normal = transpose(mat3(vertexUniforms.inverseModelView)) * vertexNormal;
    toLight = vertexUniforms.lightPosition.xyz - viewPosition.xyz;
    textureCoordinate = vertexTextureCoordinate;
    gl_Position = vertexUniforms.modelViewProjection * vec4(vertexPosition, 1.0);
}
