#version 450

// The lines left of the reveal position, tinted by their colour; the joins between series are
// left out (they run leftwards further than a line's width).
layout(set = 0, binding = 1) uniform FragmentUniforms {
    float revealPosition;
} fragmentUniforms;

layout(set = 1, binding = 0) uniform sampler2D line;

layout(location = 0) in vec2 textureCoordinate;
layout(location = 1) in vec4 color;
layout(location = 2) in float x;
layout(location = 3) flat in float firstX;

layout(location = 0) out vec4 outColor;

void main()
{
    if (x > fragmentUniforms.revealPosition || x < firstX - 4.0) {
        discard;
    }
    outColor = texture(line, textureCoordinate) * color;
}
