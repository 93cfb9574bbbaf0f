layout(location = 0) in vec3 a_position; // world space corner
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

out vec2 v_uv;
out vec4 v_color;
out float v_dist;

void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_dist = length(u_cameraPos.xyz - a_position);
    gl_Position = u_proj * (u_view * vec4(a_position, 1.0));
}
