#version 450

// A shell of pale light: faint where it faces the eye, bright where it turns away at its rim.
layout(set = 1, binding = 0) uniform sampler2D palette;

layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 toEye;
layout(location = 2) in vec2 textureCoordinate;

layout(location = 0) out vec4 color;

void main()
{
    vec4 own = texture(palette, textureCoordinate);
    float rim = 1.0 - abs(dot(normalize(normal), normalize(toEye)));
    color = vec4(own.rgb * (0.7 + 0.6 * rim), 0.3 + 0.5 * rim * rim);
}
