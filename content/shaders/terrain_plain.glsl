// Terrain whose layers are plain colours: the layer weights (in the vertex colours), light and fog are
// all worked out per vertex, which leaves the software rasteriser almost nothing to do per pixel.
// GROUND_DETAIL (near chunks only) adds one read of the tiled detail picture per pixel, scaling each
// layer's colour around 1 and fading out with distance.
#ifdef VERTEX_SHADER
#include "include_lighting.glsl"
#include "include_ground_detail.glsl"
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
#ifdef GROUND_DETAIL
out vec2 v_detailUv;
out vec4 v_detailWeights;
#endif
void main() {
  vec3 world = a_position + u_origin;
  vec4 w = a_weights / max(a_weights.r + a_weights.g + a_weights.b + a_weights.a, 1e-3);
  vec3 albedo = u_layerColor0.rgb * w.r + u_layerColor1.rgb * w.g + u_layerColor2.rgb * w.b + u_layerColor3.rgb * w.a;
  v_color = Fog(Lighting(albedo, normalize(a_normal), world), world);
#ifdef GROUND_DETAIL
  v_detailUv = DetailUv(world);
  v_detailWeights = DetailWeights(w, world);
#endif
  gl_Position = u_viewProj * vec4(world, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
in vec3 v_color;
#ifdef GROUND_DETAIL
in vec2 v_detailUv;
in vec4 v_detailWeights;
uniform sampler2D u_detail;
#endif
out vec4 o_color;
void main() {
#ifdef GROUND_DETAIL
  // Scaling the fogged colour scales a little fog too, but within the detail's reach the fog is thin,
  // and a colour fewer to interpolate is worth more to the software rasteriser.
  o_color = vec4(v_color * (1.0 + dot(texture(u_detail, v_detailUv) - 0.5, v_detailWeights)), 1.0);
#else
  o_color = vec4(v_color, 1.0);
#endif
}
#endif
