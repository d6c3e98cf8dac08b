// The groups of one entity handed out one at a time, whoever reads the file: the
// translator's reader of the source, or the groups of an entity held in memory. The
// readers of the later kinds' groups (ellipses, splines, hatches, multi-line texts) work
// on it, so that a drawing reads the same wherever it is read.
#pragma once

#include <string>

namespace dxf_to_tvrl {

class GroupSource {
 public:
  // The current group's code; 0 once the entity's groups are all read (its closing code 0
  // included).
  virtual int Code() const = 0;
  bool AtEnd() const { return Code() == 0; }
  // The current group's value, each of these moving on to the next group: as a number
  // (one that cannot be read is no number, or 0, as the source says), as an integer, or
  // as the whole line.
  virtual double Real() = 0;
  virtual int Integer() = 0;
  virtual void Whole(std::string& value) = 0;
  // A group the caller has no use for: the source keeps the entity's layer, line type and
  // colour from it, and passes over anything else.
  virtual void Other() = 0;
  // A group passed over, whatever it is.
  virtual void Skip() = 0;

 protected:
  ~GroupSource() = default;
};

}  // namespace dxf_to_tvrl
