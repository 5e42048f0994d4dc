#version 450

// A unit member: skinned by up to four bones; the colour comes from its type's palette, a texel
// per bone, at the first bone the vertex follows.
layout(set = 0, binding = 0) uniform VertexUniforms {
    mat4 bones[128];
    mat4 inverseModelView;
    vec4 lightPosition;
    mat4 modelView;
    mat4 modelViewProjection;
    mat4 shadowMatrix;
} vertexUniforms;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec3 vertexNormal;
layout(location = 2) in vec4 vertexBoneIndices;
layout(location = 3) in vec4 vertexBoneWeights;

layout(location = 0) out vec3 normal;
layout(location = 1) out vec3 toLight;
layout(location = 2) out vec2 paletteCoordinate;

void main()
{
    mat4 skin = mat4(0.0);
    for (int influence = 0; influence < 4; ++influence) {
        skin += vertexBoneWeights[influence] * vertexUniforms.bones[int(vertexBoneIndices[influence])];
    }
    vec4 modelPosition = skin * vec4(vertexPosition, 1.0);
    vec4 viewPosition = vertexUniforms.modelView * modelPosition;
    normal = transpose(mat3(vertexUniforms.inverseModelView)) * (mat3(skin) * vertexNormal);
    toLight = vertexUniforms.lightPosition.xyz - viewPosition.xyz;
    paletteCoordinate = vec2((vertexBoneIndices[0] + 0.5) / 16.0, 0.5);
    gl_Position = vertexUniforms.modelViewProjection * modelPosition;
}
