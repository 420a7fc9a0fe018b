// Speed blur: samples smeared towards the picture's centre, then a blend towards grey.
#include "include_fullscreen.glsl"
#ifdef FRAGMENT_SHADER
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _EffectAmount;
uniform float _EffectGrayAmount;
uniform int _Samples;
out vec4 o_color;
void main() {
  vec2 toCentre = vec2(0.5) - v_uv;
  int samples = clamp(_Samples, 1, 32);
  vec3 sum = vec3(0.0);
  for (int i = 0; i < samples; ++i) {
    float t = float(i) / float(samples);
    sum += texture(_MainTex, v_uv + toCentre * _EffectAmount * t).rgb;
  }
  vec3 c = sum / float(samples);
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  o_color = vec4(mix(c, vec3(grey), clamp(_EffectGrayAmount, 0.0, 1.0)), 1.0);
}
#endif
