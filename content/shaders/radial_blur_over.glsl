// Speed blur laid over the picture: the smear, made at reduced size, faded in from the centre, where
// it is shorter than a pixel and the sharp picture shows through.
#include "include_fullscreen.glsl"
#ifdef FRAGMENT_SHADER
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _TargetSize;  // pixels of the picture drawn over (w, h, 0, 0)
uniform float _EffectAmount;
uniform int _Samples;
out vec4 o_color;

void main() {
  // The smear's length in pixels, as the blur pass reaches: from nothing at the centre outwards.
  int samples = clamp(_Samples, 1, 4);
  float reach = length(_TargetSize.xy * 0.5 - gl_FragCoord.xy) * abs(_EffectAmount) * float(samples - 1) /
                float(samples);
  o_color = vec4(textureLod(_MainTex, v_uv, 0.0).rgb, clamp((reach - 0.5) / 1.5, 0.0, 1.0));
}
#endif
