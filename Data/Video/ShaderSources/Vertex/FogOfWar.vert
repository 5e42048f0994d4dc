#version 450

// The ground the screen shows, as one quad on the map's plane.
layout(set = 0, binding = 0) uniform VertexUniforms {
    vec4 cameraPosition;
    mat4 viewProjection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;

void main()
{
    gl_Position = vertexUniforms.viewProjection * vec4(vertexPosition, 1.0);
}
