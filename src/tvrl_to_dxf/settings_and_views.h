// The TVRL program's current settings as its statements change them, the resolution of
// each statement's attributes against them (with a LAYER entry per level in the first
// pass), and the TVRL views: their definitions, which views are translated, and the
// mapping of a point through a view.
#pragma once

#include "platform/text_reader.h"
#include "tvrl_to_dxf/entity_record.h"

namespace tvrl_to_dxf {

// Fills in view, colour, level, line type, pen and width from the current settings where
// the statement left them out or out of range, maps the colour, names the layer and line
// type, and in the first pass writes the LAYER entry of a level met for the first time.
void ResolveAttributes(EntityRecord& rec);

// True for the setting statements that a pass (1 or 2) acts on.
bool IsSettingStatement(int code, int pass);
// Reads a setting statement's fields, changes the settings as that pass does, and skips
// the rest of its line.
void ReadSettingStatement(platform::TextReader& source, int code, int pass);

// Reads a VIEW statement and records the view unless its number is already defined.
void DefineView(platform::TextReader& source);

// True when an entity in the view is translated: view 1, or view-dependent translation
// asked for, or view 0 while the current view is 1.
bool ShouldTranslate(int view, bool translate_view_dependent);

// Maps the point through the view's matrix. View 0 means the current view; an undefined
// view reports error 10, becomes the current view, and leaves the point as it is.
void TransformByView(double& x, double& y, double& z, int& view);
// The matrix of a defined view (the first entry of that number), or null; for converters
// that map many points through one view.
const OneBased<double, 9>* FindViewMatrix(int view);
// x, y, z through a matrix, as TransformByView maps them.
inline void TransformByMatrix(double& x, double& y, double& z, const OneBased<double, 9>& m) {
  const double tx = m[1] * x + m[2] * y + m[3] * z;
  const double ty = m[4] * x + m[5] * y + m[6] * z;
  const double tz = m[7] * x + m[8] * y + m[9] * z;
  x = tx;
  y = ty;
  z = tz;
}

}  // namespace tvrl_to_dxf
