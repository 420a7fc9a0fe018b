// Terrain: up to four tiled ground layers blended by the layer weights in the vertex colours. Light and
// fog are worked out per vertex: the ground's normals change slowly, and the software rasteriser is
// short of time per pixel. GROUND_DETAIL (near chunks only) scales the blend by the tiled detail
// picture, fading out with distance.
#ifdef VERTEX_SHADER
#include "include_lighting.glsl"
#include "include_ground_detail.glsl"
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 a_weights;
uniform mat4 u_viewProj;
uniform vec3 u_origin;
out vec3 v_world;
out vec3 v_light;
out float v_fog;
out vec4 v_weights;
#ifdef GROUND_DETAIL
out vec2 v_detailUv;
out vec4 v_detailWeights;
#endif
void main() {
  v_world = a_position + u_origin;
  v_light = Lighting(vec3(1.0), normalize(a_normal), v_world);
  v_fog = FogFactor(v_world);
  v_weights = a_weights / max(a_weights.r + a_weights.g + a_weights.b + a_weights.a, 1e-3);
#ifdef GROUND_DETAIL
  v_detailUv = DetailUv(v_world);
  v_detailWeights = DetailWeights(v_weights, v_world);
#endif
  gl_Position = u_viewProj * vec4(v_world, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
in vec3 v_world;
in vec3 v_light;
in float v_fog;
in vec4 v_weights;
uniform vec3 u_fogColor;
uniform sampler2D u_layer0;
uniform sampler2D u_layer1;
uniform sampler2D u_layer2;
uniform sampler2D u_layer3;
uniform vec4 u_layerTile;
uniform vec4 u_layerColor0;
uniform vec4 u_layerColor1;
uniform vec4 u_layerColor2;
uniform vec4 u_layerColor3;
#ifdef GROUND_DETAIL
in vec2 v_detailUv;
in vec4 v_detailWeights;
uniform sampler2D u_detail;
#endif
out vec4 o_color;
void main() {
  vec2 p = v_world.xz;
  vec4 w = v_weights;
  vec3 albedo = texture(u_layer0, p / u_layerTile.x).rgb * u_layerColor0.rgb * w.r +
                texture(u_layer1, p / u_layerTile.y).rgb * u_layerColor1.rgb * w.g +
                texture(u_layer2, p / u_layerTile.z).rgb * u_layerColor2.rgb * w.b +
                texture(u_layer3, p / u_layerTile.w).rgb * u_layerColor3.rgb * w.a;
#ifdef GROUND_DETAIL
  albedo *= 1.0 + dot(texture(u_detail, v_detailUv) - 0.5, v_detailWeights);
#endif
  o_color = vec4(mix(u_fogColor, albedo * v_light, v_fog), 1.0);
}
#endif
