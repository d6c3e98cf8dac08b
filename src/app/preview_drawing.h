// The drawing a preview shows: the DXF file read into its layers' colours and its blocks,
// which are kept, and its entities, which are handed out one by one as they are read, with
// the groups a picture needs.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TextReader;
}

namespace app::preview {

inline constexpr int kByBlock = 0;
inline constexpr int kByLayer = 256;

struct Point {
  double x = 0;
  double y = 0;
};

struct Vertex {
  Point at;
  double bulge = 0;
  double z = 0;
};

// What an entity of a later kind (ELLIPSE, SPLINE, HATCH, MTEXT) draws, worked out from
// its groups when it is read, in the coordinates of its block: a path, a filled face, or
// a line of text (starting at its one point).
struct Part {
  enum Kind { kPath, kFace, kText } kind = kPath;
  std::vector<Point> points;
  std::string text;  // as a TEXT holds it
  double height = 0;
  double angle = 0;  // degrees
};

// One DXF record of the ENTITIES or a BLOCKS section.
struct Entity {
  std::string kind;
  std::string layer = "0";
  int colour = kByLayer;
  Point p[4];          // groups 10/20 to 13/23
  bool has_p[4] = {false, false, false, false};
  double size = 0;     // 40: radius, text height
  double scale_x = 1;  // 41: insert X scale, text width factor
  double scale_y = 1;  // 42: insert Y scale
  double bulge = 0;    // 42 of a vertex
  double z[4] = {0, 0, 0, 0};  // 30 to 33
  double elevation = 0;        // 38
  double extrusion[3] = {0, 0, 1};  // 210, 220, 230: the normal of its plane
  double column_spacing = 0;   // 44, 45: an insert's grid
  double row_spacing = 0;
  double angle = 0;    // 50
  double end_angle = 360;  // 51
  int flags = 0;       // 70
  int rows = 0;        // 71: an insert's grid
  int align = 0;       // 72: text justification
  std::string text;    // 1
  std::string name;    // 2: block of an insert or a dimension
  std::vector<Vertex> vertices;
  std::vector<Part> parts;
};

struct Block {
  Point base;
  std::vector<Entity> entities;
};

struct Drawing {
  // Of a release after Release 9 ($ACADVER): attribute values and insert grids are shown.
  bool later_release = false;
  std::map<std::string, int> layer_colours;
  std::map<std::string, Block> blocks;
  // The entities of the ENTITIES section as a CAD program lists them: a polyline with its
  // vertices, or an insert with its attributes, is one.
  long entity_count = 0;
  // A block or the release came after the ENTITIES section began: the entities handed out
  // before it were drawn on a drawing that was not yet complete.
  bool completed_after_entities = false;
};

// Takes each entity of the ENTITIES section once it is complete (a polyline with its
// vertices), in the order of the file.
using EntityHandler = std::function<void(const Entity&)>;

// The characters a DXF text shows, as UTF-8: its bytes of the PC character set, with the
// special codes %%c (diameter), %%d (degree), %%p (plus-minus), %%% (a percent sign) and
// %%nnn (character nnn) turned into their characters, the underline and overline
// switches %%u and %%o dropped (a picture draws no lines for them), and control
// characters dropped.
std::string DxfTextCharacters(std::string_view bytes);

// Reads the file group by group from where the reader stands, as the translation reads it
// (its lines ended by CR LF, LF or CR alike), into `drawing`, and hands each entity of the
// ENTITIES section to `each` as soon as it is complete, when `drawing` holds what came
// before it. Only the header, the layers and the blocks are kept, so that the memory taken
// does not grow with the ENTITIES section. Points are carried from an entity's own plane
// (its extrusion) to the world as the translation carries them, but for an insert's, which
// is carried copy by copy of its grid when it is drawn. A file that cannot be read on
// shows what was read of it.
void ReadDrawing(platform::TextReader& in, Drawing& drawing, const EntityHandler& each);
// Reads the file again from its start and hands the same entities to `each`, in the same
// order and with the same groups, keeping nothing: the drawing read once is drawn entity by
// entity as often as a picture needs.
void ReadEntities(platform::TextReader& in, const EntityHandler& each);

}  // namespace app::preview
