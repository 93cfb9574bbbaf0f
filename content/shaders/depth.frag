// The depth pre-pass: opaque, not alpha-tested surfaces write their depth only, so that the
// shading pass after it shades each visible pixel once.
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;

out vec4 o_color;

void main() {
    o_color = vec4(0.0);
}
