// Built in variants (see the renderer): LIGHTS is how many point and spot lights reach the
// object, CUTOUT marks alpha-tested materials, SUN a scene with a directional light, GLOSS a
// material with a highlight, ILLUM one with a self-lit texture, ILLUM_ALPHA an opaque one whose
// main texture's alpha is its glow, ADDITIVE one added onto the frame, FOG_MODE the scene's fog
// curve, BAKED static geometry whose lamps, moon, ambient and fog come from its vertices (see
// mesh.vert), with only the moving lights per pixel, VERTEX_LIGHT a draw lit wholly per vertex
// (light and fog from mesh.vert, no highlight: the weapon in hand, whose few large flat faces
// take the same light at their corners as across them); both of these, unless a lamp moves
// over baked geometry, take the LIGHT_PER_VERTEX form (common.glsl). The shader
// keeps no `discard` and no light loop it does not need: a software rasteriser (and many phone
// GPUs) can then reject hidden pixels before shading them, and every loop is unrolled. None of
// these is a branch on a uniform: llvmpipe runs both sides of one for every pixel, so an unused
// texture read or highlight still costs.
uniform vec4 u_color;
uniform vec4 u_emission;
uniform sampler2D u_mainTex;
uniform sampler2D u_illumTex;
uniform float u_gloss;
#ifdef CUTOUT
uniform float u_cutoff;
#endif
#if LIGHTS > 0 && !defined(VERTEX_LIGHT)
uniform vec4 u_objLightPos[LIGHTS];   // xyz, w: range
uniform vec4 u_objLightColor[LIGHTS]; // rgb: colour x intensity, w: 1 point, 2 spot
uniform vec4 u_objLightDir[LIGHTS];   // xyz: spot direction, w: cos of half the spot angle
#endif

in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
#if defined(BAKED) || defined(VERTEX_LIGHT)
in vec3 v_light;
in float v_fog;
#endif
#ifdef LIGHT_PER_VERTEX
in vec4 v_tint;
#if FOG_MODE != 0 && !defined(ADDITIVE)
in vec3 v_haze;
#endif
#endif

out vec4 o_color;

vec3 shade(vec3 N, vec3 V, vec3 L, vec3 radiance) {
    float ndl = max(dot(N, L), 0.0);
#ifdef GLOSS
    vec3 H = normalize(L + V);
    float specular = pow(max(dot(N, H), 0.0), mix(8.0, 96.0, u_gloss)) * u_gloss * ndl;
    return radiance * (ndl + specular);
#else
    return radiance * ndl;
#endif
}

#ifdef LIGHT_PER_VERTEX
// mix(fog, texture x tint / fog + glow, fog factor), with the fog factor already in the tint.
void main() {
    vec4 tex = texture(u_mainTex, v_uv);
#ifdef ILLUM_ALPHA
    float a = v_tint.a;
    vec3 c = tex.rgb * v_tint.rgb + tex.a * (u_emission.rgb * v_fog);
#else
    float a = tex.a * v_tint.a;
#ifdef CUTOUT
    if (a < u_cutoff) discard;
#endif
    vec3 c = tex.rgb * v_tint.rgb;
#ifdef ILLUM
    vec4 il = texture(u_illumTex, v_uv);
    c += il.rgb * il.a * (u_emission.rgb * v_fog);
#endif
#endif
#if FOG_MODE != 0 && !defined(ADDITIVE)
    c += v_haze;
#endif
    o_color = vec4(c, a);
}
#else
void main() {
    vec4 tex = texture(u_mainTex, v_uv);
#ifdef ILLUM_ALPHA
    vec4 albedo = vec4(tex.rgb, 1.0) * u_color * v_color;
#else
    vec4 albedo = tex * u_color * v_color;
#endif
#ifdef CUTOUT
    if (albedo.a < u_cutoff) discard;
#endif
    vec3 c = albedo.rgb;
#ifdef LIT
    vec3 N = normalize(v_normal);
    if (!gl_FrontFacing) N = -N;
#ifdef GLOSS
    vec3 V = normalize(u_cameraPos.xyz - v_worldPos);
#else
    vec3 V = vec3(0.0);
#endif
#ifdef BAKED
    vec3 light = v_light;
#else
    vec3 light = u_ambient.rgb;
#ifdef SUN
    light += shade(N, V, -u_dirDir.xyz, u_dirColor.rgb);
#endif
#endif
#if LIGHTS > 0
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 L;
        float atten = lampAttenuation(u_objLightPos[i], u_objLightColor[i], u_objLightDir[i], v_worldPos, L);
        light += shade(N, V, L, u_objLightColor[i].rgb * atten);
    }
#endif
    c = albedo.rgb * light;
#endif
#ifdef ILLUM
    vec4 il = texture(u_illumTex, v_uv);
    c += il.rgb * il.a * u_emission.rgb;
#endif
#ifdef ILLUM_ALPHA
    c += tex.a * u_emission.rgb;
#endif
#if FOG_MODE != 0
#ifdef BAKED
    float f = v_fog;
#else
    float f = fogFactor(length(u_cameraPos.xyz - v_worldPos));
#endif
#ifdef ADDITIVE
    c *= f; // added light fades into the fog by losing brightness
#else
    c = mix(u_fogColor.rgb, c, f);
#endif
#endif
    o_color = vec4(c, albedo.a);
}
#endif
