// The DXF group writers: every line of every DXF file the translator writes goes through
// here, a group being its code line and its value line, written to a GroupSink (a text
// file, or an in-memory collector for tests).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_writer.h"
#include "platform/dxf_group_codes.h"

namespace tvrl_to_dxf {

// Group codes by meaning.
namespace group = platform::dxf_group;

// Where group lines go. Each call is one line; the sink adds the line end.
class GroupSink {
 public:
  virtual ~GroupSink() = default;
  virtual void Line(std::string_view text) = 0;
  // The text file that the lines go straight into, if they do: the group writers then
  // format a whole group in its buffer, with no call per line. Null for other sinks.
  platform::TextWriter* Direct() const { return direct_; }

  // The groups of code 0 written so far. Each starts an entity, a table entry or a
  // section marker, so the entities of a section are the starts written within it.
  long start_groups = 0;

 protected:
  platform::TextWriter* direct_ = nullptr;
};

// Lines into a text file, each ended by CR LF.
class FileGroupSink final : public GroupSink {
 public:
  explicit FileGroupSink(platform::TextWriter& file) : file_(file) { direct_ = &file; }
  void Line(std::string_view text) override {
    file_.Write(text);
    file_.NewLine();
  }

 private:
  platform::TextWriter& file_;
};

// Lines thrown away: the first pass runs the converters for their extents only.
class DiscardingSink final : public GroupSink {
 public:
  void Line(std::string_view) override {}
};

// Lines kept in memory, for tests that compare groups rather than bytes.
class GroupCollector final : public GroupSink {
 public:
  void Line(std::string_view text) override { lines.emplace_back(text); }
  // The lines joined by "\n" (a trailing "\n" after the last).
  std::string Text() const;
  std::vector<std::string> lines;
};

// Longest value text of a real: every double in fixed notation with six decimals.
inline constexpr std::size_t kRealTextCapacity = 330;

// Fixed-point text of a real with exactly six decimals, rounded correctly, without
// locale or exponent. A negative value that rounds to zero keeps its sign ("-0.000000").
// Infinities and NaN, which only overflowing arithmetic on absurd coordinates can make,
// are written as 0.000000. Returns the length written into buffer.
std::size_t FormatReal(double value, char* buffer);
std::string RealText(double value);

// Value lines never carry control characters: a CR or LF inside a value would break the
// file's line structure for every reader.
void WriteGroupString(GroupSink& sink, int code, std::string_view value);  // cut to 12 characters
void WriteGroupReal(GroupSink& sink, int code, double value);
void WriteGroupInteger(GroupSink& sink, int code, int value);              // right-aligned in 6 columns
// A string group whose value is written in full (line type descriptions, TEXT values).
void WriteGroupLongString(GroupSink& sink, int code, std::string_view value);

}  // namespace tvrl_to_dxf
