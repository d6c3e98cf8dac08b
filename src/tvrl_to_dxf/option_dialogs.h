// The questions of a TVRL-to-DXF translation, asked in the input window: the DXF options
// before the first pass, the order of text and graphics after it, and the spline segments
// when the first spline is met.
#pragma once

namespace tvrl_to_dxf {

// DXF version (creating "DIM_BLK.TMP" for version A), 2D or 3D, elevation, polylines or
// lines, view 1 arcs as segments, and the translation of view-dependent text and drawing.
void AskDxfOptions();
// Text and graphics in source order, text over graphics, or graphics over text.
void AskTextBlend();
// Line segments between spline node points, 1 to 5.
void AskSplineSegments();

}  // namespace tvrl_to_dxf
