#version 450

// A skinned shadow caster seen from the light camera, in its current pose, with the texel of its
// occluder palette at the first bone the vertex follows (as the units' own palette is read).
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 bones[128];
    mat4 modelViewProjection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec3 vertexNormal;
layout(location = 2) in vec4 vertexBoneIndices;
layout(location = 3) in vec4 vertexBoneWeights;

layout(location = 0) out vec2 paletteCoordinate;

void main()
{
    mat4 skin = mat4(0.0);
    for (int influence = 0; influence < 4; ++influence) {
        skin += vertexBoneWeights[influence] * vertexUniforms.bones[int(vertexBoneIndices[influence])];
    }
    paletteCoordinate = vec2((vertexBoneIndices[0] + 0.5) / 16.0, 0.5);
    gl_Position = vertexUniforms.modelViewProjection * (skin * vec4(vertexPosition, 1.0));
}
