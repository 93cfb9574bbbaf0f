uniform vec4 u_color;
uniform vec4 u_emission;
uniform sampler2D u_mainTex;
uniform sampler2D u_illumTex;
uniform int u_useIllum;
uniform int u_lit;
uniform int u_lightMask;
uniform float u_gloss;
uniform float u_cutoff;   // < 0: no alpha test
uniform int u_additive;

in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;

out vec4 o_color;

vec3 shade(vec3 N, vec3 V, vec3 L, vec3 radiance) {
    float ndl = max(dot(N, L), 0.0);
    vec3 H = normalize(L + V);
    float specular = u_gloss > 0.0 ? pow(max(dot(N, H), 0.0), mix(8.0, 96.0, u_gloss)) * u_gloss * ndl : 0.0;
    return radiance * ndl + radiance * specular;
}

void main() {
    vec4 albedo = texture(u_mainTex, v_uv) * u_color * v_color;
    if (u_cutoff >= 0.0 && albedo.a < u_cutoff) discard;
    vec3 c = albedo.rgb;
    if (u_lit == 1) {
        vec3 N = normalize(v_normal);
        if (!gl_FrontFacing) N = -N;
        vec3 V = normalize(u_cameraPos.xyz - v_worldPos);
        vec3 light = u_ambient.rgb;
        if (u_dirDir.w > 0.5) light += shade(N, V, -u_dirDir.xyz, u_dirColor.rgb);
        for (int i = 0; i < MAX_LIGHTS; ++i) {
            if (i >= u_lightInfo.x) break;
            if ((u_lightMask & (1 << i)) == 0) continue;
            vec3 toLight = u_lightPos[i].xyz - v_worldPos;
            float dist = length(toLight);
            float range = u_lightPos[i].w;
            if (dist >= range) continue;
            vec3 L = toLight / max(dist, 1e-4);
            float t = dist / range;
            // Inverse-square-like falloff that reaches exactly zero at the range.
            float t2 = t * t;
            float window = clamp(1.0 - t2 * t2, 0.0, 1.0);
            float atten = window * window / (1.0 + 10.0 * t2);
            if (u_lightColor[i].w > 1.5) {
                float cosOuter = u_lightDir[i].w;
                float cosInner = mix(cosOuter, 1.0, 0.3);
                atten *= smoothstep(cosOuter, cosInner, dot(-L, u_lightDir[i].xyz));
            }
            light += shade(N, V, L, u_lightColor[i].rgb * atten);
        }
        c = albedo.rgb * light;
    }
    if (u_useIllum == 1) {
        vec4 il = texture(u_illumTex, v_uv);
        c += il.rgb * il.a * u_emission.rgb;
    }
    float f = fogFactor(length(u_cameraPos.xyz - v_worldPos));
    c = mix(u_additive == 1 ? vec3(0.0) : u_fogColor.rgb, c, f);
    o_color = vec4(c, albedo.a);
}
