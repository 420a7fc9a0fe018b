// Terrain whose layers are plain colours: the layer weights (in the vertex colours), light and fog are
// all worked out per vertex, which leaves the software rasteriser almost nothing to do per pixel.
#ifdef VERTEX_SHADER
#include "include_lighting.glsl"
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 a_weights;
uniform mat4 u_viewProj;
uniform vec3 u_origin;
uniform vec4 u_layerColor0;
uniform vec4 u_layerColor1;
uniform vec4 u_layerColor2;
uniform vec4 u_layerColor3;
out vec3 v_color;
void main() {
  vec3 world = a_position + u_origin;
  vec4 w = a_weights / max(a_weights.r + a_weights.g + a_weights.b + a_weights.a, 1e-3);
  vec3 albedo = u_layerColor0.rgb * w.r + u_layerColor1.rgb * w.g + u_layerColor2.rgb * w.b + u_layerColor3.rgb * w.a;
  v_color = Fog(Lighting(albedo, normalize(a_normal), world), world);
  gl_Position = u_viewProj * vec4(world, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
#endif
