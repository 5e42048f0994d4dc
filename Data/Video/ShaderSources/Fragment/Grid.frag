#version 450

// Hex lines: where the nearest and the second nearest tile centre are equally far. Centres lie
// 256 apart in a row, rows 222 apart, odd rows shifted by half a column.
layout(location = 0) in vec2 mapPosition;

layout(location = 0) out vec4 color;

void main()
{
    float row = floor(mapPosition.y / 222.0);
    float nearest = 1e9;
    float second = 1e9;
    // Counted by integers, three by three: a float counter far from the origin stops changing
    // when one is added, and the loop would never end.
    for (int rowStep = -1; rowStep <= 1; ++rowStep) {
        float r = row + float(rowStep);
        float shift = mod(r, 2.0) * 128.0;
        float column = floor((mapPosition.x - shift) / 256.0);
        for (int columnStep = -1; columnStep <= 1; ++columnStep) {
            float c = column + float(columnStep);
            vec2 centre = vec2(c * 256.0 + 128.0 + shift, r * 222.0 + 111.0);
            float d = distance(mapPosition, centre);
            if (d < nearest) {
                second = nearest;
                nearest = d;
            } else if (d < second) {
                second = d;
            }
        }
    }
    float line = 1.0 - smoothstep(0.0, 6.0, second - nearest);
    color = vec4(1.0, 1.0, 1.0, 0.35 * line);
}
