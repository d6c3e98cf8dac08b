// Three-quarter view of the viewer file's wireframe.
#include "desksign/sign_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

namespace desksign {

namespace {

// Reads the text of a viewer file back into named points and coloured strokes, then draws them as
// a flat SVG picture. SignSvg makes one pass over the lines, carrying the colour, the constant
// axes and the current column layout from record to record, so the order of records matters. The
// collected strokes are then projected, measured and scaled to the page. The file wrapper at the
// end hooks this onto the closing of the viewer file, when the whole text is at hand.
constexpr double kPi = 3.14159265358979323846;
// The viewer's axes: X to the right, Y up, Z towards the onlooker, who faces the sloping
// front with the text. The picture sees it from 30 degrees to the right and 25 above.
constexpr double kAzimuth = 30 * kPi / 180;
constexpr double kElevation = 25 * kPi / 180;
// Length in SVG units of the drawing's longer side; margins and the caption strip are added
// outside it.
constexpr double kPictureSize = 900;
constexpr double kMargin = 20;

struct Point3 {
  double x = 0, y = 0, z = 0;
};

struct Stroke {
  Point3 from, to;
  int colour = 15;
};

// The words are views into the viewer text, so they must not outlive it. Counting '\r' as a
// separator keeps the CR of a CR LF ending out of the last word.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\r')) ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\r') ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

// Takes the longest leading number, so "12abc" gives 12; text without one, or a value that is not
// finite, gives 0.
double Real(std::string_view text) {
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && std::isfinite(value) ? value : 0;
}

int Axis(std::string_view name) { return name == "X" ? 0 : name == "Y" ? 1 : name == "Z" ? 2 : -1; }

// The viewer's sixteen colours; white and the light greys draw dark on the white page.
const char* Colour(int n) {
  static constexpr const char* kColours[16] = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                                               "#aa5500", "#777777", "#555555", "#5555ff", "#22bb22", "#00bbbb",
                                               "#ff5555", "#ff55ff", "#c8b400", "#000000"};
  return n >= 0 && n < 16 ? kColours[n] : "#000000";
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Quotes stay as they are because the result stands between tags, not in an attribute. The cast
// keeps UTF-8 bytes from 128 up, which would be negative where char is signed.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (static_cast<unsigned char>(c) >= 32 && c != 127) {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string SignSvg(std::string_view viewer_file, std::string_view title) {
  std::map<std::string, Point3, std::less<>> points;
  std::vector<Stroke> strokes;
  std::vector<int> header;  // axes of the point list being read
  double constant[3] = {0, 0, 0};
  int colour = 15;
  bool in_lines = false;
  std::size_t at = 0;
  while (at < viewer_file.size()) {
    std::size_t end = viewer_file.find('\n', at);
    if (end == std::string_view::npos) end = viewer_file.size();
    const std::vector<std::string_view> words = Words(viewer_file.substr(at, end - at));
    at = end + 1;
    if (words.empty()) continue;
    if (words[0] == "EndpointList") {
      header.clear();
      // Starts after the keyword and stops before the closing "Name": "EndpointList X Y Name"
      // gives {0, 1}. An unknown column is kept as -1 so that later columns still line up.
      for (std::size_t i = 1; i + 1 < words.size(); ++i) header.push_back(Axis(words[i]));
      in_lines = false;
    } else if (words[0] == "LineList") {
      in_lines = true;
    } else if (words[0] == "Set") {
      if (words.size() >= 3 && words[1] == "Color") {
        colour = static_cast<int>(Real(words[2]));
        // Axis and value come in pairs after the colour. A constant holds until another record
        // replaces it; a point list that has the axis as a column overrides it.
        for (std::size_t i = 3; i + 1 < words.size(); i += 2) {
          const int axis = Axis(words[i]);
          if (axis >= 0) constant[axis] = Real(words[i + 1]);
        }
      }
    } else if (in_lines) {
      if (words.size() < 2) continue;
      const auto a = points.find(words[0]);
      const auto b = points.find(words[1]);
      // The stroke copies both coordinates, so a name defined again later leaves it unchanged. A
      // stroke with an unknown end is dropped.
      if (a != points.end() && b != points.end()) strokes.push_back({a->second, b->second, colour});
    } else if (words.size() == header.size() + 1) {
      double value[3] = {constant[0], constant[1], constant[2]};
      for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] >= 0) value[header[i]] = Real(words[i]);
      }
      points[std::string(words.back())] = {value[0], value[1], value[2]};
    }
  }

  // Orthographic projection onto the view's right and up directions.
  const double right[3] = {std::cos(kAzimuth), 0, -std::sin(kAzimuth)};
  // Roughly (-0.21, 0.91, -0.37): a point nearer the onlooker, with greater Z, lands lower in the
  // picture.
  const double up[3] = {-std::sin(kAzimuth) * std::sin(kElevation), std::cos(kElevation),
                        -std::cos(kAzimuth) * std::sin(kElevation)};
  struct Flat {
    double x1, y1, x2, y2;
    int colour;
  };
  std::vector<Flat> flat;
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  for (const Stroke& s : strokes) {
    const auto px = [&](const Point3& p) { return p.x * right[0] + p.y * right[1] + p.z * right[2]; };
    const auto py = [&](const Point3& p) { return p.x * up[0] + p.y * up[1] + p.z * up[2]; };
    const Flat f{px(s.from), py(s.from), px(s.to), py(s.to), s.colour};
    // The extents start at the first stroke, not at zero, so the origin does not widen the picture
    // when the drawing lies away from it.
    if (flat.empty()) {
      min_x = max_x = f.x1;
      min_y = max_y = f.y1;
    }
    min_x = std::min({min_x, f.x1, f.x2});
    max_x = std::max({max_x, f.x1, f.x2});
    min_y = std::min({min_y, f.y1, f.y2});
    max_y = std::max({max_y, f.y1, f.y2});
    flat.push_back(f);
  }
  // The floor avoids a division by zero when there are no strokes or all fall on one spot. One
  // scale serves both directions, to keep the proportions: 4.5 by 3 units gives scale 200 and a
  // page of 940 by 670.
  const double span = std::max({max_x - min_x, max_y - min_y, 1e-9});
  const double scale = kPictureSize / span;
  const double width = (max_x - min_x) * scale + 2 * kMargin;
  // The extra 30 makes room below the drawing for the caption.
  const double height = (max_y - min_y) * scale + 2 * kMargin + 30;
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    Number(width) + "\" height=\"" + Number(height) + "\" viewBox=\"0 0 " + Number(width) + " " +
                    Number(height) + "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n" +
                    "<g stroke-width=\"1.2\" stroke-linecap=\"round\">\n";
  for (const Flat& f : flat) {
    // SVG counts y downwards, so heights are measured from max_y.
    svg += "<line x1=\"" + Number(kMargin + (f.x1 - min_x) * scale) + "\" y1=\"" + Number(kMargin + (max_y - f.y1) * scale) +
           "\" x2=\"" + Number(kMargin + (f.x2 - min_x) * scale) + "\" y2=\"" + Number(kMargin + (max_y - f.y2) * scale) +
           "\" stroke=\"" + Colour(f.colour) + "\"/>\n";
  }
  svg += "</g>\n<text x=\"" + Number(kMargin) + "\" y=\"" + Number(height - 10) +
         "\" font-family=\"sans-serif\" font-size=\"14\" fill=\"#000000\">" + Escaped(title) + "</text>\n</svg>\n";
  return svg;
}

namespace {

class SvgAlsoFile final : public SignFile {
 public:
  SvgAlsoFile(std::unique_ptr<SignFile> file, std::string name, CreateSignFile create, std::string svg_name)
      : file_(std::move(file)), name_(std::move(name)), create_(std::move(create)), svg_name_(std::move(svg_name)) {}
  void WriteAndClose(std::string_view contents) override {
    file_->WriteAndClose(contents);
    std::error_code ec;
    // This must come before create_, which would empty the viewer file if both names lead to it.
    // Comparing the files themselves also catches a different spelling or a link. When the picture
    // does not exist yet, the result is false and writing goes on.
    if (std::filesystem::equivalent(name_, svg_name_, ec)) {
      throw RunTimeError{kFileAccessDenied, "file access denied: \"" + svg_name_ + "\" is the viewer file"};
    }
    // The escaped bytes are a dash in UTF-8, the encoding the SVG declares.
    create_(svg_name_)->WriteAndClose(SignSvg(contents, name_ + " \xe2\x80\x94 three-quarter view"));
  }

 private:
  std::unique_ptr<SignFile> file_;
  std::string name_;
  CreateSignFile create_;
  std::string svg_name_;
};

}  // namespace

CreateSignFile AlsoWritingSvg(CreateSignFile create, std::string svg_name) {
  // The viewer file is created at once, so its failure shows here; the picture is not created
  // until the viewer file has been written. Both captures are copies, so the returned function can
  // outlive the arguments and be called again.
  return [create, svg_name](const std::string& file_name) -> std::unique_ptr<SignFile> {
    return std::make_unique<SvgAlsoFile>(create(file_name), file_name, create, svg_name);
  };
}

}  // namespace desksign
