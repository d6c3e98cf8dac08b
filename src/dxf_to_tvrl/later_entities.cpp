// Entities of later releases by name.
#include "dxf_to_tvrl/later_entities.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "dxf_to_tvrl/curve_output.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/multiline_text.h"
#include "dxf_to_tvrl/polyline_segments.h"
#include "dxf_to_tvrl/translation_state.h"
#include "dxf_to_tvrl/tvrl_output.h"
#include "shell/error_window.h"

namespace dxf_to_tvrl {

namespace {

// Kinds of later releases that a TVRL program has no statement for: raster images and
// their masks, solids and surfaces of the modeller, embedded objects, infinite lines,
// lights, cameras, tables, multi-lines and the like.
constexpr std::array<std::string_view, 38> kNotTranslated = {
    "3DSOLID",       "ACAD_PROXY_ENTITY", "ACAD_TABLE",      "ARCALIGNEDTEXT",  "ARC_DIMENSION",
    "BODY",          "CAMERA",            "DGNUNDERLAY",     "DWFUNDERLAY",     "EXTRUDEDSURFACE",
    "GEOPOSITIONMARKER", "HELIX",         "IMAGE",           "LARGE_RADIAL_DIMENSION", "LIGHT",
    "LOFTEDSURFACE", "MESH",              "MLEADER",         "MLINE",           "MPOLYGON",
    "MULTILEADER",   "NURBSURFACE",       "OLE2FRAME",       "OLEFRAME",        "PDFUNDERLAY",
    "PLANESURFACE",  "POINTCLOUD",        "RAY",             "REGION",          "REVOLVEDSURFACE",
    "RTEXT",         "SECTIONOBJECT",     "SUN",             "SURFACE",         "SWEPTSURFACE",
    "TOLERANCE",     "WIPEOUT",           "XLINE",
};

// The name each older kind has; the letters classify any name, so a name of a later
// release is one that is not its kind's own.
std::string_view OwnName(EntityKind kind) {
  switch (kind) {
    case EntityKind::kLine: return "LINE";
    case EntityKind::kPoint: return "POINT";
    case EntityKind::kCircle: return "CIRCLE";
    case EntityKind::kArc: return "ARC";
    case EntityKind::kTrace: return "TRACE";
    case EntityKind::kSolid: return "SOLID";
    case EntityKind::kText: return "TEXT";
    case EntityKind::kShape: return "SHAPE";
    case EntityKind::kInsert: return "INSERT";
    case EntityKind::kAttdef: return "ATTDEF";
    case EntityKind::kAttrib: return "ATTRIB";
    case EntityKind::kSeqend: return "SEQEND";
    case EntityKind::kEndblk: return "ENDBLK";
    case EntityKind::kPolyline: return "POLYLINE";
    case EntityKind::kVertex: return "VERTEX";
    case EntityKind::kDimension: return "DIMENSION";
    case EntityKind::k3dLine: return "3DLINE";
    case EntityKind::k3dFace: return "3DFACE";
    case EntityKind::kNotRecognised: break;
  }
  return {};
}

void Count(std::string_view name) {
  for (KindCount& kind : Current().later.not_translated) {
    if (kind.name == name) {
      ++kind.count;
      return;
    }
  }
  Current().later.not_translated.push_back({std::string(name), 1});
}

}  // namespace

EntityReading ReadingOf(std::string_view name, EntityKind kind) {
  // The older kinds by their own names first: nearly every entity is one.
  if (kind != EntityKind::kNotRecognised && name == OwnName(kind)) return EntityReading::kByKind;
  if (IsLightPolyline(name, kind)) return EntityReading::kLightPolyline;
  if (IsLeader(name, kind)) return EntityReading::kLeader;
  if (IsCurveEntity(name)) return EntityReading::kCurve;
  if (name == "MTEXT") return EntityReading::kMText;
  if (std::find(kNotTranslated.begin(), kNotTranslated.end(), name) != kNotTranslated.end()) {
    return EntityReading::kNotTranslated;
  }
  return kind == EntityKind::kNotRecognised ? EntityReading::kNotRecognised : EntityReading::kByKind;
}

void ReadMTextEntity(DxfEntity& e, void (*text_line)(DxfEntity& text)) {
  // Its lines are texts: the font is asked as at the first TEXT.
  if (Current().state.TextFont == kFontNotChosen) AskTextFont();
  ReadMText(e, text_line);
}

void SkipNotTranslated(std::string_view name, DxfEntity& e) {
  Count(name);
  SkipEntityGroups();
  e.Kind = EntityKind::kNotRecognised;
}

bool IsShownAttribute(const TranslationState& t, DxfEntity& e) {
  constexpr int kInvisible = 1;
  if (!t.LaterRelease || (e.Flags & kInvisible) != 0 || e.Text.empty()) return false;
  if (t.TextFont == kFontNotChosen) AskTextFont();
  e.Kind = EntityKind::kText;
  return true;
}

void ReportNotTranslated() {
  for (const KindCount& kind : Current().later.not_translated) {
    Report(shell::msg::kKindNotTranslated, kind.name, FormatInteger(kind.count).View());
  }
}

}  // namespace dxf_to_tvrl
