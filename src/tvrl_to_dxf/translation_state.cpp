// Reset of the translation state.
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

TranslationState state;

void ResetTextDefaults() {
  CurrentSettings& s = state.settings;
  s.DefaultTextHeight = 1.0;
  s.DefaultTextAspect = 1.0;
  s.DefaultTextAngle = 0.0;
  s.DefaultTextFont = 1;
}

void InitTranslationState() {
  // The dialog answers get their defaults too, although the dialogs always set them, so
  // that a translation driven without the dialogs starts from known values.
  state.options = DxfOptions{};
  state.settings = CurrentSettings{};
  ResetTextDefaults();

  DrawingTables& t = state.tables;
  t.Extents[1] = {"$EXTMIN", 1.0, 1.0};
  t.Extents[2] = {"$EXTMAX", 0.0, 0.0};
  t.LevelUsed.Fill('O');
  t.ViewCount = 0;  // the entries beyond the count are never searched

  TemporaryFiles& f = state.files;
  if (f.TableFile.IsOpen()) f.TableFile.Close();
  if (f.DimensionFile.IsOpen()) f.DimensionFile.Close();
  f.TableFileStatus = 1;
  f.DimensionFileOpen = false;
  f.TableFileName.clear();
  f.DimensionFileName.clear();
  f.ArrayFileNames.clear();
  f.NamesTaken.clear();
  ResetArrayStore(f.Arrays);

  state.reading = ReadingState{};
}

}  // namespace tvrl_to_dxf
