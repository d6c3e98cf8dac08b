// Writes large, deterministic drawings for the throughput benchmark: TVRL programs for the
// TVRL-to-DXF direction and DXF drawings for the other one. The same arguments always give
// the same bytes, so figures from different runs and machines compare the same work.
//
//   make_drawing <kind> <megabytes> <file>
//
// kinds:
//   tvr          lines, circles, arcs in a second view, texts, arrays with polygons, faces
//                and splines, and linear dimensions
//   tvr-lines    the same without arrays (no polygons, splines or dimensions): what the
//                reader and writers manage without an array file per statement
//   dxf          lines, circles, arcs, texts, bulged polylines, 3D faces and solids,
//                dimensions, and inserts of nested blocks
//   dxf-lines    lines and arcs only (the plain reading speed)
//   dxf-inserts  inserts of a block nested three deep, and nothing else
//   dxf-curves   splines, ellipses and hatches (solid and patterned) of later releases
//
// and the growth kinds, whose second argument is a count instead of a size, so that the
// benchmark can show that the cost grows with the work and no faster:
//   dxf-blocks   that many blocks, each used once: anonymous inserts (*U), details whose
//                long names agree in their first eight characters (DETAIL_00001, ...),
//                and dimension pictures (*D) with their dimensions
//   tvr-arrays   64 large arrays that fill the memory kept for arrays, then that many
//                small arrays defined one after another and used only after all of them,
//                so that each has a file of its own on the drive at the same time
//   dxf-nesting  that many levels of blocks, each inserting the one below twice: the
//                output doubles with every level
//
// The file grows until it holds at least the given size (fractions allowed: 0.5). The
// number of entities or statements written goes to standard output as "entities N"
// (for drawings with inserts also "inserts N", the inserts of the ENTITIES section, and
// "expanded N", the block expansions they make: each insert of UNIT expands UNIT, two
// PARTs and four LEAFs), for the benchmark's per-second figures.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A small linear congruential generator: the same sequence on every platform.
class Sequence {
 public:
  std::uint32_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  // A coordinate in [-limit, limit] with three decimals, as drawings usually hold.
  double Coordinate(int limit = 1000) {
    const int span = limit * 2000 + 1;
    return static_cast<double>(static_cast<int>(Next() % static_cast<std::uint32_t>(span)) - limit * 1000) / 1000.0;
  }
  // A value in [low, high) with three decimals.
  double Positive(double low, double high) {
    const double value = low + (high - low) * static_cast<double>(Next() % 1000000U) / 1000000.0;
    return static_cast<double>(static_cast<long long>(value * 1000.0 + (value < 0 ? -0.5 : 0.5))) / 1000.0;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint64_t state_ = 0x5EED5EEDULL;
};

// Output gathered in a large buffer and written in blocks.
class Output {
 public:
  explicit Output(std::FILE* file) : file_(file) { buffer_.reserve(kBlock + 4096); }
  ~Output() { Flush(); }
  void Text(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kBlock) Flush();
  }
  void Char(char c) { buffer_.push_back(c); }
  void Real(double value, int decimals) {
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    buffer_.append(digits, result.ptr);
  }
  // The value to three decimals, without trailing zeros ("12.5", "0", "-3.25"), as
  // people write numbers in programs.
  void ShortReal(double value) {
    long long thousandths = static_cast<long long>(value * 1000.0 + (value < 0 ? -0.5 : 0.5));
    if (thousandths < 0) {
      buffer_.push_back('-');
      thousandths = -thousandths;
    }
    Integer(thousandths / 1000);
    int rest = static_cast<int>(thousandths % 1000);
    if (rest == 0) return;
    buffer_.push_back('.');
    char digits[3] = {static_cast<char>('0' + rest / 100), static_cast<char>('0' + rest / 10 % 10),
                      static_cast<char>('0' + rest % 10)};
    int length = 3;
    while (digits[length - 1] == '0') --length;
    buffer_.append(digits, static_cast<std::size_t>(length));
  }
  void Integer(long long value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    buffer_.append(digits, result.ptr);
  }
  void EndLine() { buffer_.append("\r\n"); }
  std::uint64_t Written() const { return written_ + buffer_.size(); }
  void Flush() {
    if (buffer_.empty()) return;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      std::perror("make_drawing: write");
      std::exit(1);
    }
    written_ += buffer_.size();
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kBlock = 1 << 20;
  std::FILE* file_;
  std::string buffer_;
  std::uint64_t written_ = 0;
};

// ---- DXF -------------------------------------------------------------------------------

class DxfWriter {
 public:
  explicit DxfWriter(Output& out) : out_(out) {}
  void Code(int code) {
    char digits[8];
    const auto result = std::to_chars(digits, digits + sizeof digits, code);
    const auto length = static_cast<std::size_t>(result.ptr - digits);
    for (std::size_t i = length; i < 3; ++i) out_.Char(' ');
    out_.Text(std::string_view(digits, length));
    out_.EndLine();
  }
  DxfWriter& G(int code, std::string_view text) {
    Code(code);
    out_.Text(text);
    out_.EndLine();
    return *this;
  }
  DxfWriter& G(int code, double value) {
    Code(code);
    out_.Real(value, 6);
    out_.EndLine();
    return *this;
  }
  DxfWriter& I(int code, int value) {
    Code(code);
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    const auto length = static_cast<std::size_t>(result.ptr - digits);
    for (std::size_t i = length; i < 6; ++i) out_.Char(' ');
    out_.Text(std::string_view(digits, length));
    out_.EndLine();
    return *this;
  }

 private:
  Output& out_;
};

constexpr const char* kLayers[] = {"0", "WALLS", "DOORS", "NOTES", "DIMS", "HATCH"};
constexpr int kLayerCount = 6;
constexpr int kDimensionBlocks = 20;

void DxfTables(DxfWriter& d) {
  d.G(0, "SECTION").G(2, "HEADER");
  d.G(9, "$EXTMIN").G(10, -1100.0).G(20, -1100.0);
  d.G(9, "$EXTMAX").G(10, 1100.0).G(20, 1100.0);
  d.G(9, "$CLAYER").G(8, "0");
  d.G(0, "ENDSEC");
  d.G(0, "SECTION").G(2, "TABLES");
  d.G(0, "TABLE").G(2, "LTYPE").I(70, 1);
  d.G(0, "LTYPE").G(2, "CONTINUOUS").I(70, 64).G(3, "Solid line").I(72, 65).I(73, 0).G(40, 0.0);
  d.G(0, "ENDTAB");
  d.G(0, "TABLE").G(2, "LAYER").I(70, kLayerCount);
  for (int i = 0; i < kLayerCount; ++i) {
    d.G(0, "LAYER").G(2, kLayers[i]).I(70, 0).I(62, i + 1).G(6, "CONTINUOUS");
  }
  d.G(0, "ENDTAB");
  d.G(0, "ENDSEC");
}

void DxfLine(DxfWriter& d, Sequence& s, std::string_view layer) {
  d.G(0, "LINE").G(8, layer).G(10, s.Coordinate()).G(20, s.Coordinate()).G(30, 0.0);
  d.G(11, s.Coordinate()).G(21, s.Coordinate()).G(31, 0.0);
}

void DxfArc(DxfWriter& d, Sequence& s, std::string_view layer) {
  d.G(0, "ARC").G(8, layer).G(10, s.Coordinate()).G(20, s.Coordinate()).G(30, 0.0);
  d.G(40, s.Positive(0.5, 50.0)).G(50, static_cast<double>(s.Below(360))).G(51, static_cast<double>(s.Below(360)));
}

void DxfCircle(DxfWriter& d, Sequence& s, std::string_view layer) {
  d.G(0, "CIRCLE").G(8, layer).G(10, s.Coordinate()).G(20, s.Coordinate()).G(30, 0.0).G(40, s.Positive(0.5, 50.0));
}

void DxfText(DxfWriter& d, Sequence& s, int serial) {
  char text[40];
  std::snprintf(text, sizeof text, "ROOM %d / DOOR %d", serial % 1000, s.Below(100));
  d.G(0, "TEXT").G(8, "NOTES").G(10, s.Coordinate()).G(20, s.Coordinate()).G(30, 0.0);
  d.G(40, 2.5).G(1, text).G(50, static_cast<double>(s.Below(4) * 90));
}

void DxfPolyline(DxfWriter& d, Sequence& s, int vertices) {
  d.G(0, "POLYLINE").G(8, "WALLS").I(66, 1).I(70, 1);
  const double x = s.Coordinate();
  const double y = s.Coordinate();
  for (int i = 0; i < vertices; ++i) {
    d.G(0, "VERTEX").G(8, "WALLS").G(10, x + s.Positive(0, 20)).G(20, y + s.Positive(0, 20));
    if (i % 2 == 1) d.G(42, s.Positive(-1.0, 1.0));  // a bulge: the segment is an arc
  }
  d.G(0, "SEQEND").G(8, "WALLS");
}

void DxfFace(DxfWriter& d, Sequence& s, bool solid) {
  d.G(0, solid ? "SOLID" : "3DFACE").G(8, "HATCH");
  const double x = s.Coordinate();
  const double y = s.Coordinate();
  const double corners[4][2] = {{0, 0}, {5, 0}, {0, 5}, {5, 5}};
  for (int k = 0; k < 4; ++k) {
    d.G(10 + k, x + corners[k][0]).G(20 + k, y + corners[k][1]);
    if (!solid) d.G(30 + k, 0.0);
  }
}

// A dimension's picture, as a drawing program stores it: two extension lines, the
// dimension line, two arrowheads and the measured text.
void DimensionBlock(DxfWriter& d, int number) {
  char name[16];
  std::snprintf(name, sizeof name, "*D%d", number);
  const double length = 10.0 + number;
  d.G(0, "BLOCK").G(8, "0").G(2, name).I(70, 1).G(10, 0.0).G(20, 0.0);
  d.G(0, "LINE").G(8, "0").G(10, 0.0).G(20, 0.0).G(11, 0.0).G(21, 3.0);
  d.G(0, "LINE").G(8, "0").G(10, length).G(20, 0.0).G(11, length).G(21, 3.0);
  d.G(0, "LINE").G(8, "0").G(10, 0.0).G(20, 2.5).G(11, length).G(21, 2.5);
  d.G(0, "SOLID").G(8, "0").G(10, 0.18).G(20, 2.56).G(11, 0.18).G(21, 2.44).G(12, 0.0).G(22, 2.5).G(13, 0.0).G(23, 2.5);
  d.G(0, "SOLID").G(8, "0").G(10, length - 0.18).G(20, 2.56).G(11, length - 0.18).G(21, 2.44).G(12, length).G(22, 2.5);
  d.G(13, length).G(23, 2.5);
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(length));
  d.G(0, "TEXT").G(8, "0").G(10, length / 2 - 0.4).G(20, 2.7).G(40, 0.25).G(1, text).G(50, 0.0);
  d.G(0, "ENDBLK").G(8, "0");
}

// LEAF holds plain entities, PART inserts LEAF twice, UNIT inserts PART twice: an insert of
// UNIT expands into four LEAF pictures, seven block expansions in all.
constexpr std::uint64_t kExpansionsPerInsert = 7;
void NestedBlocks(DxfWriter& d) {
  d.G(0, "BLOCK").G(8, "0").G(2, "LEAF").I(70, 0).G(10, 0.0).G(20, 0.0);
  d.G(0, "LINE").G(8, "0").G(10, 0.0).G(20, 0.0).G(30, 0.0).G(11, 4.0).G(21, 0.0).G(31, 0.0);
  d.G(0, "LINE").G(8, "0").G(10, 4.0).G(20, 0.0).G(30, 0.0).G(11, 4.0).G(21, 3.0).G(31, 0.0);
  d.G(0, "ARC").G(8, "0").G(10, 2.0).G(20, 3.0).G(30, 0.0).G(40, 2.0).G(50, 0.0).G(51, 180.0);
  d.G(0, "CIRCLE").G(8, "0").G(10, 2.0).G(20, 1.5).G(30, 0.0).G(40, 0.5);
  d.G(0, "ENDBLK").G(8, "0");
  d.G(0, "BLOCK").G(8, "0").G(2, "PART").I(70, 0).G(10, 0.0).G(20, 0.0);
  d.G(0, "INSERT").G(8, "0").G(2, "LEAF").G(10, 0.0).G(20, 0.0).G(30, 0.0);
  d.G(0, "INSERT").G(8, "0").G(2, "LEAF").G(10, 10.0).G(20, 0.0).G(30, 0.0).G(41, -1.0).G(50, 30.0);
  d.G(0, "LINE").G(8, "0").G(10, 0.0).G(20, -1.0).G(30, 0.0).G(11, 10.0).G(21, -1.0).G(31, 0.0);
  d.G(0, "ENDBLK").G(8, "0");
  d.G(0, "BLOCK").G(8, "0").G(2, "UNIT").I(70, 0).G(10, 0.0).G(20, 0.0);
  d.G(0, "INSERT").G(8, "0").G(2, "PART").G(10, 0.0).G(20, 0.0).G(30, 0.0);
  d.G(0, "INSERT").G(8, "0").G(2, "PART").G(10, 0.0).G(20, 8.0).G(30, 0.0).G(41, 2.0).G(42, 2.0);
  d.G(0, "TEXT").G(8, "0").G(10, 0.0).G(20, 12.0).G(30, 0.0).G(40, 1.0).G(1, "UNIT").G(50, 0.0);
  d.G(0, "ENDBLK").G(8, "0");
}

void DxfInsert(DxfWriter& d, Sequence& s) {
  d.G(0, "INSERT").G(8, kLayers[1 + s.Below(kLayerCount - 1)]).G(2, "UNIT");
  d.G(10, s.Coordinate()).G(20, s.Coordinate()).G(30, 0.0);
  if (s.Below(2) == 0) d.G(41, 0.5).G(42, 0.5);
  d.G(50, static_cast<double>(s.Below(8) * 45));
}

void DxfDimension(DxfWriter& d, Sequence& s, int serial) {
  char name[16];
  std::snprintf(name, sizeof name, "*D%d", 1 + serial % kDimensionBlocks);
  d.G(0, "DIMENSION").G(8, "DIMS").G(2, name).G(10, 4.0).G(20, 1.0).G(30, 0.0);
  d.G(11, 5.0).G(21, 2.7).G(31, 0.0).G(12, s.Coordinate()).G(22, s.Coordinate()).I(70, 0);
}

// A cubic spline through eight control points under clamped knots.
void DxfSpline(DxfWriter& d, Sequence& s) {
  d.G(0, "SPLINE").G(8, "WALLS").I(70, 8).I(71, 3).I(72, 12).I(73, 8).I(74, 0);
  for (double knot : {0.0, 0.0, 0.0, 0.0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.0, 1.0, 1.0}) d.G(40, knot);
  const double x = s.Coordinate();
  const double y = s.Coordinate();
  for (int i = 0; i < 8; ++i) d.G(10, x + 5.0 * i).G(20, y + s.Positive(-10, 10)).G(30, 0.0);
}

void DxfEllipse(DxfWriter& d, Sequence& s) {
  d.G(0, "ELLIPSE").G(8, "DOORS").G(10, s.Coordinate()).G(20, s.Coordinate()).G(30, 0.0);
  d.G(11, s.Positive(5, 30)).G(21, s.Positive(-10, 10)).G(31, 0.0).G(40, s.Positive(0.2, 1.0));
  d.G(41, 0.0).G(42, 6.283185307179586);
}

// A square with a round hole, filled solid or hatched with lines at 45 degrees one unit
// apart (some twenty lines).
void DxfHatch(DxfWriter& d, Sequence& s, bool solid) {
  const double x = s.Coordinate();
  const double y = s.Coordinate();
  d.G(0, "HATCH").G(8, "HATCH").G(10, 0.0).G(20, 0.0).G(30, 0.0).G(210, 0.0).G(220, 0.0).G(230, 1.0);
  d.G(2, solid ? "SOLID" : "ANSI31").I(70, solid ? 1 : 0).I(71, 0).I(91, 2);
  d.I(92, 3).I(72, 0).I(73, 1).I(93, 4);
  const double corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (const auto& c : corners) d.G(10, x + c[0]).G(20, y + c[1]);
  d.I(97, 0);
  d.I(92, 16).I(93, 1).I(72, 2).G(10, x + 5).G(20, y + 5).G(40, 2.0).G(50, 0.0).G(51, 360.0).I(73, 1).I(97, 0);
  d.I(75, 1).I(76, 1);
  if (!solid) {
    d.G(52, 0.0).G(41, 1.0).I(77, 0).I(78, 1);
    d.G(53, 45.0).G(43, 0.0).G(44, 0.0).G(45, -0.7071).G(46, 0.7071).I(79, 0);
  }
  d.I(98, 0);
}

struct Counts {
  std::uint64_t entities = 0;
  std::uint64_t inserts = 0;
  std::uint64_t expanded = 0;  // block expansions; 0: kExpansionsPerInsert for each insert
};

Counts WriteDxf(Output& out, std::string_view kind, std::uint64_t target) {
  DxfWriter d(out);
  Sequence s;
  Counts counts;
  DxfTables(d);
  d.G(0, "SECTION").G(2, "BLOCKS");
  if (kind != "dxf-lines" && kind != "dxf-curves") NestedBlocks(d);
  if (kind == "dxf") {
    for (int i = 1; i <= kDimensionBlocks; ++i) DimensionBlock(d, i);
  }
  d.G(0, "ENDSEC");
  d.G(0, "SECTION").G(2, "ENTITIES");
  int serial = 0;
  while (out.Written() < target) {
    ++serial;
    if (kind == "dxf-lines") {
      for (int i = 0; i < 8; ++i) DxfLine(d, s, kLayers[1 + (i % 2)]);
      for (int i = 0; i < 2; ++i) DxfArc(d, s, "WALLS");
      counts.entities += 10;
    } else if (kind == "dxf-curves") {
      for (int i = 0; i < 4; ++i) DxfSpline(d, s);
      for (int i = 0; i < 2; ++i) DxfEllipse(d, s);
      DxfHatch(d, s, true);
      DxfHatch(d, s, false);
      counts.entities += 8;
    } else if (kind == "dxf-inserts") {
      DxfInsert(d, s);
      ++counts.entities;
      ++counts.inserts;
    } else {
      // One round: about 2.5 KB of a plan's usual mixture.
      for (int i = 0; i < 10; ++i) DxfLine(d, s, kLayers[1 + (i % 3)]);
      for (int i = 0; i < 3; ++i) DxfArc(d, s, "DOORS");
      for (int i = 0; i < 2; ++i) DxfCircle(d, s, "WALLS");
      DxfText(d, s, serial);
      DxfPolyline(d, s, 6);
      DxfFace(d, s, serial % 2 == 0);
      counts.entities += 18;
      if (serial % 4 == 0) {
        DxfDimension(d, s, serial);
        ++counts.entities;
      }
      if (serial % 8 == 0) {
        DxfInsert(d, s);
        ++counts.entities;
        ++counts.inserts;
      }
    }
  }
  d.G(0, "ENDSEC");
  d.G(0, "EOF");
  return counts;
}

// One small picture of a block: three lines and an arc around (x, y).
void DetailEntities(DxfWriter& d, double x, double y) {
  d.G(0, "LINE").G(8, "0").G(10, x).G(20, y).G(30, 0.0).G(11, x + 4.0).G(21, y).G(31, 0.0);
  d.G(0, "LINE").G(8, "0").G(10, x + 4.0).G(20, y).G(30, 0.0).G(11, x + 4.0).G(21, y + 3.0).G(31, 0.0);
  d.G(0, "LINE").G(8, "0").G(10, x).G(20, y + 3.0).G(30, 0.0).G(11, x).G(21, y).G(31, 0.0);
  d.G(0, "ARC").G(8, "0").G(10, x + 2.0).G(20, y + 3.0).G(30, 0.0).G(40, 2.0).G(50, 0.0).G(51, 180.0);
}

// The name of the growth drawing's block number n (from 1).
std::string GrowthBlockName(int n) {
  char name[24];
  if (n % 2 == 0) {
    std::snprintf(name, sizeof name, "*D%d", n);
  } else if (n % 4 == 1) {
    std::snprintf(name, sizeof name, "*U%d", n);
  } else {
    std::snprintf(name, sizeof name, "DETAIL_%05d", n);
  }
  return name;
}

Counts WriteDxfBlocks(Output& out, int blocks) {
  DxfWriter d(out);
  Sequence s;
  Counts counts;
  DxfTables(d);
  d.G(0, "SECTION").G(2, "BLOCKS");
  for (int n = 1; n <= blocks; ++n) {
    d.G(0, "BLOCK").G(8, "0").G(2, GrowthBlockName(n)).I(70, n % 2 == 0 ? 1 : 0).G(10, 0.0).G(20, 0.0);
    if (n % 2 == 0) {
      d.G(0, "LINE").G(8, "0").G(10, 0.0).G(20, 2.5).G(11, 10.0).G(21, 2.5);
      d.G(0, "SOLID").G(8, "0").G(10, 0.18).G(20, 2.56).G(11, 0.18).G(21, 2.44).G(12, 0.0).G(22, 2.5).G(13, 0.0).G(23, 2.5);
      d.G(0, "TEXT").G(8, "0").G(10, 4.6).G(20, 2.7).G(40, 0.25).G(1, "10").G(50, 0.0);
    } else {
      DetailEntities(d, 0.0, 0.0);
    }
    d.G(0, "ENDBLK").G(8, "0");
  }
  d.G(0, "ENDSEC");
  d.G(0, "SECTION").G(2, "ENTITIES");
  for (int n = 1; n <= blocks; ++n) {
    if (n % 2 == 0) {
      d.G(0, "DIMENSION").G(8, "DIMS").G(2, GrowthBlockName(n)).G(10, 4.0).G(20, 1.0).G(30, 0.0);
      d.G(11, 5.0).G(21, 2.7).G(31, 0.0).G(12, s.Coordinate()).G(22, s.Coordinate()).I(70, 0);
    } else {
      d.G(0, "INSERT").G(8, "WALLS").G(2, GrowthBlockName(n)).G(10, s.Coordinate()).G(20, s.Coordinate()).G(30, 0.0);
      ++counts.inserts;
    }
    ++counts.entities;
  }
  d.G(0, "ENDSEC");
  d.G(0, "EOF");
  counts.expanded = counts.inserts;
  return counts;
}

Counts WriteDxfNesting(Output& out, int levels) {
  DxfWriter d(out);
  Counts counts;
  DxfTables(d);
  d.G(0, "SECTION").G(2, "BLOCKS");
  d.G(0, "BLOCK").G(8, "0").G(2, "LEVEL0").I(70, 0).G(10, 0.0).G(20, 0.0);
  DetailEntities(d, 0.0, 0.0);
  d.G(0, "CIRCLE").G(8, "0").G(10, 2.0).G(20, 1.5).G(30, 0.0).G(40, 0.5);
  d.G(0, "ENDBLK").G(8, "0");
  for (int level = 1; level <= levels; ++level) {
    char name[24];
    char below[24];
    std::snprintf(name, sizeof name, "LEVEL%d", level);
    std::snprintf(below, sizeof below, "LEVEL%d", level - 1);
    const double step = static_cast<double>(1 << ((level + 1) / 2)) * 6.0;
    d.G(0, "BLOCK").G(8, "0").G(2, name).I(70, 0).G(10, 0.0).G(20, 0.0);
    d.G(0, "INSERT").G(8, "0").G(2, below).G(10, 0.0).G(20, 0.0).G(30, 0.0);
    d.G(0, "INSERT").G(8, "0").G(2, below).G(10, level % 2 == 0 ? step : 0.0).G(20, level % 2 == 0 ? 0.0 : step).G(30, 0.0);
    d.G(0, "ENDBLK").G(8, "0");
  }
  d.G(0, "ENDSEC");
  d.G(0, "SECTION").G(2, "ENTITIES");
  char top[24];
  std::snprintf(top, sizeof top, "LEVEL%d", levels);
  d.G(0, "INSERT").G(8, "WALLS").G(2, top).G(10, 0.0).G(20, 0.0).G(30, 0.0);
  d.G(0, "ENDSEC");
  d.G(0, "EOF");
  counts.entities = 1;
  counts.inserts = 1;
  counts.expanded = (std::uint64_t{2} << levels) - 1;
  return counts;
}

// ---- TVRL ------------------------------------------------------------------------------

// Writes the values of an array statement, several to a line as programs hold them.
void TvrlArray(Output& out, std::string_view name, const double* values, int count) {
  out.Text("ARRAY ");
  out.Text(name);
  out.Char('[');
  out.Integer(count);
  out.Text("]={");
  for (int i = 0; i < count; ++i) {
    out.ShortReal(values[i]);
    if (i + 1 < count) {
      out.Char(',');
      if (i % 12 == 11) out.EndLine();
    }
  }
  out.Text(" }");
  out.EndLine();
}

void TvrlReals(Output& out, Sequence& s, int count) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) out.Char(',');
    out.ShortReal(s.Coordinate());
  }
}

Counts WriteTvrl(Output& out, std::uint64_t target, bool with_arrays) {
  Sequence s;
  Counts counts;
  out.Text("VIEW 1,1,0,0,0,1,0,0,0,1");
  out.EndLine();
  out.Text("VIEW 2,0,-1,0,1,0,0,0,0,1");  // a side view: its arcs become chains of segments
  out.EndLine();
  out.Text("SET LEVEL, 1");
  out.EndLine();
  int serial = 0;
  double values[24];
  while (out.Written() < target) {
    ++serial;
    // One round: about 2 KB of a part program's usual mixture.
    for (int i = 0; i < 12; ++i) {
      out.Text("LINE ");
      TvrlReals(out, s, 6);
      out.Char(',');
      out.Integer(1 + i % 7);
      out.Char(',');
      out.Integer(1 + i % 3);
      out.EndLine();
    }
    for (int i = 0; i < 3; ++i) {
      out.Text("CIRCLE ");
      TvrlReals(out, s, 3);
      out.Char(',');
      out.ShortReal(s.Positive(0.5, 40.0));
      out.Text(",1,3,2");
      out.EndLine();
    }
    for (int i = 0; i < 3; ++i) {
      out.Text("ARC ");
      TvrlReals(out, s, 3);
      out.Char(',');
      out.ShortReal(s.Positive(0.5, 40.0));
      out.Char(',');
      out.Integer(s.Below(360));
      out.Char(',');
      out.Integer(s.Below(360));
      out.Text(i == 0 ? ",2,4,2" : ",1,4,2");
      out.EndLine();
    }
    for (int i = 0; i < 2; ++i) {
      out.Text("TEXT ");
      TvrlReals(out, s, 2);
      out.Text(",\"DETAIL ");
      out.Integer(serial % 1000);
      out.Text("\",0,2.5,0.75,1,7,3");
      out.EndLine();
    }
    counts.entities += 20;
    if (!with_arrays) continue;
    // A face of four corners.
    const double x = s.Coordinate();
    const double y = s.Coordinate();
    const double face[12] = {x, y, 0, x + 5, y, 0, x + 5, y + 5, 0, x, y + 5, 0};
    TvrlArray(out, "FACE", face, 12);
    out.Text("POLYGON 2,0,4,FACE,5,5");
    out.EndLine();
    // An outline of eight points.
    for (int k = 0; k < 8; ++k) {
      values[k * 3] = x + static_cast<double>(s.Below(30000)) / 1000.0;
      values[k * 3 + 1] = y + static_cast<double>(s.Below(30000)) / 1000.0;
      values[k * 3 + 2] = 0;
    }
    TvrlArray(out, "OUTLINE", values, 24);
    out.Text("POLYGON 1,0,8,OUTLINE,6,5");
    out.EndLine();
    // A spline through six nodes.
    for (int k = 0; k < 6; ++k) {
      values[k * 3] = x + k * 4.0;
      values[k * 3 + 1] = y + static_cast<double>(s.Below(10000) - 5000) / 1000.0;
      values[k * 3 + 2] = 0;
    }
    TvrlArray(out, "CURVE", values, 18);
    out.Text("SPLINE P3,CURVE,6,2,5");
    out.EndLine();
    counts.entities += 3;
    if (serial % 8 == 0) {
      const double dim[18] = {0, 0, 0, 3, 10, 0, 10, 3, 0, 2.5, 10, 2.5, 0, 2.5, 0, 10, 2.5, 180};
      TvrlArray(out, "LIN", dim, 18);
      out.Text("GENDIM 50,3,0,2,LIN,0,");
      TvrlReals(out, s, 2);
      out.Text(",\"10\",0,0.25,1");
      out.EndLine();
      ++counts.entities;
    }
  }
  out.Text("AUTO");
  out.EndLine();
  return counts;
}

// The large arrays take all the memory that held arrays may have, so that every small one
// after them is a file; the values of each are 2730 points (8190 values).
constexpr int kLargeArrays = 64;
constexpr int kLargeArrayPoints = 2730;

Counts WriteTvrlArrays(Output& out, int arrays) {
  Sequence s;
  Counts counts;
  out.Text("VIEW 1,1,0,0,0,1,0,0,0,1");
  out.EndLine();
  out.Text("SET LEVEL, 1");
  out.EndLine();
  std::vector<double> large(kLargeArrayPoints * 3);
  char name[16];
  for (int n = 0; n < kLargeArrays; ++n) {
    for (double& v : large) v = s.Coordinate();
    std::snprintf(name, sizeof name, "BIG%d", n);
    TvrlArray(out, name, large.data(), static_cast<int>(large.size()));
  }
  for (int n = 0; n < arrays; ++n) {
    const double x = s.Coordinate();
    const double y = s.Coordinate();
    const double face[12] = {x, y, 0, x + 5, y, 0, x + 5, y + 5, 0, x, y + 5, 0};
    std::snprintf(name, sizeof name, "A%d", n);
    TvrlArray(out, name, face, 12);
  }
  for (int n = 0; n < arrays; ++n) {
    out.Text("POLYGON 2,0,4,A");
    out.Integer(n);
    out.Text(",5,5");
    out.EndLine();
    ++counts.entities;
  }
  for (int n = 0; n < kLargeArrays; ++n) {
    out.Text("POLYGON 1,0,");
    out.Integer(kLargeArrayPoints);
    out.Text(",BIG");
    out.Integer(n);
    out.Text(",6,5");
    out.EndLine();
    ++counts.entities;
  }
  out.Text("AUTO");
  out.EndLine();
  return counts;
}

bool IsGrowthKind(std::string_view kind) {
  return kind == "dxf-blocks" || kind == "tvr-arrays" || kind == "dxf-nesting";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: make_drawing tvr|tvr-lines|dxf|dxf-lines|dxf-inserts|dxf-curves <megabytes> <file>\n"
                 "       make_drawing dxf-blocks|tvr-arrays|dxf-nesting <count> <file>\n");
    return 2;
  }
  const std::string_view kind = argv[1];
  const double megabytes = std::strtod(argv[2], nullptr);
  const bool growth = IsGrowthKind(kind);
  if (kind != "tvr" && kind != "tvr-lines" && kind != "dxf" && kind != "dxf-lines" && kind != "dxf-inserts" &&
      kind != "dxf-curves" && !growth) {
    std::fprintf(stderr, "make_drawing: unknown kind %s\n", argv[1]);
    return 2;
  }
  const long count = std::strtol(argv[2], nullptr, 10);
  // Nesting beyond 40 levels is not expanded, and 2^30 pictures would be far too many.
  const long most = kind == "dxf-nesting" ? 30 : 1000000;
  if (growth && (count < 1 || count > most)) {
    std::fprintf(stderr, "make_drawing: count out of range: %s\n", argv[2]);
    return 2;
  }
  if (!growth && (!(megabytes > 0) || megabytes > 100000)) {
    std::fprintf(stderr, "make_drawing: size out of range: %s\n", argv[2]);
    return 2;
  }
  std::FILE* file = std::fopen(argv[3], "wb");
  if (file == nullptr) {
    std::perror(argv[3]);
    return 1;
  }
  const auto target = static_cast<std::uint64_t>(megabytes * 1024 * 1024);
  Counts counts;
  {
    Output out(file);
    const int n = static_cast<int>(count);
    if (kind == "dxf-blocks") {
      counts = WriteDxfBlocks(out, n);
    } else if (kind == "tvr-arrays") {
      counts = WriteTvrlArrays(out, n);
    } else if (kind == "dxf-nesting") {
      counts = WriteDxfNesting(out, n);
    } else {
      counts = kind.substr(0, 3) == "tvr" ? WriteTvrl(out, target, kind == "tvr") : WriteDxf(out, kind, target);
    }
  }
  if (std::fclose(file) != 0) {
    std::perror(argv[3]);
    return 1;
  }
  std::printf("entities %llu\n", static_cast<unsigned long long>(counts.entities));
  if (counts.inserts > 0) {
    std::printf("inserts %llu\n", static_cast<unsigned long long>(counts.inserts));
    const std::uint64_t expanded = counts.expanded != 0 ? counts.expanded : counts.inserts * kExpansionsPerInsert;
    std::printf("expanded %llu\n", static_cast<unsigned long long>(expanded));
  }
  return 0;
}
