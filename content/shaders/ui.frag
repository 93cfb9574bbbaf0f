uniform sampler2D u_tex;
uniform sampler2D u_glyphs;

in vec2 v_uv;
in vec4 v_color;
in float v_glyph;

out vec4 o_color;

void main() {
    vec4 c;
    if (v_glyph > 0.5) c = vec4(1.0, 1.0, 1.0, texture(u_glyphs, v_uv).r);
    else c = texture(u_tex, v_uv);
    o_color = c * v_color;
}
