// Lit meshes: texture x vertex colour x material colour, lit by the sun, ambient and point lights.
#ifdef VERTEX_SHADER
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec4 w = a_model * vec4(a_position, 1.0);
  v_world = w.xyz;
  v_normal = mat3(a_model) * a_normal;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProj * w;
}
#endif
#ifdef FRAGMENT_SHADER
#include "include_lighting.glsl"
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_mainTex;
uniform vec4 u_color;
uniform vec3 u_emissive;
out vec4 o_color;
void main() {
  vec4 albedo = texture(u_mainTex, v_uv) * v_color * u_color;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 c = Lighting(albedo.rgb, n, v_world) + u_emissive;
  o_color = vec4(Fog(c, v_world), albedo.a);
}
#endif
