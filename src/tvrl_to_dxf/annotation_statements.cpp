// GENDIM, leader note, arrow and extension line statements.
#include "tvrl_to_dxf/annotation_statements.h"

#include <cmath>
#include <string>

#include "shell/geometry.h"
#include "tvrl_to_dxf/array_files.h"
#include "tvrl_to_dxf/dimensions.h"
#include "tvrl_to_dxf/drawing_statements.h"
#include "tvrl_to_dxf/dxf_tables.h"
#include "tvrl_to_dxf/entity_writers.h"
#include "tvrl_to_dxf/fields.h"
#include "tvrl_to_dxf/leaders.h"
#include "tvrl_to_dxf/settings_and_views.h"
#include "tvrl_to_dxf/statement_codes.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

namespace {

constexpr int kLinearAlias = 54;  // read as the linear kind
constexpr int kFirstBlockKind = 50;
constexpr int kLastBlockKind = 53;
constexpr int kAnonymousBlock = 1;  // BLOCK flags

bool TextTranslated(int view) {
  return ShouldTranslate(view, Current().options.TranslateViewDependentText);
}

// The statement's record takes the attributes of its text.
void TakeAttributes(EntityRecord& g, const EntityRecord& t) {
  g.Layer = t.Layer;
  g.LineTypeName = t.LineTypeName;
  g.View = t.View;
  g.Colour = t.Colour;
  g.Level = t.Level;
  g.LineType = t.LineType;
  g.Spare1 = t.Spare1;
  g.Spare2 = t.Spare2;
  g.Pen = t.Pen;
  g.LineWidth = t.LineWidth;
}

// The complete TEXT field list that ends a GENDIM or a leader note.
void ReadStatementText(platform::TextReader& source, EntityRecord& t) {
  InitEntityRecord(t);
  t.Command = stmt::kText;
  ReadEntityArguments(source, t);
}

double FirstLineLength(const EntityRecord& t) { return static_cast<double>(t.Text[0].size()); }

// The attributes of an arrow or extension line, in their order (view, colour, level, line
// type, the two spares, the pen), resolved.
void ReadViewAndAttributes(platform::TextReader& source, EntityRecord& g) {
  g.View = ReadInteger(source);
  ReadAttributeFields(source, g);
  ResolveAttributes(g);
}

void ReadLinePoints(platform::TextReader& source, EntityRecord& g, int points) {
  for (int i = 1; i <= points; ++i) {
    g.X[i] = ReadReal(source);
    g.Y[i] = ReadReal(source);
  }
}

}  // namespace

void ConvertGendimStatement(platform::TextReader& source, GroupSink& out, EntityRecord& g, int mode) {
  for (int i = 1; i <= 4; ++i) g.Ints[i] = ReadInteger(source);
  ReadArrayReference(source, g.ArrayName, stmt::kGendim);
  g.Ints[5] = ReadInteger(source);
  if (g.Ints[1] == kLinearAlias) g.Ints[1] = kFirstBlockKind;

  EntityRecord t;
  ReadStatementText(source, t);
  TakeAttributes(g, t);
  const double length = FirstLineLength(t);
  g.W[2] = t.Z[1] * kArrowSizeFactor;
  g.W[3] = length * t.Z[1] * t.W[1];
  g.W[4] = t.Z[1];
  if (!TextTranslated(t.View)) return;  // g carries the text's view: no graphics either

  // Every pass and run numbers the blocks alike, the graphics-only run too, so that the
  // DIMENSION of the second pass names the block of the first.
  int& counter = Current().reading.DimensionBlockCounter;
  if (g.Ints[1] >= kFirstBlockKind && g.Ints[1] <= kLastBlockKind && Current().files.DimensionFileOpen) {
    g.Text[0] = kDimensionBlockPrefix + std::to_string(counter);
    ++counter;
  } else {
    g.Flag = false;
  }
  TransformByView(t.X[1], t.Y[1], t.Z[2], t.View);

  if (mode == 0) {
    // The estimate maps the point through the view once more, on a copy: the extents of
    // a dimension text in a view other than the identity are those of the point mapped
    // twice, while its block and DIMENSION carry it mapped once.
    EstimateTextExtents(t);
    if (g.Flag) {
      WriteGroupString(out, group::kStart, "BLOCK");
      WriteGroupString(out, group::kLayer, t.Layer);
      WriteGroupString(out, group::kName, g.Text[0]);
      WriteGroupInteger(out, group::kFlags, kAnonymousBlock);
      WriteGroupReal(out, group::kFirstX, 0.0);
      WriteGroupReal(out, group::kFirstY, 0.0);
      WriteDimensionText(out, t, 0);
      // The HEADER's dimension variables take the first dimension's text height.
      if (Current().reading.DimensionTextHeight == 0.0) Current().reading.DimensionTextHeight = t.Z[1];
    }
  } else if (mode == kAllStatements || mode == kTextOnly) {
    if (!g.Flag) {
      WriteDimensionText(out, t, mode);
    } else {
      const double w = length * t.Z[1] * t.W[1] / 2.0;
      const double a = t.W[2] * shell::kRadiansPerDegree;
      g.X[6] = t.X[1] + w * std::cos(a);
      g.Y[6] = t.Y[1] + w * std::sin(a);
      // The DIMENSION carries the text too, after its block name.
      g.Count = t.Count;
      for (int i = 0; i <= t.Count && i + 1 < kTextLines; ++i) {
        g.Text[static_cast<std::size_t>(i + 1)] = t.Text[static_cast<std::size_t>(i)];
      }
    }
  }
}

void WriteDimensionText(GroupSink& out, EntityRecord t, int mode) {
  if (mode == kGraphicsOnly) return;
  if (t.Count != 2) {
    WriteText(out, t);
    return;
  }
  t.Count = 0;
  WriteText(out, t);

  t.Count = 1;
  const double length = FirstLineLength(t);
  const double w = length * t.Z[1] * t.W[1];
  const double h = t.Z[1] * kSecondLineOffset;
  double rise = 0.0;  // direction of the raised end of line 0, from its start
  if (length != 0.0) rise = w != 0.0 ? std::atan(h / w) : std::atan2(h, w);
  rise += t.W[2] * shell::kRadiansPerDegree;
  const double d = shell::Hypot(w, h);
  t.X[1] += d * std::cos(rise);
  t.Y[1] += d * std::sin(rise);
  t.Text[0] = t.Text[1];
  t.Text[1] = t.Text[2];
  WriteText(out, t);
}

void ConvertLeaderNote(platform::TextReader& source, GroupSink& out, EntityRecord& g, int mode) {
  ReadLinePoints(source, g, 3);
  ReadInteger(source);  // read and ignored

  EntityRecord t;
  ReadStatementText(source, t);
  if (TextTranslated(t.View)) {
    if (mode == 0) {
      EstimateTextExtents(t);
    } else if (mode == kAllStatements || mode == kTextOnly) {
      TransformByView(t.X[1], t.Y[1], t.Z[2], t.View);
      WriteText(out, t);
    }
  }
  TakeAttributes(g, t);
  g.W[2] = t.Z[1] * kArrowSizeFactor;
}

void ReadArrowArguments(platform::TextReader& source, EntityRecord& g) {
  ReadLinePoints(source, g, 2);
  g.W[2] = ReadReal(source);
  g.Ints[1] = ReadInteger(source);
  ReadViewAndAttributes(source, g);
  g.W[2] *= kArrowSizeFactor;
  source.SkipLine();
}

void ConvertExtensionLine(platform::TextReader& source, GroupSink& out, EntityRecord& g, int mode) {
  ReadLinePoints(source, g, 2);
  ReadViewAndAttributes(source, g);
  source.SkipLine();
  if (!TextTranslated(g.View)) return;
  TransformByView(g.X[1], g.Y[1], g.Z[1], g.View);
  TransformByView(g.X[2], g.Y[2], g.Z[2], g.View);
  if (mode == 0) {
    UpdateExtents(g.X[1], g.Y[1]);
    UpdateExtents(g.X[2], g.Y[2]);
  } else if (mode == kAllStatements || mode == kTextOnly) {
    WriteLine(out, g, 2);
  }
}

bool IsAnnotationStatement(int code) {
  return code == stmt::kGendim || code == stmt::kLeaderNote || code == stmt::kArrow ||
         code == stmt::kExtensionLine;
}

void TranslateAnnotation(platform::TextReader& source, GroupSink& out, EntityRecord& rec, int mode) {
  const bool draws = mode != kGraphicsOnly;
  switch (rec.Command) {
    case stmt::kGendim:
      ConvertGendimStatement(source, out, rec, mode);
      if (draws && TextTranslated(rec.View)) ConvertGendim(out, rec, mode);
      break;
    case stmt::kLeaderNote:
      ConvertLeaderNote(source, out, rec, mode);
      if (draws && TextTranslated(rec.View)) ConvertLeader(out, rec, mode);
      break;
    case stmt::kArrow:
      ReadArrowArguments(source, rec);
      if (draws && TextTranslated(rec.View)) ConvertArrow(out, rec, mode);
      break;
    case stmt::kExtensionLine:
      ConvertExtensionLine(source, out, rec, mode);
      break;
    default:
      source.SkipLine();
      break;
  }
}

void TranslateAnnotationFirstPass(platform::TextReader& source, EntityRecord& rec) {
  if (Current().files.DimensionFile.IsOpen()) {
    FileGroupSink blocks(Current().files.DimensionFile);
    TranslateAnnotation(source, blocks, rec, 0);
  } else {
    DiscardingSink nothing;
    TranslateAnnotation(source, nothing, rec, 0);
  }
}

}  // namespace tvrl_to_dxf
