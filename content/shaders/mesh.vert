#ifdef SKINNED
layout(std140) uniform Bones {
    mat4 u_bones[MAX_BONES];
};
#endif

uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform vec4 u_mainST; // xy scale, zw offset
#ifdef OUTLINE
uniform float u_outlineWidth; // pixels
#endif

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
#ifdef SKINNED
layout(location = 4) in uvec4 a_bones;
layout(location = 5) in vec4 a_weights;
#endif
#ifdef BAKED
layout(location = 6) in vec3 a_light; // the kit's lamps, baked when the kit was built
#endif
#ifdef LIGHT_PER_VERTEX
uniform vec4 u_color;
out vec4 v_tint; // rgb: light x colour x fog, a: the colour's alpha
#if FOG_MODE != 0 && !defined(ADDITIVE)
out vec3 v_haze; // what the fog adds: its colour x (1 - fog factor)
#endif
#endif
#if defined(BAKED) || defined(VERTEX_LIGHT)
out vec3 v_light;
out float v_fog;
#endif
#if defined(VERTEX_LIGHT) && LIGHTS > 0
uniform vec4 u_objLightPos[LIGHTS];   // as in mesh.frag
uniform vec4 u_objLightColor[LIGHTS];
uniform vec4 u_objLightDir[LIGHTS];
#endif

// The depth pre-pass and the shading pass run this same code: their depths must be equal.
invariant gl_Position;

out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;

void main() {
    vec4 pos = vec4(a_position, 1.0);
    vec3 nrm = a_normal;
#ifdef SKINNED
    mat4 skin = u_bones[a_bones.x] * a_weights.x + u_bones[a_bones.y] * a_weights.y +
                u_bones[a_bones.z] * a_weights.z + u_bones[a_bones.w] * a_weights.w;
    pos = skin * pos;
    nrm = mat3(skin) * nrm;
#endif
    vec4 world = u_model * pos;
    v_worldPos = world.xyz;
    v_normal = normalize(u_normalMatrix * nrm);
    v_uv = a_uv * u_mainST.xy + u_mainST.zw;
    v_color = a_color;
#ifdef BAKED
    // The moon and the ambient are the scene's, so they are added here and not baked: on the
    // kit's flat faces their light at the corners is their light everywhere on the face.
    vec3 light = u_ambient.rgb + a_light;
#ifdef SUN
    light += u_dirColor.rgb * max(dot(v_normal, -u_dirDir.xyz), 0.0);
#endif
    v_light = light;
    // Baked geometry is cut into pieces of a couple of metres: across one, the distance to the
    // eye is as good as linear wherever the fog shows, and the fog per vertex is the fog per pixel.
    v_fog = fogFactor(length(u_cameraPos.xyz - world.xyz));
#elif defined(VERTEX_LIGHT)
    vec3 light = u_ambient.rgb;
#ifdef SUN
    light += u_dirColor.rgb * max(dot(v_normal, -u_dirDir.xyz), 0.0);
#endif
#if LIGHTS > 0
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 L;
        float atten = lampAttenuation(u_objLightPos[i], u_objLightColor[i], u_objLightDir[i], world.xyz, L);
        light += u_objLightColor[i].rgb * (atten * max(dot(v_normal, L), 0.0));
    }
#endif
    v_light = light;
    v_fog = fogFactor(length(u_cameraPos.xyz - world.xyz));
#endif
#ifdef LIGHT_PER_VERTEX
    vec4 tint = a_color * u_color;
    v_tint = vec4(v_light * tint.rgb * v_fog, tint.a);
#if FOG_MODE != 0 && !defined(ADDITIVE)
    v_haze = u_fogColor.rgb * (1.0 - v_fog);
#endif
#endif
    vec4 clip = u_proj * (u_view * world);
#ifdef OUTLINE
    // Push the hull out along the normal by a fixed number of pixels, whatever the distance.
    vec3 viewNormal = mat3(u_view) * v_normal;
    vec2 dir = (u_proj * vec4(viewNormal, 0.0)).xy;
    float len = length(dir);
    if (len > 1e-5) clip.xy += (dir / len) * (2.0 * u_outlineWidth / u_viewport.zw) * clip.w;
#endif
    gl_Position = clip;
}
