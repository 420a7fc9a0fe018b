// Glitch: bands of the picture slip sideways and the colour channels part, by _GlitchEffect.
#include "include_fullscreen.glsl"
#ifdef FRAGMENT_SHADER
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _GlitchEffect;
uniform float _GlitchTime;
out vec4 o_color;
float Hash(float x) { return fract(sin(x * 91.345) * 47453.5453); }
void main() {
  float band = floor(v_uv.y * 24.0);
  float tick = floor(_GlitchTime * 12.0);
  float jump = Hash(band + tick * 7.0);
  float shift = jump > 1.0 - _GlitchEffect * 0.5 ? (Hash(band * 3.1 + tick) - 0.5) * 0.08 * _GlitchEffect : 0.0;
  vec2 uv = vec2(v_uv.x + shift, v_uv.y);
  float split = 0.006 * _GlitchEffect;
  o_color = vec4(texture(_MainTex, uv + vec2(split, 0.0)).r, texture(_MainTex, uv).g,
                 texture(_MainTex, uv - vec2(split, 0.0)).b, 1.0);
}
#endif
