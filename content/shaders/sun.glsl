// The sun's disc, added onto the sky on a small screen square around it; its falloff is too sharp to
// work out per vertex.
#ifdef VERTEX_SHADER
layout(location = 0) in vec3 a_position;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform vec2 u_center;
uniform vec2 u_halfSize;
out vec3 v_dir;
void main() {
  vec2 at = u_center + a_position.xy * u_halfSize;
  vec4 far = u_invViewProj * vec4(at, 1.0, 1.0);
  v_dir = far.xyz / far.w - u_cameraPos;
  gl_Position = vec4(at, 1.0, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
in vec3 v_dir;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
out vec4 o_color;
void main() {
  float sun = max(dot(normalize(v_dir), u_sunDir), 0.0);
  o_color = vec4(u_sunColor * (pow(sun, 400.0) * 2.0), 1.0);
}
#endif
