uniform vec4 u_outlineColor;

in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;

out vec4 o_color;

void main() {
    o_color = u_outlineColor;
}
