// The number forms and the text output of the TVRL program: every number the translator
// writes is formatted here, and every statement goes to the target file through here.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/text_writer.h"
#include "platform/six_decimals.h"

namespace dxf_to_tvrl {

// Text of one formatted number; large enough for any double in fixed-point form.
struct NumberText {
  char data[352];
  std::size_t size = 0;
  std::string_view View() const { return {data, size}; }
};

// Fixed-point with the given decimals, right-aligned in at least `width` columns, never
// an exponent. A value that is not finite (the result of a degenerate computation) is
// written as 0, so that the program stays readable.
NumberText FormatFixed(double value, int width, int decimals);
// The form of coordinates, sizes and angles: 6 decimals in at least 8 columns.
inline NumberText FormatCoordinate(double value) { return FormatFixed(value, 8, 6); }
// Decimal, right-aligned in at least `width` columns (no padding for width 0).
NumberText FormatInteger(long value, int width = 0);

// The list separator between fields, and the tail of a statement outside any group.
inline constexpr std::string_view kSeparator = ", ";
inline constexpr std::string_view kEmptyGroupTail = ", 0, 0";

// Output to the target file.
platform::TextWriter& Target();
void Put(std::string_view text);
void PutInteger(long value);
void PutCoordinate(double value);
void PutSeparator();
void EndLine();
void PutLine(std::string_view text);

// The six-decimal writer that both directions share (platform/six_decimals.h).
using platform::kSixDecimalsLimit;
using platform::kSixDecimalsRoom;
using platform::SixDecimals;

// FormatCoordinate's text of a value, formed in `room` (kSixDecimalsRoom characters) where
// the six-decimal writer takes the value, else in `general`.
inline std::string_view CoordinateText(double value, char* room, NumberText& general) {
  // NaN fails the comparison and takes the general way.
  if (std::fabs(value) < kSixDecimalsLimit) {
    // Six decimals are never fewer than 8 characters, so the form needs no padding here.
    const std::size_t length = SixDecimals(value, room);
    if (length > 0) return {room, length};
  }
  general = FormatCoordinate(value);
  return general.View();
}

// A statement formed in place in the target's buffer: room for a line of common fields is
// taken once, each field is formatted straight into it (a field that could outrun the room
// first hands over what was written and takes new room), and EndLine hands the statement
// to the writer (Done hands over a part of a statement). The texts are exactly those of
// Put, PutCoordinate, PutInteger, PutSeparator and EndLine.
class StatementLine {
 public:
  StatementLine() : out_(Target()) { TakeRoom(); }
  StatementLine(const StatementLine&) = delete;
  StatementLine& operator=(const StatementLine&) = delete;

  // Texts of at most kTextRoom characters (keywords, separators, tails).
  void Text(std::string_view text) {
    if (text.size() > kTextRoom) {
      Handover();
      out_.Write(text);
      TakeRoom();
      return;
    }
    Ensure(kTextRoom);
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  void Separator() {
    Ensure(2);
    at_[0] = ',';
    at_[1] = ' ';
    at_ += 2;
  }
  void Coordinate(double value) {
    Ensure(kSixDecimalsRoom);
    NumberText general;
    const std::string_view text = CoordinateText(value, at_, general);
    if (text.data() == at_) {
      at_ += text.size();
      return;
    }
    Handover();
    out_.Write(text);
    TakeRoom();
  }
  void Integer(long value) {
    Ensure(kIntegerRoom);
    const auto digits = static_cast<unsigned long>(value);
    if (digits < 10U) {
      *at_++ = static_cast<char>('0' + digits);
    } else if (digits < 100U) {
      at_[0] = static_cast<char>('0' + digits / 10U);
      at_[1] = static_cast<char>('0' + digits % 10U);
      at_ += 2;
    } else if (digits < 1000U) {
      at_[0] = static_cast<char>('0' + digits / 100U);
      at_[1] = static_cast<char>('0' + digits / 10U % 10U);
      at_[2] = static_cast<char>('0' + digits % 10U);
      at_ += 3;
    } else {
      Handover();
      PutInteger(value);
      TakeRoom();
    }
  }
  // The line break; the statement goes to the writer.
  void EndLine() {
    Ensure(2);
    at_[0] = '\r';
    at_[1] = '\n';
    at_ += 2;
    Handover();
  }
  // Hands over what was written, for a part of a statement.
  void Done() { Handover(); }

 private:
  static constexpr std::size_t kRoom = 256;
  static constexpr std::size_t kTextRoom = 16;
  static constexpr std::size_t kIntegerRoom = 3;
  void TakeRoom() {
    start_ = at_ = out_.Room(kRoom);
    end_ = start_ + kRoom;
  }
  void Handover() { out_.Advance(static_cast<std::size_t>(at_ - start_)); start_ = at_; }
  void Ensure(std::size_t count) {
    if (static_cast<std::size_t>(end_ - at_) < count) {
      Handover();
      TakeRoom();
    }
  }
  platform::TextWriter& out_;
  char* start_ = nullptr;  // the first character not yet handed over
  char* at_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace dxf_to_tvrl
