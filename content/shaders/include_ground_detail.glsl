// The close-up ground detail, shared by the terrain shaders (vertex stage). The detail picture holds one
// pattern per layer in its channels, averaging 0.5; a pixel's colour is scaled by
// 1 + dot(detail - 0.5, weights), so a layer's own colour, however tinted, stays its average.
uniform float u_detailTile;      // repeats per metre
uniform vec4 u_detailFade;       // x: metres where the fade begins, y: 1 / metres it takes
uniform vec4 u_detailStrength;   // per layer, times 2 so a strength of 1 gives the picture's contrast

vec2 DetailUv(vec3 world) { return world.xz * u_detailTile; }

// Layer weights times each layer's strength, faded out with distance from the eye.
vec4 DetailWeights(vec4 layerWeights, vec3 world) {
  float fade = clamp(1.0 - (length(world - u_cameraPos) - u_detailFade.x) * u_detailFade.y, 0.0, 1.0);
  return layerWeights * u_detailStrength * (2.0 * fade);
}
