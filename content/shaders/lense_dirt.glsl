// Lens dirt: a radial darkening towards the corners with smudges, by _RadialAmount.
#include "include_fullscreen.glsl"
#ifdef FRAGMENT_SHADER
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _DirtTex;
uniform float _RadialAmount;
out vec4 o_color;
void main() {
  vec3 c = texture(_MainTex, v_uv).rgb;
  vec2 d = v_uv - 0.5;
  float radial = clamp(dot(d, d) * 2.0, 0.0, 1.0);
  vec3 dirt = texture(_DirtTex, v_uv).rgb;
  o_color = vec4(c * (1.0 - _RadialAmount * radial) * mix(vec3(1.0), dirt, _RadialAmount * 0.5), 1.0);
}
#endif
