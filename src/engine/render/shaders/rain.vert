#version 300 es
// Rain streaks: every six vertices are one streak whose place follows from its id and the time alone.
precision highp float;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uCenter;
uniform vec3 uBox;
uniform float uTime;
uniform float uPlayTime;
uniform float uSpeed;
uniform vec3 uWind;
uniform float uLength;
uniform float uWidth;
uniform vec4 uColor;
uniform vec3 uAmbient;
uniform int uSpotCount;
uniform vec3 uSpotPos[2];
uniform vec3 uSpotDir[2];
uniform vec3 uSpotColor[2];
uniform vec3 uSpotShape[2];
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 vColor;
out float vAcross;

vec3 hash3(uint n) {
    n = (n << 13u) ^ n;
    n = n * (n * n * 15731u + 789221u) + 1376312589u;
    uvec3 k = n * uvec3(n, n * 16807u, n * 48271u);
    return vec3(k & uvec3(0x7fffffffu)) / float(0x7fffffff);
}

void main() {
    // Two triangles over four corners (two at the head, two at the tail), corners 0 1 2 and 2 1 3 as a
    // strip would make them. One plain draw for all the streaks: a software driver sets up every instance
    // of an instanced draw as a draw of its own.
    const int kCorners[6] = int[6](0, 1, 2, 2, 1, 3);
    int streak = gl_VertexID / 6;
    int corner = kCorners[gl_VertexID - streak * 6];
    vec3 seed = hash3(uint(streak) * 2654435761u + 1u);
    float speed = uSpeed * (0.85 + 0.3 * seed.y);
    vec3 lo = uCenter - uBox * 0.5;
    float fallen = uTime * speed + seed.y * uBox.y;
    // World-anchored streaks wrapped into the box around the followed point.
    vec3 p = vec3(seed.x * uBox.x, 0.0, seed.z * uBox.z) + uWind * uTime;
    p.x = lo.x + mod(p.x - lo.x, uBox.x);
    p.z = lo.z + mod(p.z - lo.z, uBox.z);
    float drop = mod(fallen, uBox.y);
    p.y = lo.y + uBox.y - drop;
    // Right after play() only streaks that have had time to fall from the top are there.
    float present = step(drop, uPlayTime * speed);
    vec3 dir = normalize(vec3(uWind.x, -speed, uWind.z));
    vec3 toCam = normalize(uCamPos - p);
    vec3 side = normalize(cross(dir, toCam)) * uWidth * (1.0 + 0.02 * length(uCamPos - p));
    float along = float(corner >> 1);
    float across = float(corner & 1) * 2.0 - 1.0;
    vec3 world = p + dir * uLength * (0.7 + 0.6 * seed.x) * along + side * across;
    vAcross = across;

    vec3 light = uAmbient * 1.5;
    for (int i = 0; i < 2; ++i) {
        if (i >= uSpotCount) break;
        vec3 L = uSpotPos[i] - world;
        float d = length(L);
        float cosA = dot(-L / max(d, 1e-4), uSpotDir[i]);
        float cone = smoothstep(uSpotShape[i].y, uSpotShape[i].z, cosA);
        float x = clamp(d / uSpotShape[i].x, 0.0, 1.0);
        // A quarter of the beam: streaks are thin and catch it edge-on, so a full beam must not turn
        // the rain in front of the player into white bars.
        light += 0.25 * uSpotColor[i] * cone * (1.0 - x * x) / (1.0 + 0.08 * d * d);
    }
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        float x = clamp(length(uPointPos[i] - world) / uPointRange[i], 0.0, 1.0);
        light += uPointColor[i] * (1.0 - x * x);
    }
    // The lit surfaces' fog: squared exponential, the same share left at the same reach.
    float fd = uFogDensity * length(uCamPos - world) * 0.534;
    float fog = exp(-fd * fd);
    vec3 c = uColor.rgb * uColor.rgb * light;
    // Streaks outside the beam barely show: rain is seen where the light catches it.
    float lum = dot(light, vec3(0.3, 0.5, 0.2));
    vColor = vec4(sqrt(c), uColor.a * fog * present * clamp(lum * 3.0, 0.08, 1.0));
    gl_Position = uViewProj * vec4(world, 1.0);
}
