#version 450

// Glowing label text: as the GUI's flat geometry, with the glyph's own rectangle in the atlas
// passed on unchanged, so that the halo reads that glyph and none of its neighbours.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 transformation;
} vertexUniforms;

layout(location = 0) in vec2 vertexPosition;
layout(location = 1) in vec2 vertexTextureCoordinate;
layout(location = 2) in vec4 vertexGlyphRectangle;

layout(location = 0) out vec2 textureCoordinate;
layout(location = 1) flat out vec4 glyphRectangle;

void main()
{
    gl_Position = vertexUniforms.transformation * vec4(vertexPosition, 0.0, 1.0);
    textureCoordinate = vertexTextureCoordinate;
    glyphRectangle = vertexGlyphRectangle;
}
