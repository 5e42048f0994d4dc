#version 450

// The ground quad under the camera, handing its map position on.

layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 transformation;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;

layout(location = 0) out vec2 mapPosition;

void main()
{
    mapPosition = vertexPosition.xy;
    gl_Position = vertexUniforms.transformation * vec4(vertexPosition, 1.0);
}
