#version 300 es
// Night lighting: ambient, moon, flashlight cones, point flashes, then exponential (or linear) fog to the
// sky colour. Built in variants: the renderer defines SPOT_COUNT (0..2) and, per draw, ALPHA_TEST, SPECULAR,
// SHADOWS, POINT_LIGHTS, MOON, LINEAR_FOG and TEXTURED (and, on a software device, ONE_SHADOW_TAP), because
// software GL pays for every instruction whether a branch is taken or not. For the same reason whatever
// follows from uniforms alone (a cone's edges, the colour's square) comes worked out from the renderer
// rather than per pixel. Only a material with a picture samples uTex (one whose picture is not uploaded yet
// samples a white texel, 1 * 1 * uColor exactly, as a plain colour is); every variant turns the normal of a
// face seen from behind: a program costs the driver far more than that.
precision highp float;
precision highp sampler2DShadow;
#ifndef SPOT_COUNT
#define SPOT_COUNT 2
#endif
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;  // rgb already linear
uniform sampler2D uTex;
uniform vec3 uEmission;
uniform float uAlphaCutoff;
uniform float uSpecular;
uniform float uBeamGain;
uniform vec3 uCamPos;
uniform vec3 uAmbient;
uniform vec3 uFogColor;   // already linear
uniform float uFogDensity;
uniform vec2 uFogFade;   // the fog's reach closes fully over its last stretch: its start, 1 / its length
uniform vec2 uFogLinear;  // linear fog: its end, and 1 / (end - start)
uniform vec3 uMoonDir;    // direction the moonlight travels
uniform vec3 uMoonColor;  // colour times intensity, 0 for none
uniform vec3 uSpotPos[2];
uniform vec3 uSpotDir[2];
uniform vec3 uSpotColor[2];
uniform vec4 uSpotCone[2];   // cos of outer half angle, 1 / (inner - outer), cos of inner, 1 / (1 - inner)
uniform float uSpotInvRange[2];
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

// smoothstep(edge, edge + 1 / invSpan, x), the division done once a frame.
float ease(float x, float edge, float invSpan) {
    float t = clamp((x - edge) * invSpan, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

float rangeFade(float d, float invRange) {
    float x = clamp(d * invRange, 0.0, 1.0);
    float edge = 1.0 - x * x;
    // A reflector's beam stays together: it falls off far slower than a bare bulb's inverse square, and
    // still shows the path twenty metres on.
    return edge * edge / (1.0 + 0.006 * d * d);
}

#ifdef SHADOWS
float shadowAt(vec3 world, vec3 n, vec3 l) {
    vec4 p = uShadowMatrix * vec4(world + n * 0.04, 1.0);
    // Only a pixel inside the cone asks (a > 0), and the map's view is made a little wider than the cone
    // and as deep as the beam's reach: every such pixel lies within the map, so no test of its edges.
    vec3 s = p.xyz / max(p.w, 1e-4);
    float bias = 0.0008 + 0.002 * (1.0 - clamp(dot(n, l), 0.0, 1.0));
#ifdef ONE_SHADOW_TAP
    // One filtered (2x2) compare: a software device pays for every lookup on the processor.
    float seen = texture(uShadowMap, vec3(s.xy, s.z - bias));
#else
    // Two diagonal taps of the filtered (2x2) compare: soft edges for half the lookups of four.
    vec2 o = vec2(uShadowTexel * 0.75);
    float seen = 0.5 * (texture(uShadowMap, vec3(s.xy + o, s.z - bias)) + texture(uShadowMap, vec3(s.xy - o, s.z - bias)));
#endif
    return seen;
}
#endif

void main() {
#ifdef TEXTURED
    vec4 tex = texture(uTex, vUv);
    vec3 albedo = toLinear(tex.rgb) * uColor.rgb;
    float alpha = tex.a * uColor.a;
#else
    vec3 albedo = uColor.rgb;
    float alpha = uColor.a;
#endif
#ifdef ALPHA_TEST
    if (alpha < uAlphaCutoff) discard;
#endif
    vec3 n = normalize(vNormal);
    // Culled faces never reach here: only a two-sided surface shows its back.
    if (!gl_FrontFacing) n = -n;
    vec3 toCam = uCamPos - vWorld;
    float camDist = length(toCam);

    vec3 light = uAmbient * (0.75 + 0.25 * n.y);
#ifdef MOON
    light += uMoonColor * max(dot(n, -uMoonDir), 0.0);
#endif
    vec3 spec = vec3(0.0);
#if SPOT_COUNT > 0
#ifdef SPECULAR
    vec3 v = toCam / max(camDist, 1e-4);
#endif
    for (int i = 0; i < SPOT_COUNT; ++i) {
        vec3 L = uSpotPos[i] - vWorld;
        // One reciprocal square root for the distance and the direction: a software device pays a
        // square root and three divisions otherwise.
        float dd = dot(L, L);
        float inv = inversesqrt(max(dd, 1e-8));
        float d = dd * inv;
        vec3 l = L * inv;
        float cosA = dot(-l, uSpotDir[i]);
        float cone = ease(cosA, uSpotCone[i].x, uSpotCone[i].y);
        // A hot centre inside the soft cone, as a cheap reflector would throw.
        cone *= 0.55 + 0.45 * ease(cosA, uSpotCone[i].z, uSpotCone[i].w);
        float a = cone * rangeFade(d, uSpotInvRange[i]);
#ifdef SHADOWS
        // Outside the cone or past the beam's reach there is no light to shadow: skip the lookups.
        if (i == uShadowSpot && a > 0.0) a *= shadowAt(vWorld, n, l);
#endif
        // Ground met at a glancing angle still shows the pool: the eye reads the beam's edge there.
        float lit = a * sqrt(max(dot(n, l), 0.0));
        light += uSpotColor[i] * (lit * uBeamGain);
#ifdef SPECULAR
        vec3 h = normalize(l + v);
        spec += uSpotColor[i] * lit * pow(max(dot(n, h), 0.0), 24.0) * uSpecular;
#endif
    }
#endif
#ifdef POINT_LIGHTS
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 L = uPointPos[i] - vWorld;
        float d = length(L);
        float x = clamp(d / uPointRange[i], 0.0, 1.0);
        float a = (1.0 - x * x) * (1.0 - x * x);
        light += uPointColor[i] * a * (0.35 + 0.65 * max(dot(n, L / max(d, 1e-4)), 0.0));
    }
#endif
    vec3 color = albedo * light + spec + uEmission;
#ifdef LINEAR_FOG
    float fog = clamp((uFogLinear.x - camDist) * uFogLinear.y, 0.0, 1.0);
#else
    // Squared exponential, scaled to leave the plain exponential's share (3 %) at the same reach: the
    // ground under the beam and the shapes thirty metres off stay clear, and the far field still closes.
    float fd = uFogDensity * camDist * 0.534;
    float fog = exp(-fd * fd) * (1.0 - ease(camDist, uFogFade.x, uFogFade.y));
#endif
    color = mix(uFogColor, color, fog);
    fragColor = vec4(sqrt(max(color, vec3(0.0))), 1.0);
}
