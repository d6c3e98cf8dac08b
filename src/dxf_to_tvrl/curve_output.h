// The curves of later releases (ELLIPSE, SPLINE, HATCH) are cut into points that go out
// as polylines of straight segments, filled faces and single lines, drawn in the ENTITIES
// section or recorded in a block file by the same steps; and the reading of their groups.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "dxf_to_tvrl/dxf_entity.h"
#include "dxf_to_tvrl/group_source.h"
#include "dxf_to_tvrl/polyline_segments.h"

namespace dxf_to_tvrl {

// What the ENTITIES section or a block file makes of the parts of a curve.
struct CurveSteps {
  PolylineSteps polyline;           // an outline, as a POLYLINE of its vertices
  void (*face)(DxfEntity& entity);  // a filled face, corners 1 to 4 in order around
  void (*line)(DxfEntity& entity);  // a single line from point 1 to point 2
};

struct CurvePoint {
  double x = 0;
  double y = 0;
  double z = 0;
};

// Receives the points of a curve one at a time, in order along it.
class PointSink {
 public:
  virtual void Add(const CurvePoint& point) = 0;

 protected:
  ~PointSink() = default;
};

// The points gathered in a list, up to a bound; `full` once a point was turned away.
class PointList final : public PointSink {
 public:
  explicit PointList(std::vector<CurvePoint>& points, std::size_t most) : points_(points), most_(most) {}
  void Add(const CurvePoint& point) override;
  bool full() const { return full_; }

 private:
  std::vector<CurvePoint>& points_;
  std::size_t most_;
  bool full_ = false;
};

// Drawing of the points as they come: one POLYLINE of straight segments through them,
// begun at the first point and ended by End; a point equal to the one before it is
// passed over. The entity gives layer, colour, line type.
class PolylineOutput final : public PointSink {
 public:
  PolylineOutput(DxfEntity& entity, const CurveSteps& steps) : entity_(entity), steps_(steps) {}
  void Add(const CurvePoint& point) override;
  void End();

 private:
  DxfEntity& entity_;
  const CurveSteps& steps_;
  bool begun_ = false;
  CurvePoint last_;
};

// A face of three or four corners (the fourth repeats the third for a triangle).
void PutCurveFace(DxfEntity& entity, const CurvePoint (&corners)[4], const CurveSteps& steps);
void PutCurveLine(DxfEntity& entity, const CurvePoint& from, const CurvePoint& to, const CurveSteps& steps);

// The groups of a curve entity read one after another from the source: the current code,
// its value read as a number (which moves on to the next code), and the groups every
// entity has (layer, line type, colour), taken by Other along with those that nothing uses.
// A number that cannot be read is reported by the reader and is no number (a curve through
// a 0 put in its place would draw what the drawing does not hold), or is 0 as in the
// older kinds.
enum class UnreadableNumber { kNotANumber, kZero };
class CurveGroups final : public GroupSource {
 public:
  explicit CurveGroups(DxfEntity& entity, EntityKind kind = EntityKind::kNotRecognised,
                       UnreadableNumber unreadable = UnreadableNumber::kNotANumber);
  int Code() const override { return code_; }
  double Real() override;
  int Integer() override;
  void Whole(std::string& value) override;
  void Other() override;
  void Skip() override;

 private:
  DxfEntity& entity_;
  UnreadableNumber unreadable_;
  int code_ = 0;
};

// The names of the curve kinds this translator reads.
bool IsCurveEntity(std::string_view name);

// Reads the groups of a curve entity of that name, up to and including the next group
// code 0, and hands its parts to `steps`; a curve that cannot be drawn is reported (with
// the reason) and draws nothing.
void ReadCurveEntity(std::string_view name, DxfEntity& entity, const CurveSteps& steps);

// Reports a curve that draws nothing, and one drawn in part, with the reason.
void ReportNotDrawn(std::string_view kind, std::string_view reason);
void ReportDrawnInPart(std::string_view kind, std::string_view reason);

// True for a finite number; the checks of every value read from a curve.
bool Finite(double value);

}  // namespace dxf_to_tvrl
