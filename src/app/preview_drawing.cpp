// The preview's reading of a DXF file, group by group through the translation's reader:
// every reading loop ends at the end of the file, and a value that is no number reads as 0.
#include "app/preview_drawing.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "app/preview_later_kinds.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/header_tables.h"
#include "dxf_to_tvrl/polyline_segments.h"
#include "platform/text_reader.h"
#include "platform/run_time_error.h"
#include "platform/terminal.h"

namespace app::preview {

namespace {

using dxf_to_tvrl::GroupReader;

// Numbers are read as the translation reads them; one that it would report reads as 0.
double Real(GroupReader& groups) {
  double value = 0;
  if (!groups.Real(value) || !std::isfinite(value)) return 0;
  return value;
}

int Integer(GroupReader& groups) {
  int value = 0;
  return groups.Integer(value) ? value : 0;
}

void SetGroup(Entity& e, int code, GroupReader& groups) {
  if (code >= 10 && code <= 13) {
    e.p[code - 10].x = Real(groups);
    e.has_p[code - 10] = true;
  } else if (code >= 20 && code <= 23) {
    e.p[code - 20].y = Real(groups);
    e.has_p[code - 20] = true;
  } else if (code >= 30 && code <= 33) {
    e.z[code - 30] = Real(groups);
  } else if (code >= 210 && code <= 230 && code % 10 == 0) {
    e.extrusion[(code - 210) / 10] = Real(groups);
  } else {
    switch (code) {
      case 1: groups.Value(e.text); break;
      case 2: groups.Value(e.name); break;
      case 8: groups.Value(e.layer); break;
      case 40: e.size = Real(groups); break;
      case 41: e.scale_x = Real(groups); break;
      case 38: e.elevation = Real(groups); break;
      case 42: e.scale_y = e.bulge = Real(groups); break;
      case 44: e.column_spacing = Real(groups); break;
      case 45: e.row_spacing = Real(groups); break;
      case 50: e.angle = Real(groups); break;
      case 51: e.end_angle = Real(groups); break;
      case 62: e.colour = Integer(groups); break;
      case 70: e.flags = Integer(groups); break;
      case 71: e.rows = Integer(groups); break;
      case 72: e.align = Integer(groups); break;
      default: groups.Skip(); break;
    }
  }
}

// The groups of a light polyline or a leader that make its vertices: each 10 begins one,
// the 20, 30 and the bulge (42) after it are its own; before the first 10 they are passed
// over.
bool SetVertexGroup(Entity& e, int code, GroupReader& groups) {
  if (e.kind != "LWPOLYLINE" && e.kind != "LEADER") return false;
  if (code != 10 && code != 20 && code != 30 && code != 42) return false;
  const double value = Real(groups);
  if (code == 10) {
    e.vertices.emplace_back();
    e.vertices.back().at.x = value;
  } else if (!e.vertices.empty()) {
    Vertex& v = e.vertices.back();
    (code == 20 ? v.at.y : code == 30 ? v.z : v.bulge) = value;
  }
  return true;
}

// The records that belong to the entity before them rather than standing alone.
bool IsSubRecord(const std::string& kind) { return kind == "VERTEX" || kind == "SEQEND" || kind == "ATTRIB"; }

void AppendCharacter(std::string& out, unsigned char ch) {
  if (ch < 32 || ch == 127) return;
  if (ch < 128) {
    out += static_cast<char>(ch);
  } else {
    out += platform::ScreenGlyph(ch);
  }
}

}  // namespace

std::string DxfTextCharacters(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes.compare(i, 2, "%%") != 0 || i + 2 >= bytes.size()) {
      AppendCharacter(out, static_cast<unsigned char>(bytes[i]));
      continue;
    }
    const char code = bytes[i + 2];
    switch (code) {
      case 'c': case 'C': out += "\xe2\x8c\x80"; break;  // U+2300 diameter sign
      case 'd': case 'D': out += "\xc2\xb0"; break;      // U+00B0 degree sign
      case 'p': case 'P': out += "\xc2\xb1"; break;      // U+00B1 plus-minus sign
      case '%': out += '%'; break;
      case 'u': case 'U': case 'o': case 'O': break;
      default: {
        // %%nnn: three digits give a character code; anything else stands as written.
        const bool digits = i + 4 < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i + 2])) &&
                            std::isdigit(static_cast<unsigned char>(bytes[i + 3])) &&
                            std::isdigit(static_cast<unsigned char>(bytes[i + 4]));
        const int value = digits ? (bytes[i + 2] - '0') * 100 + (bytes[i + 3] - '0') * 10 + (bytes[i + 4] - '0') : 256;
        if (value > 255) {
          out += "%%";
          i += 1;
          continue;
        }
        // The Release 9 text fonts hold the degree, plus-minus and diameter signs at 127
        // to 129, and that is how versions A and B write them.
        if (value == 127) {
          out += "\xc2\xb0";
        } else if (value == 128) {
          out += "\xc2\xb1";
        } else if (value == 129) {
          out += "\xe2\x8c\x80";
        } else {
          AppendCharacter(out, static_cast<unsigned char>(value));
        }
        i += 4;
        continue;
      }
    }
    i += 2;
  }
  return out;
}

namespace {

void ReadGroups(GroupReader& groups, Drawing& drawing) {
  std::string value;
  std::string section;
  bool section_name_next = false;
  // The record being read, and where it goes once complete.
  Entity record;
  bool in_record = false;
  std::vector<Entity>* list = nullptr;  // the ENTITIES or the open block's list
  Block* open_block = nullptr;
  std::string layer_name;
  int layer_colour = 7;
  bool in_layer = false;
  std::string header_variable;
  std::size_t part_budget = kMostPartPoints;

  const auto finish_record = [&]() {
    if (in_layer) drawing.layer_colours[layer_name] = std::abs(layer_colour);
    in_layer = false;
    if (!in_record) return;
    in_record = false;
    if (record.kind == "BLOCK") {
      open_block = &drawing.blocks[record.name];
      open_block->base = record.p[0];
      open_block->entities.clear();
      list = &open_block->entities;
      return;
    }
    if (record.kind == "ENDBLK") {
      open_block = nullptr;
      list = nullptr;
      return;
    }
    if (list == nullptr) return;
    if (record.kind == "VERTEX") {
      // A spline-fit polyline is drawn through its fit points alone, as in the translation.
      if (!list->empty() && list->back().kind == "POLYLINE" &&
          !dxf_to_tvrl::IsSplineFrameVertex(list->back().flags, record.flags)) {
        Vertex vertex{record.p[0], record.bulge, record.z[0]};
        CarryVertexToWorld(list->back(), vertex);
        list->back().vertices.push_back(vertex);
      }
      return;
    }
    if (record.kind == "SEQEND") return;
    // Attribute values show in drawings of later releases, when visible (bit 1 of the
    // flags clear) and not empty; Release 9 drops them.
    if (record.kind == "ATTRIB" && (!drawing.later_release || (record.flags & 1) != 0 || record.text.empty())) return;
    // An insert is carried copy by copy of its grid; a polyline's vertices as they come;
    // a later kind's parts are in world coordinates already.
    if (record.kind != "INSERT" && record.kind != "POLYLINE" && !IsLaterKind(record.kind)) CarryToWorld(record);
    list->push_back(std::move(record));
  };

  int code = groups.Code();
  while (!groups.Ended()) {
    if (code != 0) {
      if (section_name_next && code == 2) {
        groups.Value(section);
        section_name_next = false;
        if (section == "ENTITIES") list = &drawing.entities;
      } else if (section == "HEADER" && (code == 9 || (code == 1 && header_variable == "$ACADVER"))) {
        groups.Value(value);
        if (code == 9) {
          header_variable = value;
        } else {
          drawing.later_release = dxf_to_tvrl::IsLaterRelease(value);
        }
      } else if (section != "HEADER" && in_layer && code == 2) {
        groups.Value(layer_name);
      } else if (section != "HEADER" && in_layer && code == 62) {
        layer_colour = Integer(groups);
      } else if (section != "HEADER" && !in_layer && in_record) {
        if (!SetVertexGroup(record, code, groups)) SetGroup(record, code, groups);
      } else {
        groups.Skip();
      }
      code = groups.Code();
      continue;
    }
    groups.Value(value);
    finish_record();
    if (value == "EOF") break;
    if (value == "SECTION") {
      section_name_next = true;
    } else if (value == "ENDSEC") {
      section.clear();
      list = nullptr;
    } else {
      if (section == "ENTITIES" && !IsSubRecord(value)) ++drawing.entity_count;
      if (section == "TABLES" && value == "LAYER") {
        in_layer = true;
        layer_name.clear();
        layer_colour = 7;
      } else if (section == "ENTITIES" || section == "BLOCKS") {
        record = Entity{};
        record.kind = value;
        in_record = true;
        if (IsLaterKind(value)) {
          // Its groups are read into its parts at once, up to the code 0 that ends it (in a
          // BLOCKS section outside a block, where nothing is kept, they are passed over).
          std::size_t nothing = 0;
          ReadLaterKind(groups, record, list != nullptr ? part_budget : nothing);
          continue;
        }
      }
    }
    code = groups.Code();
  }
  finish_record();
}

}  // namespace

Drawing ReadDrawing(std::string_view dos_name) {
  platform::TextReader in;
  if (!in.Open(dos_name)) return {};
  return ReadDrawing(in);
}

Drawing ReadDrawing(platform::TextReader& in) {
  Drawing drawing;
  GroupReader groups(in);
  try {
    ReadGroups(groups, drawing);
  } catch (const platform::RunTimeError&) {
    // A file that cannot be read on shows what was read of it.
  }
  return drawing;
}

}  // namespace app::preview
