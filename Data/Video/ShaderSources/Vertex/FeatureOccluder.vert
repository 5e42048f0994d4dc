#version 450

// A feature's shadow caster seen from the light camera.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 modelViewProjection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;

void main()
{
    gl_Position = vertexUniforms.modelViewProjection * vec4(vertexPosition, 1.0);
}
