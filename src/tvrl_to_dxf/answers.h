// The questions of a TVRL-to-DXF translation, asked of whatever answers them: the dialogs
// of the interactive program, or the options of a batch run. The translation asks each
// question where the dialog would, and only the questions that the program and the
// earlier answers call for; what each answer does to the options is the translation's.
#pragma once

namespace tvrl_to_dxf {

class Answers {
 public:
  virtual ~Answers() = default;

  // Before the first pass, in this order.
  // 'A' Version 2.6/Release 9, 'B' Version 2.5, 'C' before 2.5.
  virtual char DxfVersion() = 0;
  // True for 3D output, false for 2D.
  virtual bool ThreeDimensions() = 0;
  // 2D only: elevate the entities to the height of their starting point.
  virtual bool Elevation() = 0;
  // Versions A and B only: curves and polygons as polylines rather than lines.
  virtual bool Polylines(char version) = 0;
  // Cut view 1 circles and arcs into segments (polylines or lines, as chosen).
  virtual bool ArcsAsSegments(bool polylines) = 0;
  // Translate the text, then the drawing entities, of views other than view 1.
  virtual bool ViewDependentText() = 0;
  virtual bool ViewDependentDrawing() = 0;
  // Version A in the form of Release 12 (see DxfOptions::Release12); asked of no user.
  virtual bool Release12() = 0;

  // After the first pass, when the program holds text and graphics: 'A' in source order,
  // 'B' text over graphics, 'C' graphics over text.
  virtual char TextBlend() = 0;
  // At the first spline of the first pass: line segments between node points, 1 to 5.
  virtual int SplineSegments() = 0;
};

}  // namespace tvrl_to_dxf
