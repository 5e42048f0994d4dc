#version 450

// The water's quad on the plane z = -16, with its map point for the ripples.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 inverseModelView;
    vec4 lightPosition;
    mat4 modelView;
    mat4 modelViewProjection;
    mat4 shadowMatrix;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;

layout(location = 0) out vec2 mapPoint;
layout(location = 1) out vec3 viewPosition;

void main()
{
    mapPoint = vertexPosition.xy;
    viewPosition = (vertexUniforms.modelView * vec4(vertexPosition, 1.0)).xyz;
    gl_Position = vertexUniforms.modelViewProjection * vec4(vertexPosition, 1.0);
}
