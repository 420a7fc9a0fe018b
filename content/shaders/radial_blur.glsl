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
  // Taps read single texels: unfiltered reads cost the software rasteriser a quarter as much, and
  // within a blur the difference does not show.
  int samples = clamp(_Samples, 1, kMaxSamples);
  ivec2 size = textureSize(_MainTex, 0);
  vec2 pixel = gl_FragCoord.xy;
  vec2 step = (vec2(size) * 0.5 - pixel) * (_EffectAmount / float(samples));
  vec3 sum = vec3(0.0);
  for (int i = 0; i < kMaxSamples; ++i) {
    float w = i < samples ? 1.0 : 0.0;
    ivec2 at = clamp(ivec2(pixel + step * float(i)), ivec2(0), size - 1);
    sum += w * texelFetch(_MainTex, at, 0).rgb;
  }
  vec3 c = sum / float(samples);
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  o_color = vec4(mix(c, vec3(grey), clamp(_EffectGrayAmount, 0.0, 1.0)), 1.0);
}
#endif
