// One texture read a pixel: images and glyph pages alike (a glyph page reads as white with its
// coverage for alpha).
uniform sampler2D u_tex;

in vec2 v_uv;
in vec4 v_color;

out vec4 o_color;

void main() {
    o_color = texture(u_tex, v_uv) * v_color;
}
