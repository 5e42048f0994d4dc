#version 450

// The dome's surface and the way to the eye, both in the dome's own space: the eye is where the
// inverse model-view takes the view's origin.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 inverseModelView;
    mat4 modelViewProjection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in vec3 vertexNormal;

layout(location = 0) out vec3 normal;
layout(location = 1) out vec3 toEye;
layout(location = 2) out vec2 textureCoordinate;

void main()
{
    vec3 eye = (vertexUniforms.inverseModelView * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    normal = vertexNormal;
    toEye = eye - vertexPosition;
    textureCoordinate = vertexTextureCoordinate;
    gl_Position = vertexUniforms.modelViewProjection * vec4(vertexPosition, 1.0);
}
