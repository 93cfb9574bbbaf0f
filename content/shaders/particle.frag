uniform sampler2D u_mainTex;
uniform int u_additive;

in vec2 v_uv;
in vec4 v_color;
in float v_dist;

out vec4 o_color;

void main() {
    vec4 c = texture(u_mainTex, v_uv) * v_color;
    float f = fogFactor(v_dist);
    if (u_additive == 1) {
        // Additive light fades into the fog by losing brightness.
        o_color = vec4(c.rgb * c.a * f, 1.0);
    } else {
        o_color = vec4(mix(u_fogColor.rgb, c.rgb, f), c.a);
    }
}
