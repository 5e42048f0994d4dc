#version 450

// The blur's screen quad: drawn into the part of the target that holds the picture, it reads
// the same part of its source, scale times the source's size from the top left.
layout(set = 0, binding = 0) uniform VertexUniforms {
    float scale;
} vertexUniforms;

layout(location = 0) in vec2 vertexPosition;

layout(location = 0) out vec2 textureCoordinate;

void main()
{
    vec2 position = vec2(vertexPosition.x, -vertexPosition.y);
    gl_Position = vec4(position, 0.0, 1.0);
    textureCoordinate = (position * 0.5 + 0.5) * vertexUniforms.scale;
}
