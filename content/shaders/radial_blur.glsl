// Speed blur: samples smeared towards the picture's centre, then a blend towards grey.
#include "include_fullscreen.glsl"
#ifdef FRAGMENT_SHADER
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _EffectAmount;
uniform float _EffectGrayAmount;
uniform int _Samples;
out vec4 o_color;

// Three taps spread over the reach of the _Samples the game asks for (up to 4): every tap costs the
// software rasteriser a full read of the picture, and at speed the third in-between one does not show.
const int kTaps = 3;

void main() {
  // Always kTaps taps: the software rasteriser samples textures inside a loop or branch that depends
  // on a uniform many times slower. Taps read single texels: unfiltered reads cost it a quarter as
  // much, and within a blur the difference does not show.
  int samples = clamp(_Samples, 1, 4);
  // Positions in the source's texels: the scene may come smaller than the frame this pass fills.
  ivec2 size = ivec2(_MainTex_TexelSize.zw);
  vec2 pixel = v_uv * _MainTex_TexelSize.zw;
  vec2 reach = (_MainTex_TexelSize.zw * 0.5 - pixel) * (_EffectAmount * float(samples - 1) / float(samples));
  // Each tap reads somewhere within its own share of the reach, at a place that changes from pixel to
  // pixel. Taps at the same fractions everywhere draw every edge as kTaps sharp copies of itself
  // stepped along the smear (a cloud, or a piece of wreck flung off the screen's centre); moved per
  // pixel, neighbouring pixels fill the gaps between the copies and the eye sees one smear.
  float jitter = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  vec3 sum = vec3(0.0);
  for (int i = 0; i < kTaps; ++i) {
    ivec2 at = clamp(ivec2(pixel + reach * ((float(i) + jitter) / float(kTaps))), ivec2(0), size - 1);
    sum += texelFetch(_MainTex, at, 0).rgb;
  }
  vec3 c = sum / float(kTaps);
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  o_color = vec4(mix(c, vec3(grey), clamp(_EffectGrayAmount, 0.0, 1.0)), 1.0);
}
#endif
