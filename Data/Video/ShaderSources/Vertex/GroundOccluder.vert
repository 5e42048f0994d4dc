#version 450

// The terrain as a shadow caster, seen from the light camera.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 viewProjection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;

void main()
{
    gl_Position = vertexUniforms.viewProjection * vec4(vertexPosition, 1.0);
}
