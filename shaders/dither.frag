#version 300 es
// The backdrop dither: colours are quantised to a few levels per channel and the steps are
// broken up by an 8 x 8 ordered (Bayer) pattern fixed to the screen. Large smooth gradients
// come out as a fine, even grain instead of bands, which is the look of the painted skies.
// High precision: at medium precision a software rasteriser (llvmpipe) works in half floats and
// converts every texel and colour, which made the dither take half again as long.
precision highp float;

uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 frag_color;

// Levels per channel: few enough that the grain shows, enough that colours stay true.
const float LEVELS = 16.0;

// The 8 x 8 Bayer threshold at a pixel, from 0 to 63: each finer 2 x 2 step counts four times
// as much as the next coarser one (M2 = [0 2; 3 1]). The bits of x ^ y and y are interleaved in
// reverse: the finest step's two bits come out on top.
float bayer8(vec2 p) {
  ivec2 q = ivec2(p) & 7;
  int d = q.x ^ q.y;
  int v = ((d & 1) << 5) | ((q.y & 1) << 4) | ((d & 2) << 2) | ((q.y & 2) << 1) | ((d & 4) >> 1) | ((q.y & 4) >> 2);
  return float(v);
}

void main() {
  vec4 c = texture(u_texture, v_uv) * v_color;
  // Dither the straight colour, then premultiply again, so edges keep their colour.
  vec3 rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
  float threshold = (bayer8(gl_FragCoord.xy) + 0.5) / 64.0;
  vec3 level = floor(rgb * (LEVELS - 1.0) + threshold);
  frag_color = vec4(clamp(level / (LEVELS - 1.0), 0.0, 1.0) * c.a, c.a);
}
