#version 450

// A skinned shadow caster seen from the light camera, in its current pose.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 bones[128];
    mat4 modelViewProjection;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec3 vertexNormal;
layout(location = 2) in vec4 vertexBoneIndices;
layout(location = 3) in vec4 vertexBoneWeights;

void main()
{
    mat4 skin = mat4(0.0);
    for (int influence = 0; influence < 4; ++influence) {
        skin += vertexBoneWeights[influence] * vertexUniforms.bones[int(vertexBoneIndices[influence])];
    }
    gl_Position = vertexUniforms.modelViewProjection * (skin * vec4(vertexPosition, 1.0));
}
