// Shared by every 3D shader: the per-camera block.
layout(std140) uniform Frame {
    mat4 u_view;
    mat4 u_proj;
    vec4 u_cameraPos;   // xyz
    vec4 u_ambient;     // rgb
    vec4 u_fogColor;    // rgb, a: mode (0 off, 1 linear, 2 exp, 3 exp2)
    vec4 u_fogParams;   // x density, y start, z end
    vec4 u_dirDir;      // xyz: direction the light travels; w: 1 when there is one
    vec4 u_dirColor;    // rgb: colour x intensity
    vec4 u_lightPos[MAX_LIGHTS];   // xyz, w: range
    vec4 u_lightColor[MAX_LIGHTS]; // rgb: colour x intensity, w: 1 point, 2 spot
    vec4 u_lightDir[MAX_LIGHTS];   // xyz: spot direction, w: cos of half the spot angle
    ivec4 u_lightInfo;             // x: number of lights
    vec4 u_viewport;               // x, y, width, height in pixels
};

// A lit draw whose light is all known at its corners (baked geometry under no moving lamp, or a
// draw lit per vertex): its colour, light and fog are folded into two values per vertex, and a
// pixel pays one texture read and one multiply-add. Across the small pieces these draws are made
// of, the products interpolate as their factors do, to well under a colour level.
#if defined(LIT) && (defined(VERTEX_LIGHT) || (defined(BAKED) && LIGHTS == 0))
#define LIGHT_PER_VERTEX 1
#endif

// FOG_MODE, when a program is built for one, fixes the curve at compile time: a software
// rasteriser evaluates every side of a branch, even one on a uniform, so the three curves of the
// run-time form cost every pixel all three.
float fogFactor(float dist) {
#ifdef FOG_MODE
#if FOG_MODE == 1
    return clamp((u_fogParams.z - dist) / max(u_fogParams.z - u_fogParams.y, 1e-4), 0.0, 1.0);
#elif FOG_MODE == 2
    return clamp(exp(-u_fogParams.x * dist), 0.0, 1.0);
#elif FOG_MODE == 3
    float d = u_fogParams.x * dist;
    return clamp(exp(-d * d), 0.0, 1.0);
#else
    return 1.0;
#endif
#else
    int mode = int(u_fogColor.a + 0.5);
    if (mode == 1) return clamp((u_fogParams.z - dist) / max(u_fogParams.z - u_fogParams.y, 1e-4), 0.0, 1.0);
    if (mode == 2) return clamp(exp(-u_fogParams.x * dist), 0.0, 1.0);
    if (mode == 3) { float d = u_fogParams.x * dist; return clamp(exp(-d * d), 0.0, 1.0); }
    return 1.0;
#endif
}

// How much of a point or spot lamp (xyz position, w range; colour w: 1 point, 2 spot; spot
// direction and cos of half its angle) reaches `pos`, and from which way (`L`, towards it).
// Inverse-square-like falloff that reaches exactly zero at the range (and stays there).
float lampAttenuation(vec4 lampPos, vec4 lampColor, vec4 lampDir, vec3 pos, out vec3 L) {
    vec3 toLight = lampPos.xyz - pos;
    float dist = length(toLight);
    L = toLight / max(dist, 1e-4);
    float t = dist / lampPos.w;
    float t2 = t * t;
    float window = clamp(1.0 - t2 * t2, 0.0, 1.0);
    float atten = window * window / (1.0 + 10.0 * t2);
    if (lampColor.w > 1.5) {
        float cosOuter = lampDir.w;
        float cosInner = mix(cosOuter, 1.0, 0.3);
        atten *= smoothstep(cosOuter, cosInner, dot(-L, lampDir.xyz));
    }
    return atten;
}
