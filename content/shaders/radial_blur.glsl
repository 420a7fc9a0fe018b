// Speed blur: samples smeared towards the picture's centre, then a blend towards grey.
#include "include_fullscreen.glsl"
#ifdef FRAGMENT_SHADER
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _EffectAmount;
uniform float _EffectGrayAmount;
uniform int _Samples;
out vec4 o_color;

const int kMaxSamples = 4;  // the game asks for 4; more are spread over the same 4 taps

void main() {
  // Always kMaxSamples taps, those past _Samples weighted out: the software rasteriser samples
  // textures inside a loop or branch that depends on a uniform many times slower.
  int samples = clamp(_Samples, 1, kMaxSamples);
  vec2 step = (vec2(0.5) - v_uv) * (_EffectAmount / float(samples));
  vec3 sum = vec3(0.0);
  for (int i = 0; i < kMaxSamples; ++i) {
    float w = i < samples ? 1.0 : 0.0;
    sum += w * textureLod(_MainTex, v_uv + step * float(i), 0.0).rgb;
  }
  vec3 c = sum / float(samples);
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  o_color = vec4(mix(c, vec3(grey), clamp(_EffectGrayAmount, 0.0, 1.0)), 1.0);
}
#endif
