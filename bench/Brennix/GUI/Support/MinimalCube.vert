#version 450

// One cube of twelve triangles, its corners made from the vertex index, one colour per face.
layout(push_constant) uniform Transform {
    mat4 transformation;
} transform;

layout(location = 0) out vec3 faceColor;

const int corners[36] = int[36](0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5);

void main()
{
    int corner = corners[gl_VertexIndex];
    vec3 position = vec3(corner & 1, (corner >> 1) & 1, (corner >> 2) & 1) - 0.5;
    int face = gl_VertexIndex / 6;
    faceColor = vec3(face & 1, (face >> 1) & 1, 0.5 + 0.25 * float(face >> 2));
    gl_Position = transform.transformation * vec4(position, 1.0);
}
