// Particles (mode 0: soft round sprites) and trails (mode 1: ribbons fading to their edges). Fog fades
// them per vertex: it changes little across a sprite or between a ribbon's joints, and every pixel
// saved matters to the software rasteriser.
#ifdef VERTEX_SHADER
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform float u_fogDensity;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  float fog = exp(-u_fogDensity * length(a_position - u_cameraPos));
  v_color = vec4(a_color.rgb, a_color.a * fog);
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
in vec2 v_uv;
in vec4 v_color;
uniform int u_mode;
out vec4 o_color;
void main() {
  float a;
  if (u_mode == 0) {
    float d = length(v_uv * 2.0 - 1.0);
    a = 1.0 - smoothstep(0.3, 1.0, d);
  } else {
    a = 1.0 - abs(v_uv.x * 2.0 - 1.0);
  }
  o_color = vec4(v_color.rgb, v_color.a * a);
}
#endif
