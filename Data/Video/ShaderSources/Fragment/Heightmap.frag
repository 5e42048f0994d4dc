#version 450

// The tile's level scaled by the mask: full height on its plateau, falling towards lower
// neighbours. The pass keeps the larger value where shapes overlap.
layout(set = 1, binding = 0) uniform sampler2D mask;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in float intensity;

layout(location = 0) out vec4 color;

void main()
{
    float value = intensity * texture(mask, textureCoordinate).r;
    color = vec4(value, value, value, 1.0);
}
