#version 300 es
// Night lighting: ambient, moon, flashlight cones, point flashes, then exponential fog to the sky colour.
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec3 uEmission;
uniform float uAlphaCutoff;
uniform float uSpecular;
uniform vec3 uCamPos;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uMoonDir;    // direction the moonlight travels
uniform vec3 uMoonColor;  // colour times intensity, 0 for none
uniform int uSpotCount;
uniform vec3 uSpotPos[2];
uniform vec3 uSpotDir[2];
uniform vec3 uSpotColor[2];
uniform vec3 uSpotShape[2];  // range, cos of outer half angle, cos of inner half angle
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform int uShadowSpot;  // index of the spot that throws shadows, -1 for none
uniform mat4 uShadowMatrix;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 fragColor;

vec3 toLinear(vec3 c) { return c * c; }

float rangeFade(float d, float range) {
    float x = clamp(d / range, 0.0, 1.0);
    float edge = 1.0 - x * x;
    return edge * edge / (1.0 + 0.05 * d * d);
}

#ifdef SHADOWS
float shadowAt(vec3 world, vec3 n, vec3 l) {
    vec4 p = uShadowMatrix * vec4(world + n * 0.04, 1.0);
    if (p.w <= 0.0) return 1.0;
    vec3 s = p.xyz / p.w;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0) return 1.0;
    float bias = 0.0008 + 0.002 * (1.0 - clamp(dot(n, l), 0.0, 1.0));
    float sum = 0.0;
    for (int i = -1; i <= 1; i += 2)
        for (int j = -1; j <= 1; j += 2)
            sum += texture(uShadowMap, vec3(s.xy + vec2(float(i), float(j)) * uShadowTexel * 0.75, s.z - bias));
    return sum * 0.25;
}
#endif

void main() {
    vec4 tex = texture(uTex, vUv);
    vec4 base = tex * uColor;
    if (base.a < uAlphaCutoff) discard;
    vec3 albedo = toLinear(base.rgb);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toCam = uCamPos - vWorld;
    float camDist = length(toCam);
    vec3 v = toCam / max(camDist, 1e-4);

    vec3 light = uAmbient * (0.75 + 0.25 * n.y);
    light += uMoonColor * max(dot(n, -uMoonDir), 0.0);
    vec3 spec = vec3(0.0);
    for (int i = 0; i < 2; ++i) {
        if (i >= uSpotCount) break;
        vec3 L = uSpotPos[i] - vWorld;
        float d = length(L);
        vec3 l = L / max(d, 1e-4);
        float cosA = dot(-l, uSpotDir[i]);
        float cone = smoothstep(uSpotShape[i].y, uSpotShape[i].z, cosA);
        // A hot centre inside the soft cone, as a cheap reflector would throw.
        cone *= 0.55 + 0.45 * smoothstep(uSpotShape[i].z, 1.0, cosA);
        float a = cone * rangeFade(d, uSpotShape[i].x);
        if (a <= 0.0) continue;
#ifdef SHADOWS
        if (i == uShadowSpot) a *= shadowAt(vWorld, n, l);
#endif
        float ndl = max(dot(n, l), 0.0);
        light += uSpotColor[i] * a * ndl;
        vec3 h = normalize(l + v);
        spec += uSpotColor[i] * a * ndl * pow(max(dot(n, h), 0.0), 24.0) * uSpecular;
    }
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 L = uPointPos[i] - vWorld;
        float d = length(L);
        float x = clamp(d / uPointRange[i], 0.0, 1.0);
        float a = (1.0 - x * x) * (1.0 - x * x);
        light += uPointColor[i] * a * (0.35 + 0.65 * max(dot(n, L / max(d, 1e-4)), 0.0));
    }
    vec3 color = albedo * light + spec + uEmission;
    float fog = exp(-uFogDensity * camDist);
    color = mix(toLinear(uFogColor), color, fog);
    fragColor = vec4(sqrt(max(color, vec3(0.0))), 1.0);
}
