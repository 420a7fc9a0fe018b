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
  vec2 pixel = v_uv * _MainTex_TexelSize.zw;
  vec2 reach = (_MainTex_TexelSize.zw * 0.5 - pixel) * (_EffectAmount * float(samples - 1) / float(samples));
  // Each tap reads somewhere within its own share of the reach, at a place that changes from pixel to
  // pixel. Taps at the same fractions everywhere draw every edge as kTaps sharp copies of itself
  // stepped along the smear (a cloud, or a piece of wreck flung off the screen's centre); moved per
  // pixel, neighbouring pixels fill the gaps between the copies and the eye sees one smear.
  // A low-discrepancy pattern (one multiply-add a pixel) spreads the offsets evenly along every
  // direction a smear can take.
  float jitter = fract(dot(gl_FragCoord.xy, vec2(0.75487767, 0.56984029)));
  // With amounts up to 1 every tap lies between the pixel and the centre, inside the picture: no
  // clamping needed.
  vec2 step = reach / float(kTaps);
  vec2 at = pixel + step * jitter;
  vec3 sum = vec3(0.0);
  for (int i = 0; i < kTaps; ++i) {
    sum += texelFetch(_MainTex, ivec2(at), 0).rgb;
    at += step;
  }
  vec3 c = sum / float(kTaps);
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  o_color = vec4(mix(c, vec3(grey), clamp(_EffectGrayAmount, 0.0, 1.0)), 1.0);
}
#endif
