// A blob shadow: a dark disc fading out to its rim.
#ifdef VERTEX_SHADER
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_viewProj;
uniform mat4 u_model;
out vec2 v_uv;
void main() {
  v_uv = a_uv;
  gl_Position = u_viewProj * u_model * vec4(a_position, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
in vec2 v_uv;
uniform float u_opacity;
out vec4 o_color;
void main() {
  float d = length(v_uv * 2.0 - 1.0);
  o_color = vec4(0.0, 0.0, 0.0, u_opacity * (1.0 - smoothstep(0.15, 1.0, d)));
}
#endif
