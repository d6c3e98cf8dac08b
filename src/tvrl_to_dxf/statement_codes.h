// Codes of the TVRL statements that the passes act on, as the statement reader gives them.
#pragma once

namespace tvrl_to_dxf::stmt {

// ReadCommand takes its codes from rule tables that hold plain numbers, as do its tests for text
// and graphics statements, so a value changed here must be changed there too.
inline constexpr int kNone = 0;  // not recognised
inline constexpr int kLine = 1;
inline constexpr int kPoint = 2;
inline constexpr int kCircle = 3;
inline constexpr int kArc = 4;
inline constexpr int kGendim = 5;
inline constexpr int kLeaderNote = 6;
inline constexpr int kArrow = 7;
inline constexpr int kPolygon = 8;
inline constexpr int kText = 9;
inline constexpr int kPolyline = 10;
inline constexpr int kExtensionLine = 11;
inline constexpr int kVpolygon = 12;
inline constexpr int kXhatch = 13;
inline constexpr int kViewLine = 16;
inline constexpr int kViewPoint = 17;
inline constexpr int kView = 18;
inline constexpr int kAuto = 19;
inline constexpr int kRedraw = 21;
inline constexpr int kCurrentView = 23;
inline constexpr int kSetLevel = 24;
inline constexpr int kPen = 25;
inline constexpr int kSetColour = 26;
inline constexpr int kSetLineType = 27;
inline constexpr int kLevels = 28;
inline constexpr int kTextDefaults = 30;
// The fallback for comment words: ReadCommand gives it when the fourth letter is neither P nor G,
// which give 43 and 44.
inline constexpr int kComment = 31;
inline constexpr int kGroup = 32;
inline constexpr int kSpline = 33;
inline constexpr int kLineWidth = 38;
inline constexpr int kArray = 42;
inline constexpr int kCommentP = 43;
inline constexpr int kCommentG = 44;
// Reached only through SET folding, which drops a T right after the blank: SET TEXTH... puts E, X,
// T, H at positions 4 to 7, and the E and H give 45.
inline constexpr int kTextHeight = 45;
inline constexpr int kTextAspect = 46;
inline constexpr int kTextAngle = 47;
inline constexpr int kTextFont = 48;
inline constexpr int kLabel = 73;

}  // namespace tvrl_to_dxf::stmt
