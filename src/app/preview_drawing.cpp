// The preview's reading of a DXF file: every reading loop ends at the end of the file, and
// a value that is no number reads as 0.
#include "app/preview_drawing.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <utility>

#include "app/preview_later_kinds.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/header_tables.h"
#include "platform/terminal.h"

namespace app::preview {

namespace fs = std::filesystem;

namespace {

// Numbers are read as the translation reads them; one that it would report reads as 0.
double Real(std::string_view text) {
  double value = 0;
  if (!dxf_to_tvrl::ParseReal(text, value) || !std::isfinite(value)) return 0;
  return value;
}

int Integer(std::string_view text) {
  int value = 0;
  return dxf_to_tvrl::ParseInteger(text, value) ? value : 0;
}

// The lines of a text file, each ended by CR LF, LF or a CR alone (files from DOS, Unix
// and old Macs).
class LineReader {
 public:
  explicit LineReader(const fs::path& file) : in_(file, std::ios::binary) {}

  bool Next(std::string& line) {
    line.clear();
    std::streambuf* buffer = in_.rdbuf();
    if (!in_ || buffer == nullptr) return false;
    for (;;) {
      const int c = buffer->sbumpc();
      if (c == std::char_traits<char>::eof()) {
        in_.setstate(std::ios::eofbit);
        return !line.empty();
      }
      if (c == '\n') return true;
      if (c == '\r') {
        if (buffer->sgetc() == '\n') buffer->sbumpc();
        return true;
      }
      line.push_back(static_cast<char>(c));
    }
  }

 private:
  std::ifstream in_;
};

void SetGroup(Entity& e, int code, const std::string& value) {
  if (code >= 10 && code <= 13) {
    e.p[code - 10].x = Real(value);
    e.has_p[code - 10] = true;
  } else if (code >= 20 && code <= 23) {
    e.p[code - 20].y = Real(value);
    e.has_p[code - 20] = true;
  } else if (code >= 30 && code <= 33) {
    e.z[code - 30] = Real(value);
  } else if (code >= 210 && code <= 230 && code % 10 == 0) {
    e.extrusion[(code - 210) / 10] = Real(value);
  } else {
    switch (code) {
      case 1: e.text = value; break;
      case 2: e.name = value; break;
      case 8: e.layer = value; break;
      case 40: e.size = Real(value); break;
      case 41: e.scale_x = Real(value); break;
      case 38: e.elevation = Real(value); break;
      case 42: e.scale_y = e.bulge = Real(value); break;
      case 44: e.column_spacing = Real(value); break;
      case 45: e.row_spacing = Real(value); break;
      case 50: e.angle = Real(value); break;
      case 51: e.end_angle = Real(value); break;
      case 62: e.colour = Integer(value); break;
      case 70: e.flags = Integer(value); break;
      case 71: e.rows = Integer(value); break;
      case 72: e.align = Integer(value); break;
      default: break;
    }
  }
}

// The groups of a light polyline or a leader that make its vertices: each 10 begins one,
// the 20 and the bulge (42) after it are its own.
bool SetVertexGroup(Entity& e, int code, const std::string& value) {
  if (e.kind != "LWPOLYLINE" && e.kind != "LEADER") return false;
  if (code == 10) {
    e.vertices.emplace_back();
    e.vertices.back().at.x = Real(value);
    return true;
  }
  if ((code == 20 || code == 30 || code == 42) && !e.vertices.empty()) {
    Vertex& v = e.vertices.back();
    (code == 20 ? v.at.y : code == 30 ? v.z : v.bulge) = Real(value);
    return true;
  }
  return code == 20 || code == 30 || code == 42;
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

Drawing ReadDrawing(const fs::path& file) {
  Drawing drawing;
  LineReader in(file);
  std::string code_line;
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
  // The groups of a later kind's record, read into its parts once it ends.
  std::vector<Group> held;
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
      if (!list->empty() && list->back().kind == "POLYLINE") {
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
    if (IsLaterKind(record.kind)) {
      ReadLaterKind(held, record, part_budget);
    } else if (record.kind != "INSERT" && record.kind != "POLYLINE") {
      // An insert is carried copy by copy of its grid; a polyline's vertices as they come.
      CarryToWorld(record);
    }
    list->push_back(std::move(record));
  };

  while (in.Next(code_line) && in.Next(value)) {
    const int code = Integer(code_line);
    if (code == 0) {
      finish_record();
      if (value == "SECTION") {
        section_name_next = true;
        continue;
      }
      if (value == "ENDSEC") {
        section.clear();
        list = nullptr;
        continue;
      }
      if (value == "EOF") break;
      if (section == "ENTITIES" && !IsSubRecord(value)) ++drawing.entity_count;
      if (section == "TABLES" && value == "LAYER") {
        in_layer = true;
        layer_name.clear();
        layer_colour = 7;
      } else if (section == "ENTITIES" || section == "BLOCKS") {
        record = Entity{};
        record.kind = value;
        in_record = true;
        held.clear();
      }
      continue;
    }
    if (section_name_next && code == 2) {
      section = value;
      section_name_next = false;
      if (section == "ENTITIES") list = &drawing.entities;
      continue;
    }
    if (section == "HEADER") {
      if (code == 9) header_variable = value;
      if (code == 1 && header_variable == "$ACADVER") drawing.later_release = dxf_to_tvrl::IsLaterRelease(value);
    } else if (in_layer) {
      if (code == 2) layer_name = value;
      if (code == 62) layer_colour = Integer(value);
    } else if (in_record && IsLaterKind(record.kind)) {
      held.push_back({code, value});
    } else if (in_record && !SetVertexGroup(record, code, value)) {
      SetGroup(record, code, value);
    }
  }
  finish_record();
  return drawing;
}

}  // namespace app::preview
