#version 450

// The tile's "visible" (red) and "explored" (green) values where its shape reaches; the pass
// keeps the larger value where quads overlap.
layout(set = 1, binding = 0) uniform sampler2D tileShape;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in vec4 knowledge;

layout(location = 0) out vec4 color;

void main()
{
    color = knowledge * texture(tileShape, textureCoordinate).r;
}
