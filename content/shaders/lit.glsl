// Lit meshes: texture x vertex colour x material colour, lit by the sun, ambient and point lights.
// Sun, ambient, tint and fog are worked out per vertex: meshes are small on screen and the light has
// no highlight, so it does not show, and the software rasteriser pays for every value it carries to
// the pixels. Keywords: POINT_LIGHTS adds them per pixel (their falloff is sharp), UNTEXTURED skips
// the texture read, TWO_SIDED lights the back faces too.
#include "include_lighting.glsl"
#ifdef VERTEX_SHADER
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
uniform mat4 u_viewProj;
uniform vec4 u_color;
uniform vec3 u_emissive;
out vec4 v_front;  // tint x light x fog, alpha
out vec3 v_haze;   // emissive and fog colour, added last
#ifdef TWO_SIDED
out vec4 v_back;
#endif
#ifndef UNTEXTURED
out vec2 v_uv;
#endif
#ifdef POINT_LIGHTS
out vec3 v_world;
out vec3 v_normal;
out vec3 v_tint;  // tint x fog, lit by the point lights per pixel
#endif
void main() {
  vec4 w = a_model * vec4(a_position, 1.0);
  vec3 n = normalize(mat3(a_model) * a_normal);
  float fog = FogFactor(w.xyz);
  vec4 tint = a_color * u_color;
  v_front = vec4(tint.rgb * SunLight(n) * fog, tint.a);
  v_haze = u_emissive * fog + u_fogColor * (1.0 - fog);
#ifdef TWO_SIDED
  v_back = vec4(tint.rgb * SunLight(-n) * fog, tint.a);
#endif
#ifndef UNTEXTURED
  v_uv = a_uv;
#endif
#ifdef POINT_LIGHTS
  v_world = w.xyz;
  v_normal = n;
  v_tint = tint.rgb * fog;
#endif
  gl_Position = u_viewProj * w;
}
#endif
#ifdef FRAGMENT_SHADER
in vec4 v_front;
in vec3 v_haze;
#ifdef TWO_SIDED
in vec4 v_back;
#endif
#ifndef UNTEXTURED
in vec2 v_uv;
uniform sampler2D u_mainTex;
#endif
#ifdef POINT_LIGHTS
in vec3 v_world;
in vec3 v_normal;
in vec3 v_tint;
#endif
out vec4 o_color;
void main() {
#ifdef TWO_SIDED
  vec4 c = gl_FrontFacing ? v_front : v_back;
#else
  vec4 c = v_front;
#endif
#ifdef POINT_LIGHTS
  vec3 n = normalize(v_normal);
  c.rgb += v_tint * PointLight(gl_FrontFacing ? n : -n, v_world);
#endif
#ifndef UNTEXTURED
  c *= texture(u_mainTex, v_uv);
#endif
  o_color = vec4(c.rgb + v_haze, c.a);
}
#endif
