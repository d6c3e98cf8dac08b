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

// One reading of the file. The first keeps the header, the layers and the blocks in the
// drawing; a later one (keep false) keeps nothing, but follows the file as the first did:
// the release as read so far, a block's parts taken from the same budget of points, so
// that every entity is handed out as it was the first time.
class DrawingReader {
 public:
  DrawingReader(GroupReader& groups, Drawing& drawing, bool keep, const EntityHandler& each)
      : groups_(groups), drawing_(drawing), keep_(keep), each_(each) {}

  void Read() {
    std::string value;
    std::string section;
    bool section_name_next = false;
    std::string header_variable;
    int code = groups_.Code();
    while (!groups_.Ended()) {
      if (code != 0) {
        if (section_name_next && code == 2) {
          groups_.Value(section);
          section_name_next = false;
          if (section == "ENTITIES") {
            into_ = kEntities;
            entities_began_ = true;
          }
        } else if (section == "HEADER" && (code == 9 || (code == 1 && header_variable == "$ACADVER"))) {
          groups_.Value(value);
          if (code == 9) {
            header_variable = value;
          } else {
            const bool later = dxf_to_tvrl::IsLaterRelease(value);
            if (entities_began_ && later != drawing_.later_release) drawing_.completed_after_entities = true;
            drawing_.later_release = later;
          }
        } else if (section != "HEADER" && in_layer_ && code == 2) {
          groups_.Value(layer_name_);
        } else if (section != "HEADER" && in_layer_ && code == 62) {
          layer_colour_ = Integer(groups_);
        } else if (section != "HEADER" && !in_layer_ && in_record_) {
          if (!SetVertexGroup(record_, code, groups_)) SetGroup(record_, code, groups_);
        } else {
          groups_.Skip();
        }
        code = groups_.Code();
        continue;
      }
      groups_.Value(value);
      FinishRecord();
      if (value == "EOF") break;
      if (value == "SECTION") {
        section_name_next = true;
      } else if (value == "ENDSEC") {
        section.clear();
        into_ = kNowhere;
      } else {
        if (section == "ENTITIES" && !IsSubRecord(value)) ++drawing_.entity_count;
        if (section == "TABLES" && value == "LAYER") {
          in_layer_ = true;
          layer_name_.clear();
          layer_colour_ = 7;
        } else if (section == "ENTITIES" || section == "BLOCKS") {
          record_ = Entity{};
          record_.kind = value;
          in_record_ = true;
          if (IsLaterKind(value)) {
            // Its groups are read into its parts at once, up to the code 0 that ends it (in a
            // BLOCKS section outside a block, where nothing is kept, they are passed over).
            std::size_t nothing = 0;
            ReadLaterKind(groups_, record_, into_ != kNowhere ? part_budget_ : nothing);
            continue;
          }
        }
      }
      code = groups_.Code();
    }
    FinishRecord();
  }

  // The last entity of the ENTITIES section, held back for the vertices that may follow
  // it, handed out.
  void HandOutLast() {
    if (!holding_last_) return;
    holding_last_ = false;
    each_(last_);
  }

 private:
  // Where the records read go: nowhere, to the ENTITIES section, or into the open block.
  enum Into { kNowhere, kEntities, kBlock };

  // The entity that a VERTEX after it would belong to, if any is kept.
  Entity* Previous() {
    if (into_ == kEntities) return holding_last_ ? &last_ : nullptr;
    return block_ != nullptr && !block_->empty() ? &block_->back() : nullptr;
  }

  void FinishRecord() {
    if (in_layer_ && keep_) drawing_.layer_colours[layer_name_] = std::abs(layer_colour_);
    in_layer_ = false;
    if (!in_record_) return;
    in_record_ = false;
    if (record_.kind == "BLOCK") {
      if (entities_began_) drawing_.completed_after_entities = true;
      into_ = kBlock;
      block_ = nullptr;
      if (keep_) {
        Block& block = drawing_.blocks[record_.name];
        block.base = record_.p[0];
        block.entities.clear();
        block_ = &block.entities;
      }
      return;
    }
    if (record_.kind == "ENDBLK") {
      into_ = kNowhere;
      block_ = nullptr;
      return;
    }
    if (into_ == kNowhere) return;
    if (record_.kind == "VERTEX") {
      // A spline-fit polyline is drawn through its fit points alone, as in the translation.
      Entity* polyline = Previous();
      if (polyline != nullptr && polyline->kind == "POLYLINE" &&
          !dxf_to_tvrl::IsSplineFrameVertex(polyline->flags, record_.flags)) {
        Vertex vertex{record_.p[0], record_.bulge, record_.z[0]};
        CarryVertexToWorld(*polyline, vertex);
        polyline->vertices.push_back(vertex);
      }
      return;
    }
    if (record_.kind == "SEQEND") return;
    // Attribute values show in drawings of later releases, when visible (bit 1 of the
    // flags clear) and not empty; Release 9 drops them.
    if (record_.kind == "ATTRIB" && (!drawing_.later_release || (record_.flags & 1) != 0 || record_.text.empty())) {
      return;
    }
    // An insert is carried copy by copy of its grid; a polyline's vertices as they come;
    // a later kind's parts are in world coordinates already.
    if (record_.kind != "INSERT" && record_.kind != "POLYLINE" && !IsLaterKind(record_.kind)) CarryToWorld(record_);
    if (into_ == kEntities) {
      HandOutLast();
      last_ = std::move(record_);
      holding_last_ = true;
    } else if (block_ != nullptr) {
      block_->push_back(std::move(record_));
    }
  }

  GroupReader& groups_;
  Drawing& drawing_;
  const bool keep_;
  const EntityHandler& each_;
  Into into_ = kNowhere;
  bool entities_began_ = false;
  std::vector<Entity>* block_ = nullptr;  // the open block's entities, when kept
  // The record being read.
  Entity record_;
  bool in_record_ = false;
  Entity last_;
  bool holding_last_ = false;
  std::string layer_name_;
  int layer_colour_ = 7;
  bool in_layer_ = false;
  std::size_t part_budget_ = kMostPartPoints;
};

void ReadFile(platform::TextReader& in, Drawing& drawing, bool keep, const EntityHandler& each) {
  GroupReader groups(in);
  DrawingReader reader(groups, drawing, keep, each);
  try {
    reader.Read();
  } catch (const platform::RunTimeError&) {
    // A file that cannot be read on shows what was read of it.
  }
  reader.HandOutLast();
}

}  // namespace

void ReadDrawing(platform::TextReader& in, Drawing& drawing, const EntityHandler& each) {
  ReadFile(in, drawing, true, each);
}

void ReadEntities(platform::TextReader& in, const EntityHandler& each) {
  // What this reading learns of the drawing is what the first one learnt; only the release
  // read so far is looked at as it reads.
  Drawing scratch;
  try {
    in.Rewind();
  } catch (const platform::RunTimeError&) {
    return;
  }
  ReadFile(in, scratch, false, each);
}

}  // namespace app::preview
