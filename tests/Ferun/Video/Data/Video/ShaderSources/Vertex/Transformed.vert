#version 450

// Positions moved by a matrix from the draw's uniform buffer.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 transformation;
} vertexUniforms;

layout(location = 0) in vec2 vertexPosition;

void main()
{
    gl_Position = vertexUniforms.transformation * vec4(vertexPosition, 0.0, 1.0);
}
