// Bloom. Pass 0: box down-sample keeping only what is brighter than the threshold (soft knee);
// 1: box down-sample; 2: box up-sample added onto the larger image; 3: the bloom, tinted, split by
// colour and lit through the lens dirt (with LENSE_DIRT defined), to be added onto the picture;
// 4: the bloom alone.
#pragma passes 5
#pragma additive 2
#include "include_fullscreen.glsl"
#ifdef FRAGMENT_SHADER
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _LenseTex;
uniform vec4 _Filter;
uniform float _Intensity;
uniform float _Chromatic;
uniform float _Radius;
uniform float _Hardness;
uniform vec4 _Color;
uniform float _LenseDirtAmount;
out vec4 o_color;

vec3 Box(vec2 uv, float delta) {
  vec4 o = _MainTex_TexelSize.xyxy * vec2(-delta, delta).xxyy;
  return 0.25 * (textureLod(_MainTex, uv + o.xy, 0.0).rgb + textureLod(_MainTex, uv + o.zy, 0.0).rgb +
                 textureLod(_MainTex, uv + o.xw, 0.0).rgb + textureLod(_MainTex, uv + o.zw, 0.0).rgb);
}

vec3 Prefilter(vec3 c) {
  float brightness = max(c.r, max(c.g, c.b));
  float soft = clamp(brightness - _Filter.y, 0.0, _Filter.z);
  soft = soft * soft * _Filter.w;
  float contribution = max(soft, brightness - _Filter.x) / max(brightness, 1e-5);
  return c * pow(clamp(contribution, 0.0, 1.0), max(_Hardness, 0.01));
}

void main() {
#if PASS == 0
  // One filtered read at the centre of each 2x2 block averages it: the chain blurs on from there.
  o_color = vec4(Prefilter(textureLod(_MainTex, v_uv, 0.0).rgb), 1.0);
#elif PASS == 1
  o_color = vec4(Box(v_uv, 1.0), 1.0);
#elif PASS == 2
  o_color = vec4(Box(v_uv, 0.5 * _Radius), 1.0);
#elif PASS == 3
  // Full size: single filtered reads of the (already smooth) bloom, the colour channels apart.
  vec2 split = _MainTex_TexelSize.xy * _Chromatic;
  vec3 bloom = vec3(textureLod(_MainTex, v_uv + split, 0.0).r, textureLod(_MainTex, v_uv, 0.0).g,
                    textureLod(_MainTex, v_uv - split, 0.0).b);
  bloom *= _Intensity * _Color.rgb;
#ifdef LENSE_DIRT
  bloom += bloom * textureLod(_LenseTex, v_uv, 0.0).rgb * _LenseDirtAmount;
#endif
  o_color = vec4(bloom, 1.0);
#else
  o_color = vec4(_Intensity * textureLod(_MainTex, v_uv, 0.0).rgb, 1.0);
#endif
}
#endif
