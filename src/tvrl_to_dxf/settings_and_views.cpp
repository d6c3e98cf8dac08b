// Current settings, attribute resolution and views.
#include "tvrl_to_dxf/settings_and_views.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/error_window.h"
#include "tvrl_to_dxf/dxf_tables.h"
#include "tvrl_to_dxf/error_reports.h"
#include "tvrl_to_dxf/fields.h"
#include "tvrl_to_dxf/statement_codes.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

namespace {

// Keeps the program's current settings and views, and completes every entity record from them.
// Setting statements change the shared settings, and ResolveAttributes then copies these into
// records whose own values are missing or out of range, so a setting counts only for entities
// resolved after it. View definitions go into a shared table, which is searched by number whenever
// a point is mapped.
constexpr int kMaxColour = 15;
constexpr int kMaxLineType = 4;
constexpr int kMaxPen = 8;
constexpr int kMaxLineWidth = 15;
constexpr std::size_t kNumberLength = 4;  // numbers in the setting and view messages

std::string_view LineTypeName(int line_type) {
  switch (line_type) {
    case 1: return "CONTINUOUS";
    case 2: return "DASHED";
    case 3: return "CENTER";
    case 4: return "HIDDEN";
    default: return "";
  }
}

// "L1" to "L256", made once: every statement names its layer.
struct LayerNames {
  // Row 0 is unused so that a level is its own index. Five characters hold the longest name,
  // "L256", and its closing zero, which comes from the zero-filled struct.
  char text[kLevelCount + 1][5];
};
constexpr LayerNames MakeLayerNames() {
  LayerNames names{};
  for (int level = 1; level <= kLevelCount; ++level) {
    char* name = names.text[level];
    int at = 0;
    name[at++] = 'L';
    // Leading zeros are left out: 7 gives "L7", and 205 gives 2, then 205 / 10 % 10 = 0, then 5,
    // so "L205".
    if (level >= 100) name[at++] = static_cast<char>('0' + level / 100);
    if (level >= 10) name[at++] = static_cast<char>('0' + level / 10 % 10);
    name[at] = static_cast<char>('0' + level % 10);
  }
  return names;
}
constexpr LayerNames kLayerNames = MakeLayerNames();

// The layer of a level into name; levels outside 1 to 256 never reach here but are named
// as well.
void AssignLayerName(std::string& name, int level) {
  if (level >= 1 && level <= kLevelCount) {
    // The length is the letter plus one, two or three digits.
    name.assign(kLayerNames.text[level], level < 10 ? 2 : level < 100 ? 3 : 4);
  } else {
    name = "L" + std::to_string(level);
  }
}

// A text default is changed only by a valid real field.
void ReadTextDefault(platform::TextReader& source, double& setting) {
  double value = 0.0;
  int status = 0;
  ReadRealField(source, value, status);
  // An empty or invalid field leaves the old default in force, so a statement can change one text
  // default without touching the others.
  if (status == kRealValid) setting = value;
}

int ReadFont(platform::TextReader& source) {
  const int font = ReadInteger(source);
  return font <= 0 ? 1 : font;
}

}  // namespace

void ResolveAttributes(EntityRecord& rec) {
  CurrentSettings& s = Current().settings;
  if (rec.View < 1) rec.View = s.CurrentView;

  if (rec.Colour < 1 || rec.Colour > kMaxColour) rec.Colour = s.CurrentColour;
  // SET COLOR and SET LINETYPE take any number; an entity that would get a colour or line
  // type that TVRL does not have gets the initial setting (colour 1, line type 1), so
  // that every entity carries a colour and a line type that DXF readers know.
  if (rec.Colour < 1 || rec.Colour > kMaxColour) rec.Colour = 1;
  // The mapping comes after the range checks, which are made on TVRL colour numbers. A record must
  // therefore be resolved only once, or its mapped colour would be checked and mapped again.
  MapColour(rec.Colour);

  // The sign of a level is dropped, so -12 means level 12. Only a level above the limit is
  // reported; 0 quietly takes the current level.
  rec.Level = std::abs(rec.Level);
  if (rec.Level > kLevelCount) Report(shell::msg::kLevelExceedsLimit, NumberText(rec.Level));
  if (rec.Level < 1 || rec.Level > kLevelCount) rec.Level = s.CurrentLevel;
  AssignLayerName(rec.Layer, rec.Level);

  if (rec.LineType < 1 || rec.LineType > kMaxLineType) rec.LineType = s.CurrentLineType;
  if (rec.LineType < 1 || rec.LineType > kMaxLineType) rec.LineType = 1;
  rec.LineTypeName.assign(LineTypeName(rec.LineType));

  if (rec.Pen < 1 || rec.Pen > kMaxPen) rec.Pen = s.CurrentPen;
  // Only odd widths from 1 to 15 are kept: 5 stays, while 4 and 17 take the current width.
  if (rec.LineWidth < 1 || rec.LineWidth > kMaxLineWidth || rec.LineWidth % 2 == 0) {
    rec.LineWidth = s.CurrentLineWidth;
  }

  TemporaryFiles& files = Current().files;
  // 'O' marks a level without a LAYER entry and 'X' one that has it, so each level is entered
  // once. The step stands last because the entry is written from the record, whose layer, colour
  // and line type must be final.
  if (files.TableFileStatus == 0 && Current().tables.LevelUsed[rec.Level] == 'O') {
    Current().tables.LevelUsed[rec.Level] = 'X';
    FileGroupSink table(files.TableFile);
    WriteLayerEntry(table, rec);
  }
}

// The codes accepted for pass 2 alone match the pass tests in ReadSettingStatement; a change to
// one needs the same change in the other.
bool IsSettingStatement(int code, int pass) {
  switch (code) {
    case stmt::kCurrentView:
    case stmt::kSetLevel:
    case stmt::kTextDefaults:
    case stmt::kTextHeight:
    case stmt::kTextAspect:
    case stmt::kTextAngle:
      return true;
    case stmt::kSetColour:
    case stmt::kSetLineType:
    case stmt::kLineWidth:
    case stmt::kTextFont:
      return pass == 2;
    default:
      return false;
  }
}

void ReadSettingStatement(platform::TextReader& source, int code, int pass) {
  CurrentSettings& s = Current().settings;
  switch (code) {
    case stmt::kCurrentView: {
      const int n = ReadInteger(source);
      // A view below 1 becomes 1, so the view that ResolveAttributes copies into a record is a
      // usable number.
      s.CurrentView = n < 1 ? 1 : n;
      break;
    }
    case stmt::kSetLevel: {
      const int n = ReadInteger(source);
      const bool out_of_range = n < 1 || n > kLevelCount;
      // The report waits for pass 2, so that a statement read in both passes is reported once. In
      // either pass a bad level sets level 1 and does not keep the previous one.
      if (out_of_range && pass == 2) Report(shell::msg::kLevelExceedsLimit, NumberText(n, kNumberLength));
      s.CurrentLevel = out_of_range ? 1 : n;
      break;
    }
    case stmt::kSetColour:
      if (pass == 2) s.CurrentColour = ReadInteger(source);
      break;
    case stmt::kSetLineType:
      if (pass == 2) s.CurrentLineType = ReadInteger(source);
      break;
    case stmt::kLineWidth:
      if (pass == 2) {
        const int n = ReadInteger(source);
        if (n >= 1 && n <= kMaxLineWidth) s.CurrentLineWidth = n;
        // An even width goes down to the next odd one, 6 to 5 for example. ResolveAttributes
        // relies on this, as it takes the current width without a further check.
        if (s.CurrentLineWidth % 2 == 0) --s.CurrentLineWidth;
      }
      break;
    case stmt::kTextDefaults:
      ReadTextDefault(source, s.DefaultTextHeight);
      ReadTextDefault(source, s.DefaultTextAspect);
      ReadTextDefault(source, s.DefaultTextAngle);
      s.DefaultTextFont = ReadFont(source);
      break;
    case stmt::kTextHeight:
      ReadTextDefault(source, s.DefaultTextHeight);
      break;
    case stmt::kTextAspect:
      ReadTextDefault(source, s.DefaultTextAspect);
      break;
    case stmt::kTextAngle:
      ReadTextDefault(source, s.DefaultTextAngle);
      break;
    case stmt::kTextFont:
      if (pass == 2) s.DefaultTextFont = ReadFont(source);
      break;
    default:
      break;
  }
  source.SkipLine();
}

void DefineView(platform::TextReader& source) {
  DrawingTables& t = Current().tables;
  const int n = ReadInteger(source);
  int found = 0;
  for (int i = 1; i <= t.ViewCount; ++i) {
    if (t.ViewTable[i].Number == n) found = i;
  }
  // The first definition of a number stays, and a repeated one is passed over without a report,
  // even when the table is full. The count is tested before it is raised, so the index never goes
  // beyond kMaxViews.
  if (t.ViewCount < kMaxViews && found == 0) {
    ViewDefinition& view = t.ViewTable[++t.ViewCount];
    view.Number = n;
    // The nine values are stored row by row: 1 to 3 give the new x, 4 to 6 the new y and 7 to 9
    // the new z.
    for (int k = 1; k <= 9; ++k) view.Matrix[k] = ReadReal(source);  // empty or invalid: 0
  } else if (found == 0) {
    Report(shell::msg::kTooManyViews, NumberText(n, kNumberLength));
  }
  source.SkipLine();
}

bool ShouldTranslate(int view, bool translate_view_dependent) {
  return view == 1 || translate_view_dependent || (view == 0 && Current().settings.CurrentView == 1);
}

const OneBased<double, 9>* FindViewMatrix(int view) {
  const DrawingTables& t = Current().tables;
  for (int i = 1; i <= t.ViewCount; ++i) {
    // The result points into the shared table and is not a copy, so callers must not keep it
    // beyond the life of the table.
    if (t.ViewTable[i].Number == view) return &t.ViewTable[i].Matrix;
  }
  return nullptr;
}

void TransformByView(double& x, double& y, double& z, int& view) {
  if (view == 0) view = Current().settings.CurrentView;
  if (const OneBased<double, 9>* m = FindViewMatrix(view)) {
    TransformByMatrix(x, y, z, *m);
    return;
  }
  Report(shell::msg::kUndefinedView, NumberText(view, kNumberLength));
  // The caller's view number is replaced, so the next point mapped with the same variable looks up
  // the current view and does not report the bad number again.
  view = Current().settings.CurrentView;
}

}  // namespace tvrl_to_dxf
