#pragma once
// The decorations of the skins' deep area: each gives, for a pixel of the 1024 x 768 picture, how
// much to lighten it (negative: darken). They stay faint so white captions read over them.

namespace art {

using Motif = float (*)(float x, float y);

namespace motifs {

float Waves(float x, float y);
float Bokeh(float x, float y);
float Facets(float x, float y);
float Silk(float x, float y);
float Honeycomb(float x, float y);
float Weave(float x, float y);

}  // namespace motifs
}  // namespace art
