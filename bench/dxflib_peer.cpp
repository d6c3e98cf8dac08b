// Comparison peer for the DXF-to-TVRL throughput figures: reads a drawing with Debian's
// dxflib and only counts what its callbacks deliver, so the time measured is the library's
// own parse of the file (group reading, number conversion, entity records) and nothing of
// ours. bench/run.sh times it on the same generated inputs as the translation.
//
//   dxflib_peer FILE          the parse: one line of counts at the end, nothing per entity
//   dxflib_peer --dump FILE   the parse and a dump: every entity written as one line of
//                             its values with six decimals, as a translation writes them
//
// The parse alone measures the library's own reading; the dump adds the writing of text
// that a translation does too. Exits 1 when the library cannot open the file.
#include <cstdio>
#include <initializer_list>
#include <string>

#include <dl_creationadapter.h>
#include <dl_dxf.h>

namespace {

// The counts are kept in the object the library calls, and one summary line prints them,
// so the optimiser cannot drop the work that delivers the records. The sum of coordinates
// makes sure the numbers are really converted and read, not only the group codes.
class CountingReader final : public DL_CreationAdapter {
 public:
  bool dump = false;
  long layers = 0;
  long blocks = 0;
  long points = 0;
  long lines = 0;
  long arcs = 0;
  long circles = 0;
  long ellipses = 0;
  long polylines = 0;
  long vertices = 0;
  long splines = 0;
  long inserts = 0;
  long texts = 0;
  long mtexts = 0;
  long attributes = 0;
  long dimensions = 0;
  long faces = 0;
  long solids = 0;
  long traces = 0;
  long hatches = 0;
  long leaders = 0;
  double checksum = 0.0;

  void addLayer(const DL_LayerData&) override { ++layers; }
  void addBlock(const DL_BlockData& d) override { ++blocks; checksum += d.bpx; }
  void addPoint(const DL_PointData& d) override { ++points; checksum += d.x; Dump("POINT", {d.x, d.y, d.z}); }
  void addLine(const DL_LineData& d) override {
    ++lines;
    checksum += d.x1 + d.y2;
    Dump("LINE", {d.x1, d.y1, d.z1, d.x2, d.y2, d.z2});
  }
  void addArc(const DL_ArcData& d) override {
    ++arcs;
    checksum += d.radius;
    Dump("ARC", {d.cx, d.cy, d.cz, d.radius, d.angle1, d.angle2});
  }
  void addCircle(const DL_CircleData& d) override {
    ++circles;
    checksum += d.radius;
    Dump("CIRCLE", {d.cx, d.cy, d.cz, d.radius});
  }
  void addEllipse(const DL_EllipseData& d) override { ++ellipses; checksum += d.cx; }
  void addPolyline(const DL_PolylineData& d) override { ++polylines; checksum += d.number; }
  void addVertex(const DL_VertexData& d) override {
    ++vertices;
    checksum += d.x + d.bulge;
    Dump("VERTEX", {d.x, d.y, d.z, d.bulge});
  }
  void addSpline(const DL_SplineData&) override { ++splines; }
  void addInsert(const DL_InsertData& d) override {
    ++inserts;
    checksum += d.ipx + d.angle;
    Dump("INSERT", {d.ipx, d.ipy, d.ipz, d.sx, d.sy, d.angle});
  }
  void addText(const DL_TextData& d) override {
    ++texts;
    checksum += d.height + static_cast<double>(d.text.size());
    Dump("TEXT", {d.ipx, d.ipy, d.ipz, d.height, d.angle});
    if (dump) std::printf("%s\n", d.text.c_str());
  }
  void addMText(const DL_MTextData&) override { ++mtexts; }
  void addAttribute(const DL_AttributeData&) override { ++attributes; }
  void addDimAlign(const DL_DimensionData& d, const DL_DimAlignedData&) override { Dimension(d); }
  void addDimLinear(const DL_DimensionData& d, const DL_DimLinearData&) override { Dimension(d); }
  void addDimRadial(const DL_DimensionData& d, const DL_DimRadialData&) override { Dimension(d); }
  void addDimDiametric(const DL_DimensionData& d, const DL_DimDiametricData&) override {
    Dimension(d);
  }
  void addDimAngular(const DL_DimensionData& d, const DL_DimAngular2LData&) override {
    Dimension(d);
  }
  void addDimAngular3P(const DL_DimensionData& d, const DL_DimAngular3PData&) override {
    Dimension(d);
  }
  void addDimOrdinate(const DL_DimensionData& d, const DL_DimOrdinateData&) override {
    Dimension(d);
  }
  void add3dFace(const DL_3dFaceData& d) override {
    ++faces;
    checksum += d.x[0] + d.z[3];
    Dump("3DFACE", {d.x[0], d.y[0], d.z[0], d.x[1], d.y[1], d.z[1], d.x[2], d.y[2], d.z[2], d.x[3], d.y[3], d.z[3]});
  }
  void addSolid(const DL_SolidData& d) override {
    ++solids;
    checksum += d.x[0];
    Dump("SOLID", {d.x[0], d.y[0], d.z[0], d.x[1], d.y[1], d.z[1], d.x[2], d.y[2], d.z[2], d.x[3], d.y[3], d.z[3]});
  }
  void addTrace(const DL_TraceData&) override { ++traces; }
  void addHatch(const DL_HatchData&) override { ++hatches; }
  void addLeader(const DL_LeaderData&) override { ++leaders; }

 private:
  void Dimension(const DL_DimensionData& d) {
    ++dimensions;
    checksum += d.dpx;
    Dump("DIMENSION", {d.dpx, d.dpy, d.dpz, d.mpx, d.mpy, d.mpz});
  }
  void Dump(const char* kind, std::initializer_list<double> values) const {
    if (!dump) return;
    std::fputs(kind, stdout);
    for (const double value : values) std::printf(" %.6f", value);
    std::fputc('\n', stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const bool dump = argc == 3 && std::string(argv[1]) == "--dump";
  if (argc != 2 && !dump) {
    std::fprintf(stderr, "usage: dxflib_peer [--dump] FILE\n");
    return 2;
  }
  const char* file = argv[argc - 1];
  CountingReader reader;
  reader.dump = dump;
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  DL_Dxf dxf;
  if (!dxf.in(file, &reader)) {
    std::fprintf(stderr, "dxflib_peer: cannot read %s\n", file);
    return 1;
  }
  std::printf(
      "layers %ld blocks %ld points %ld lines %ld arcs %ld circles %ld ellipses %ld "
      "polylines %ld vertices %ld splines %ld inserts %ld texts %ld mtexts %ld attributes %ld "
      "dimensions %ld faces %ld solids %ld traces %ld hatches %ld leaders %ld checksum %.6g\n",
      reader.layers, reader.blocks, reader.points, reader.lines, reader.arcs, reader.circles,
      reader.ellipses, reader.polylines, reader.vertices, reader.splines, reader.inserts,
      reader.texts, reader.mtexts, reader.attributes, reader.dimensions, reader.faces,
      reader.solids, reader.traces, reader.hatches, reader.leaders, reader.checksum);
  return 0;
}
