#version 450

// Particle quads: their corners are already in world space, so the camera's view-projection
// alone places them. The matrix is uploaded row by row (row vectors), which GLSL reads as its
// transpose, so it multiplies from the left here.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 viewProjection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in vec4 vertexColor;

layout(location = 0) out vec2 textureCoordinate;
layout(location = 1) out vec4 color;

void main()
{
    gl_Position = vertexUniforms.viewProjection * vec4(vertexPosition, 1.0);
    textureCoordinate = vertexTextureCoordinate;
    color = vertexColor;
}
