// Previews rendered by an SVG rasteriser (rsvg-convert): the picture is not blank, and
// has ink of the right colour where the drawing has entities and none where it has not.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/sanitized.h"

namespace {

namespace fs = std::filesystem;

// Runs the program as a child process on small drawings and checks the SVG previews it writes.
// Some tests rasterise the SVG, decode the PNG into an Image and probe pixels; they skip when
// rsvg-convert is absent. The others read the SVG text back with ReadSvg into drawing coordinates
// and need no rasteriser. Most inputs are lists of group pairs that EntitiesOnly or LaterDrawing
// frame and Dxf turns into text. Each test has its own temporary folder, where the output of a run
// replaces that of the run before, so a report must be read before the next run.
std::string ReadFile(const fs::path& path) {
  // Binary mode keeps CR, LF and the 0x1A byte as they are, which the line-end and PNG checks
  // depend on. A file that cannot be opened reads as an empty string, so a missing picture shows
  // up as a failed search or decode.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An 8-bit RGB or RGBA PNG, as the rasteriser writes it, decoded to RGBA.
struct Image {
  int width = 0;
  int height = 0;
  // Four bytes a pixel, row by row from the top, so the size is width * height * 4 once DecodePng
  // has succeeded.
  std::vector<std::uint8_t> rgba;
  struct Pixel {
    int r, g, b, a;
  };
  // There is no bounds check: the caller must keep x and y inside the picture. Near tests the
  // bounds before it calls this; the other callers rely on having asserted the picture's width
  // first.
  Pixel At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
  // Ink: a pixel that is not the white background.
  bool Ink(int x, int y) const {
    const Pixel p = At(x, y);
    // White sums to 765 and the limit is 690, so a faint grey such as (240, 240, 240), 720 in all,
    // still counts as background, while yellow (510) is ink. Alpha is not looked at.
    return p.r + p.g + p.b < 3 * 230;
  }
  // Any pixel within d pixels of (x, y) that passes the test.
  template <typename Test>
  bool Near(int x, int y, int d, Test test) const {
    for (int v = y - d; v <= y + d; ++v) {
      for (int u = x - d; u <= x + d; ++u) {
        if (u >= 0 && v >= 0 && u < width && v < height && test(At(u, v))) return true;
      }
    }
    return false;
  }
};

// PNG stores its numbers with the highest byte first. The step through unsigned char matters where
// char is signed: 0x89 would otherwise widen to 0xFFFFFF89 and spoil the upper bytes. The four
// bytes from `at` must exist.
std::uint32_t Big32(const std::string& s, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// Walks the chunks, joins the compressed data, inflates it, undoes the row filters and widens the
// result to RGBA. On false the image may already hold a width and height without pixels, so the
// caller must drop it, as Render does.
bool DecodePng(const std::string& png, Image& image) {
  if (png.size() < 8 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
  std::string compressed;
  std::size_t channels = 0;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum. The data therefore
  // starts at at + 8 and the next chunk at at + 12 + length. The checksum is not verified.
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t length = Big32(png, at);
    const std::string type = png.substr(at + 4, 4);
    // A chunk that claims more bytes than the file has left fails the decode before its data is
    // used.
    if (at + 12 + length > png.size()) return false;
    if (type == "IHDR") {
      image.width = static_cast<int>(Big32(png, at + 8));
      image.height = static_cast<int>(Big32(png, at + 12));
      if (png[at + 16] != 8 || png[at + 20] != 0) return false;  // 8 bits, not interlaced
      // Colour type 6 is RGBA and 2 is RGB. Grey and palette pictures get 0 channels and are
      // refused, because the code below takes the first three bytes of a pixel as its red, green
      // and blue.
      channels = png[at + 17] == 6 ? 4 : png[at + 17] == 2 ? 3 : 0;
      if (channels == 0) return false;
    } else if (type == "IDAT") {
      // PNG may split one zlib stream over several IDAT chunks at arbitrary places, so the pieces
      // are joined in file order and inflated once at the end.
      compressed += png.substr(at + 8, length);
    }
    at += 12 + length;
  }
  // Still 0 here when the file had no IHDR chunk; without one the size and the stride are unknown.
  if (channels == 0) return false;
  const std::size_t stride = static_cast<std::size_t>(image.width) * channels;
  // Each row is stored with one filter byte in front, hence stride + 1. An RGBA picture 1040
  // pixels wide has a stride of 4160 and 4161 stored bytes a row.
  std::vector<std::uint8_t> raw((stride + 1) * static_cast<std::size_t>(image.height));
  uLongf raw_size = raw.size();
  if (uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()) != Z_OK) return false;
  std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(image.height), 0);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t filter = raw[static_cast<std::size_t>(y) * (stride + 1)];
    const std::uint8_t* line = &raw[static_cast<std::size_t>(y) * (stride + 1) + 1];
    std::uint8_t* out = &pixels[static_cast<std::size_t>(y) * stride];
    // Filters refer to the row above as already restored, so this points into `pixels`, not `raw`,
    // and the rows must be done from the top down. The first row has none above it and its
    // neighbours count as 0.
    const std::uint8_t* up = y > 0 ? out - stride : nullptr;
    for (std::size_t i = 0; i < stride; ++i) {
      // The left neighbour is the same channel of the previous pixel, `channels` bytes back, not
      // the previous byte. In the first pixel of a row it counts as 0.
      const int a = i >= channels ? out[i - channels] : 0;
      const int b = up != nullptr ? up[i] : 0;
      const int c = i >= channels && up != nullptr ? up[i - channels] : 0;
      int predictor = 0;
      switch (filter) {
        case 0: predictor = 0; break;
        case 1: predictor = a; break;
        case 2: predictor = b; break;
        // The sum is taken in int, so two bytes of 255 give 510 before halving instead of
        // wrapping.
        case 3: predictor = (a + b) / 2; break;
        case 4: {
          // The Paeth filter picks the neighbour nearest to a + b - c, with ties going to left,
          // then up, then upper left. For a = 10, b = 20, c = 12, p is 18 and the distances are 8,
          // 2 and 6, so the predictor is b, 20.
          const int p = a + b - c;
          const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: return false;
      }
      // The addition is modulo 256, which the cast does: a stored 200 with a predictor of 100
      // gives 300, kept as 44.
      out[i] = static_cast<std::uint8_t>(line[i] + predictor);
    }
  }
  for (std::size_t i = 0; i < pixels.size(); i += channels) {
    image.rgba.insert(image.rgba.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i), pixels.begin() + static_cast<std::ptrdiff_t>(i + 3));
    // An RGB picture has no alpha byte, so its pixels are made opaque to keep four bytes a pixel
    // in the result.
    image.rgba.push_back(channels == 4 ? pixels[i + 3] : 255);
  }
  return true;
}


// A DXF drawing of groups (code, value), each line ended by `end`.
std::string Dxf(const std::vector<std::pair<int, std::string>>& groups, const std::string& end = "\r\n") {
  std::string text;
  // Code and value each take a line of their own: the group (62, "1") with the default end becomes
  // "62\r\n1\r\n".
  for (const auto& [code, value] : groups) text += std::to_string(code) + end + value + end;
  return text;
}

// Appends to the list instead of replacing it, so calls can be chained with other entities.
// std::to_string writes a double with six decimals: 30.5 becomes "30.500000", and anything finer
// than a millionth of a unit is lost.
void AddLine(std::vector<std::pair<int, std::string>>& g, double x0, double y0, double x1, double y1, int colour) {
  g.insert(g.end(), {{0, "LINE"}, {8, "0"}, {62, std::to_string(colour)}, {10, std::to_string(x0)}, {20, std::to_string(y0)},
                     {11, std::to_string(x1)}, {21, std::to_string(y1)}});
}

// Wraps the entities in the smallest drawing the tests use: no header, hence no $ACADVER, and no
// blocks. Tests that depend on a release or on blocks use LaterDrawing or build their sections
// themselves.
std::vector<std::pair<int, std::string>> EntitiesOnly(const std::vector<std::pair<int, std::string>>& entities) {
  std::vector<std::pair<int, std::string>> g = {{0, "SECTION"}, {2, "ENTITIES"}};
  g.insert(g.end(), entities.begin(), entities.end());
  g.insert(g.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  return g;
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class PreviewTest : public ::testing::Test {
 protected:
  PreviewTest() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // string literal. GoogleTest builds a new fixture for each test, which gives each one an empty
    // folder.
    char pattern[] = "/tmp/vornix_preview_XXXXXX";
    root_ = mkdtemp(pattern);
  }
  // Runs after failed assertions too, so the drawings, pictures and report of a failing test are
  // gone afterwards; the messages must carry what is needed to understand the failure.
  ~PreviewTest() override { fs::remove_all(root_); }

  static bool HaveRasteriser() { return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0; }

  // The arguments pass through the shell unquoted, so a path with a space would be split in two.
  // Output and errors both go to "report" in the test's folder, which is truncated on each call. A
  // program ended by a signal gives -1, which matches no expected exit code.
  int Vornix(const std::string& arguments) {
    const int status = std::system((std::string(VORNIX_EXE) + " " + arguments + " >" + (root_ / "report").string() + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The PNG goes into the test's folder under the SVG's file name, so two SVGs of the same name
  // would overwrite each other's. Failures are recorded without ASSERT, which cannot be used in a
  // function that returns a value; the caller gets an image of width 0 and has to stop there.
  Image Render(const fs::path& svg) {
    const fs::path png = root_ / (svg.filename().string() + ".png");
    EXPECT_EQ(std::system(("rsvg-convert -o " + png.string() + " " + svg.string()).c_str()), 0) << svg;
    Image image;
    if (!DecodePng(ReadFile(png), image)) {
      ADD_FAILURE() << png << " cannot be decoded";
      return Image{};
    }
    return image;
  }

  fs::path root_;
};

TEST_F(PreviewTest, InkIsWhereTheDrawingHasEntitiesInTheirColours) {
  if (!HaveRasteriser()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  // With -o the picture goes to the test's folder. Without it, as later tests rely on, it lands
  // beside the drawing, which here would be the source tree. VORNIX_TEST_SOURCE is a string
  // literal that joins the path after it at compile time.
  ASSERT_EQ(Vornix("preview -o " + root_.string() + " " + VORNIX_TEST_SOURCE "/preview/KNOWN.DXF"), 0) << ReadFile(root_ / "report");
  const Image image = Render(root_ / "KNOWN.DXF.svg");
  ASSERT_GT(image.width, 0);
  // The drawing spans 0..100 both ways: 10 pixels a unit inside a margin of 20.
  const auto px = [](double x) { return static_cast<int>(20 + 10 * x); };
  // Y is turned over, as drawings count up and pictures count down: py(0) is 1020 and py(100) is
  // 20.
  const auto py = [](double y) { return static_cast<int>(20 + 10 * (100 - y)); };
  // Thin strokes are smoothed over two pixels: half-tones count.
  const auto dark = [](const Image::Pixel& p) { return p.r + p.g + p.b < 560 && std::abs(p.r - p.g) < 40 && std::abs(p.g - p.b) < 40; };
  const auto red = [](const Image::Pixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; };
  // A thin rim blends with the white around it into something like (128, 255, 128), so green is
  // judged by its lead of 40 over the other two channels. Red and blue are read inside filled
  // areas, where the pure colour can be demanded.
  const auto green = [](const Image::Pixel& p) { return p.g > p.r + 40 && p.g > p.b + 40; };
  const auto blue = [](const Image::Pixel& p) { return p.b > 200 && p.r < 60 && p.g < 60; };
  EXPECT_TRUE(image.Near(px(50), py(0), 1, dark)) << "the frame's bottom line, colour 7 drawn black";
  EXPECT_TRUE(image.Near(px(0), py(50), 1, dark)) << "the frame's left line";
  // Read at one exact pixel, with no search around it, because the point lies well inside a filled
  // area.
  EXPECT_TRUE(red(image.At(px(50), py(50)))) << "the solid, filled in its layer's red";
  EXPECT_TRUE(image.Near(px(35), py(75), 1, green)) << "the circle's rim in colour 3";
  EXPECT_FALSE(image.Ink(px(25), py(75))) << "nothing inside the circle";
  EXPECT_TRUE(blue(image.At(px(82.5), py(22.5)))) << "the inserted block, scaled 5, in the insert's colour";
  EXPECT_FALSE(image.Ink(px(87), py(22.5))) << "nothing beyond the scaled block";
  // The bulge of 1 is a half circle below the chord from (10,10) to (30,10).
  EXPECT_TRUE(image.Near(px(20 - 7.071), py(10 - 7.071), 2, dark));
  // Above the chord, where the arc would pass if the bulge turned the wrong way or were drawn as a
  // whole circle's interior.
  EXPECT_FALSE(image.Ink(px(20), py(15)));
  // The wide distance of 6 allows for the font: where exactly the strokes of a letter fall is up
  // to the rasteriser's choice of glyphs.
  EXPECT_TRUE(image.Near(px(63), py(83), 6, dark)) << "the text of height 8 at (60, 80)";
  EXPECT_FALSE(image.Ink(px(75), py(50))) << "white where there is nothing";
  bool caption = false;
  // Searches the band from 20 to 10 rows above the bottom edge, from the left margin rightwards,
  // and stops at the first dark pixel.
  for (int x = 20; x < 200 && !caption; ++x) caption = image.Near(x, image.height - 15, 5, dark);
  EXPECT_TRUE(caption) << "the caption";
  const std::string svg = ReadFile(root_ / "KNOWN.DXF.svg");
  // The escaped bytes are the UTF-8 form of an em dash. Matching from the opening tag's ">" to
  // "</text>" makes sure that the caption holds nothing else.
  EXPECT_NE(svg.find(">KNOWN.DXF \xe2\x80\x94 9 entities</text>"), std::string::npos);
}

TEST_F(PreviewTest, TvrlProgramsAreShownThroughTheirTranslation) {
  if (!HaveRasteriser()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  const std::string data = VORNIX_TEST_SOURCE "/data/";
  ASSERT_EQ(Vornix("preview -o " + root_.string() + " " + data + "MIXED.TVR " + data + "DIMS.TVR " + data + "DOORS.DXF"), 0)
      << ReadFile(root_ / "report");
  for (const char* name : {"MIXED.TVR.svg", "DIMS.TVR.svg", "DOORS.DXF.svg"}) {
    SCOPED_TRACE(name);
    const Image image = Render(root_ / name);
    ASSERT_GT(image.width, 0);
    long ink = 0;
    // The last 40 rows are left out because the caption stands there, and its letters alone could
    // otherwise pass a blank drawing.
    for (int y = 0; y < image.height - 40; ++y) {
      for (int x = 0; x < image.width; ++x) ink += image.Ink(x, y) ? 1 : 0;
    }
    EXPECT_GT(ink, 500) << "a blank picture";
  }
  // Nothing but the pictures is left in the output folder.
  std::vector<std::string> names;
  // The test's folder is also the output folder, so it holds the rasterised PNGs and the report
  // besides the SVGs. Anything else would be a leftover of the translation that the preview goes
  // through.
  for (const auto& entry : fs::directory_iterator(root_)) {
    const std::string name = entry.path().filename().string();
    // The length check comes first because name.size() - 4 would wrap round for a shorter name.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".svg") == 0) continue;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) continue;
    names.push_back(name);
  }
  EXPECT_EQ(names, std::vector<std::string>{"report"});
}

// One line in each entry of the colour index, on a 16 by 16 grid whose lines fall on pixel
// centres (the picture is one pixel a unit), so that each line's middle pixel is its colour.
TEST_F(PreviewTest, EveryColourIsTheStandardIndexs) {
  if (!HaveRasteriser()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  // The two points set the extents to 0 to 1000, which together with the margins of 20 gives the
  // width of 1040 asserted below.
  std::vector<std::pair<int, std::string>> entities = {{0, "POINT"}, {8, "0"}, {10, "0"}, {20, "0"},
                                                       {0, "POINT"}, {8, "0"}, {10, "1000"}, {20, "1000"}};
  // Cells are 62 units wide and high, and each line runs 40 units in the middle of its cell.
  // Colour 17 is in column 1 and row 1, so its line goes from (72, 92.5) to (112, 92.5). The last
  // cell ends below 1000, so no line stretches the extents.
  for (int i = 0; i < 256; ++i) AddLine(entities, i % 16 * 62 + 10, i / 16 * 62 + 30.5, i % 16 * 62 + 50, i / 16 * 62 + 30.5, i);
  WriteFile(root_ / "COLOURS.DXF", Dxf(EntitiesOnly(entities)));
  ASSERT_EQ(Vornix("preview " + (root_ / "COLOURS.DXF").string()), 0) << ReadFile(root_ / "report");
  const Image image = Render(root_ / "COLOURS.DXF.svg");
  ASSERT_EQ(image.width, 1040);
  const auto colour_of = [&](int i) {
    // The line of row 0 lies at height 30.5, which is 1020 - 30.5 = 989.5 from the top: the centre
    // of pixel row 989, or 1020 - 31. For colour 0 the pixel read is (50, 989), 20 units from
    // either end of the line.
    const Image::Pixel p = image.At(20 + i % 16 * 62 + 30, 1020 - (i / 16 * 62 + 31));
    return (p.r << 16) | (p.g << 8) | p.b;
  };
  struct Known {
    int index;
    int rgb;
  };
  // 0 (by block) and 7 are black on white; the named colours, the first hue row in its
  // ten shades, the pure hues of later rows, and the greys.
  const Known known[] = {{0, 0x000000},   {1, 0xFF0000},   {2, 0xFFFF00},   {3, 0x00FF00},   {4, 0x00FFFF},
                         {5, 0x0000FF},   {6, 0xFF00FF},   {7, 0x000000},   {8, 0x808080},   {9, 0xC0C0C0},
                         {10, 0xFF0000},  {11, 0xFF7F7F},  {12, 0xA50000},  {13, 0xA55252},  {14, 0x7F0000},
                         {15, 0x7F3F3F},  {16, 0x4C0000},  {17, 0x4C2626},  {18, 0x260000},  {19, 0x261313},
                         {30, 0xFF7F00},  {50, 0xFFFF00},  {90, 0x00FF00},  {130, 0x00FFFF}, {170, 0x0000FF},
                         {210, 0xFF00FF}, {250, 0x333333}, {251, 0x505050}, {252, 0x696969}, {253, 0x828282},
                         {254, 0xBEBEBE}, {255, 0xFFFFFF}};
  for (const Known& k : known) EXPECT_EQ(colour_of(k.index), k.rgb) << "colour " << k.index;
  // Colours 10 to 249: twenty-four hues, each in five shades of falling value, full (one
  // channel off) and pale (the lowest channel half the highest).
  const int value[] = {255, 165, 127, 76, 38};
  for (int i = 10; i < 250; ++i) {
    const int rgb = colour_of(i);
    const int r = rgb >> 16, g = (rgb >> 8) & 255, b = rgb & 255;
    const int shade = (i - 10) % 10;
    // Within a hue, shade / 2 selects the value and an odd shade is the pale one. Colour 13 has
    // shade 3, so its highest channel is value[1] = 165 and its lowest 165 / 2 = 82, which agrees
    // with 0xA55252 in the table above.
    EXPECT_EQ(std::max({r, g, b}), value[shade / 2]) << "colour " << i;
    EXPECT_EQ(std::min({r, g, b}), shade % 2 == 0 ? 0 : value[shade / 2] / 2) << "colour " << i;
  }
}

TEST_F(PreviewTest, TextRunsTheWidthTheDrawingGivesIt) {
  if (!HaveRasteriser()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  // Ten capitals of height 10 and width factor 0.6 run 60 units from (0, 40); the points
  // make the extents 0 to 100 both ways, ten pixels a unit.
  const std::vector<std::pair<int, std::string>> entities = {
      {0, "POINT"}, {8, "0"},  {10, "0"},  {20, "0"}, {0, "POINT"}, {8, "0"},  {10, "100"}, {20, "100"},
      {0, "TEXT"},  {8, "0"},  {10, "0"},  {20, "40"}, {40, "10"},  {41, "0.6"}, {1, "HHHHHHHHHH"}};
  WriteFile(root_ / "TEXT.DXF", Dxf(EntitiesOnly(entities)));
  ASSERT_EQ(Vornix("preview " + (root_ / "TEXT.DXF").string()), 0) << ReadFile(root_ / "report");
  const Image image = Render(root_ / "TEXT.DXF.svg");
  int first = -1, last = -1;
  for (int x = 0; x < image.width; ++x) {
    // Covers the heights 38 to 52 in the drawing, pixel rows 500 to 640: the text stands on 40 and
    // is 10 high, with two units to spare on both sides.
    for (int y = 20 + 10 * (100 - 52); y <= 20 + 10 * (100 - 38); ++y) {
      if (!image.Ink(x, y)) continue;
      if (first < 0) first = x;
      last = x;
    }
  }
  // The 15 pixels allow for the blank space a font leaves beside its letters. If there were no ink
  // at all, first and last would still be -1, which is 21 away from 20, so the check fails as it
  // should.
  EXPECT_NEAR(first, 20, 15);
  EXPECT_NEAR(last, 20 + 600, 15) << "the text runs 60 units";
}

TEST_F(PreviewTest, SpecialCodesShowTheirCharacters) {
  struct Case {
    std::string_view name, dxf, shown;
  };
  // Literals are broken after some escapes because a hex escape swallows all hex digits that
  // follow it: "\x80" "20" must not become one number. A numeric code takes three digits, so
  // "%%12920" is code 129, the diameter sign, followed by the text 20.
  const Case cases[] = {
      {"diameter", "%%c20", "\xe2\x8c\x80" "20"},
      {"degree and plus-minus", "90%%d %%p0.1", "90\xc2\xb0 \xc2\xb1" "0.1"},
      {"capitals", "%%C%%D%%P", "\xe2\x8c\x80\xc2\xb0\xc2\xb1"},
      {"percent", "100%%%", "100%"},
      {"underline and overline switches", "%%uA%%u%%oB", "AB"},
      {"character code", "%%065%%248", "A\xc2\xb0"},
      {"the Release 9 font codes of versions A and B", "90%%127 %%1280.1 %%12920", "90\xc2\xb0 \xc2\xb1" "0.1 \xe2\x8c\x80" "20"},
      {"unknown code and lone percents", "%%x 5% %%", "%%x 5% %%"},
      {"markup", "<a & b>", "&lt;a &amp; b&gt;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(root_ / "SPECIAL.DXF",
              Dxf(EntitiesOnly({{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, std::string(c.dxf)}})));
    ASSERT_EQ(Vornix("preview " + (root_ / "SPECIAL.DXF").string()), 0) << ReadFile(root_ / "report");
    const std::string svg = ReadFile(root_ / "SPECIAL.DXF.svg");
    // The search includes the end of the opening tag and the closing tag, so the whole text has to
    // match, not a part of it. Characters that mean something in markup are expected in their
    // escaped form.
    EXPECT_NE(svg.find(">" + std::string(c.shown) + "</text>"), std::string::npos) << svg;
  }
}

// A polyline with its vertices and an insert with its attributes are one entity each, as
// CAD programs count them, whatever the line ends of the file.
TEST_F(PreviewTest, CaptionCountsTheDrawingsEntitiesWithAnyLineEnds) {
  // Four entities are expected: two lines, the polyline and the insert. The vertex, attribute and
  // SEQEND records are not counted, and the insert counts although its block NONE is not defined
  // in the drawing.
  std::vector<std::pair<int, std::string>> entities;
  AddLine(entities, 0, 0, 10, 10, 1);
  entities.insert(entities.end(), {{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "5"},
                                   {0, "VERTEX"}, {8, "0"}, {10, "5"}, {20, "5"}, {0, "SEQEND"}, {8, "0"},
                                   {0, "INSERT"}, {8, "0"}, {2, "NONE"}, {66, "1"}, {10, "0"}, {20, "0"},
                                   {0, "ATTRIB"}, {8, "0"}, {1, "V"}, {2, "T"}, {0, "SEQEND"}, {8, "0"}});
  AddLine(entities, 10, 0, 0, 10, 3);
  const std::pair<std::string, std::string> ends[] = {{"CRLF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
  std::string reference;
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    const fs::path dxf = root_ / (name + ".DXF");
    WriteFile(dxf, Dxf(EntitiesOnly(entities), end));
    ASSERT_EQ(Vornix("preview -o " + root_.string() + " " + dxf.string()), 0);
    const std::string report = ReadFile(root_ / "report");
    // Compares the whole first line of the report, line feed included, so the paths, the arrow and
    // the count all have to match.
    EXPECT_EQ(report.substr(0, report.find('\n') + 1), dxf.string() + " -> " + (root_ / (name + ".DXF.svg")).string() + ": 4 entities\n");
    std::string svg = ReadFile(root_ / (name + ".DXF.svg"));
    EXPECT_NE(svg.find(">" + name + ".DXF \xe2\x80\x94 4 entities</text>"), std::string::npos);
    // The caption is the last text in the SVG and contains the file name, which differs between
    // the three files. Cutting from there leaves the part that must be equal.
    svg = svg.substr(0, svg.rfind("<text"));
    // The CRLF file comes first and sets the reference, so the comparison says something from the
    // second file on.
    if (reference.empty()) reference = svg;
    EXPECT_EQ(svg, reference) << "the same picture";
  }
}

TEST_F(PreviewTest, AMissingFileIsNamedWithExitCodeOne) {
  EXPECT_EQ(Vornix("preview -o " + root_.string() + " " + (root_ / "NONE.DXF").string()), 1);
  // The report holds both output streams, so the error and the closing totals are checked
  // together, down to the last character.
  EXPECT_EQ(ReadFile(root_ / "report"),
            "vornix: " + (root_ / "NONE.DXF").string() + ": no such file or folder\n0 previews written: 0 entities; 1 failed\n");
}


// ---- the kinds and planes of later releases ----

using Groups = std::vector<std::pair<int, std::string>>;

// A drawing of a later release (AC1015) with those blocks and entities, and two points at
// (0, 0) and (100, 100) that make its extents, so that a unit is ten pixels.
std::string LaterDrawing(const Groups& blocks, const Groups& entities, const std::string& version = "AC1015",
                         bool points = true) {
  // The $ACADVER value decides how the program treats the later kinds: the tests below expect
  // attributes and grids to be drawn for AC1015 and left out for AC1004.
  Groups g = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, version}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}};
  g.insert(g.end(), blocks.begin(), blocks.end());
  g.insert(g.end(), {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
  // The points add two to the entity count in the caption but draw no path, so checks may count
  // paths without allowing for them. They come first, ahead of the entities under test.
  if (points) g.insert(g.end(), {{0, "POINT"}, {8, "0"}, {10, "0"}, {20, "0"}, {0, "POINT"}, {8, "0"}, {10, "100"}, {20, "100"}});
  g.insert(g.end(), entities.begin(), entities.end());
  g.insert(g.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  return Dxf(g);
}

struct Xy {
  double x, y;
};

// What an SVG preview draws, back in drawing coordinates for a drawing whose extents are
// 0 to 100 both ways: its paths (polylines and polygons, the filled ones marked) and texts
// (the caption, placed by x and y rather than moved, is not one of them).
struct Drawn {
  struct Path {
    std::vector<Xy> points;
    bool filled = false;
  };
  struct Text {
    Xy at;
    std::string text;
  };
  std::vector<Path> paths;
  std::vector<Text> texts;
  double width = 0, height = 0;  // of the picture
  std::string svg;
};

// Looks for the name with a space before it, so that "width" does not match inside "stroke-width".
// A missing attribute gives an empty string, which ReadSvg uses to tell filled paths from the
// rest.
std::string Attribute(std::string_view element, std::string_view name) {
  const std::size_t at = element.find(" " + std::string(name) + "=\"");
  if (at == std::string_view::npos) return {};
  // Skips the space, the name, the equals sign and the opening quote: name.size() + 3 characters.
  const std::size_t from = at + name.size() + 3;
  return std::string(element.substr(from, element.find('"', from) - from));
}

// Undoes the 20 pixel margin, the scale of 10 and the turned Y axis: pixel (520, 270) becomes (50,
// 75). For a drawing with other extents the results are not its true coordinates, though two
// pictures of the same size and extents can still be compared through it.
Xy FromPixels(double x, double y) { return {(x - 20) / 10, 100 - (y - 20) / 10}; }

Drawn ReadSvg(const std::string& svg) {
  Drawn drawn;
  drawn.svg = svg;
  const std::size_t head = svg.find("<svg");
  drawn.width = std::stod(Attribute(svg.substr(head, svg.find('>', head) - head), "width"));
  drawn.height = std::stod(Attribute(svg.substr(head, svg.find('>', head) - head), "height"));
  // Goes from one "<" to the next. Closing tags are visited too but match neither branch, and a
  // "<" inside a text cannot mislead the scan because it is written as an escape.
  for (std::size_t at = svg.find('<', head + 1); at != std::string::npos; at = svg.find('<', at + 1)) {
    const std::string_view element(svg.data() + at, svg.find('>', at) - at);
    if (element.substr(0, 9) == "<polyline" || element.substr(0, 8) == "<polygon") {
      Drawn::Path path;
      // Any fill attribute on the element counts, whatever its value, so an explicit fill="none"
      // would be taken as filled too.
      path.filled = !Attribute(element, "fill").empty();
      std::istringstream points(Attribute(element, "points"));
      double x = 0, y = 0;
      char comma = 0;
      while (points >> x >> comma >> y) path.points.push_back(FromPixels(x, y));
      drawn.paths.push_back(std::move(path));
    } else if (element.substr(0, 5) == "<text" && element.find("transform=\"translate(") != std::string_view::npos) {
      // Skips "translate(", which is 10 characters long. The two numbers are then read with a
      // space between them; a comma there would stop the second one.
      std::istringstream place(Attribute(element, "transform").substr(10));
      double x = 0, y = 0;
      place >> x >> y;
      const std::size_t end = svg.find("</text>", at);
      const std::size_t begin = svg.find('>', at) + 1;
      // The text is kept as it stands in the SVG, with its escapes, so expected values must be
      // given in that form.
      drawn.texts.push_back({FromPixels(x, y), svg.substr(begin, end - begin)});
    }
  }
  return drawn;
}

const double kPixel = 0.1;  // one pixel, in drawing units; coordinates are written to 0.01 of it

// Each case: a drawing of one later kind or plane, and what its picture must hold.
struct LaterCase {
  const char* name;
  Groups blocks;
  Groups entities;
  // A plain function pointer, so the lambdas in the table cannot capture anything. An ASSERT
  // inside one leaves that check alone, and the loop goes on to the next case.
  void (*check)(const Drawn& drawn);
};

// The order matters: OlderDrawingsAndMalformedEntitiesDrawNothingMore takes entries 5 (attributes)
// and 6 (grid) by index. The round-trip test puts all cases into one drawing, so their block names
// have to differ as well. Coordinates must stay within 0 to 100, or the picture grows and
// FromPixels no longer fits.
const LaterCase kLaterCases[] = {
    {"ellipse: every point on it, all round",
     {},
     {{0, "ELLIPSE"}, {8, "0"}, {62, "1"}, {10, "50"}, {20, "50"}, {30, "0"}, {11, "24"}, {21, "18"}, {31, "0"},
      {40, "0.5"}, {41, "0"}, {42, "6.283185307179586"}},
     [](const Drawn& d) {
       ASSERT_EQ(d.paths.size(), 1u);
       const auto& points = d.paths[0].points;
       EXPECT_GE(points.size(), 40u) << "at most 9 degrees a segment";
       double left = 100, right = 0;
       for (const Xy& p : points) {
         // In the ellipse's own axes: along (0.8, 0.6) by 30, across by 15.
         const double u = ((p.x - 50) * 0.8 + (p.y - 50) * 0.6) / 30;
         const double v = (-(p.x - 50) * 0.6 + (p.y - 50) * 0.8) / 15;
         EXPECT_NEAR(u * u + v * v, 1, 0.002) << p.x << ' ' << p.y;
         left = std::min(left, p.x);
         right = std::max(right, p.x);
       }
       // The major axis is (24, 18) and the minor, half as long and at right angles, (-9, 12). The
       // half width is therefore the root of 24² + 9², about 25.63, and the whole width about
       // 51.26. An arc that stopped short would be narrower.
       EXPECT_NEAR(right - left, 2 * std::sqrt(24.0 * 24 + 9.0 * 9), 0.2) << "the whole ellipse";
     }},
    {"spline: a cubic Bezier through its end points and its middle",
     {},
     {{0, "SPLINE"}, {8, "0"}, {71, "3"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"},
      {40, "1"}, {10, "10"}, {20, "10"}, {30, "0"}, {10, "30"}, {20, "90"}, {30, "0"}, {10, "70"}, {20, "90"}, {30, "0"},
      {10, "90"}, {20, "10"}, {30, "0"}},
     [](const Drawn& d) {
       ASSERT_EQ(d.paths.size(), 1u);
       const auto& points = d.paths[0].points;
       ASSERT_GE(points.size(), 8u);
       EXPECT_NEAR(points.front().x, 10, kPixel);
       EXPECT_NEAR(points.front().y, 10, kPixel);
       EXPECT_NEAR(points.back().x, 90, kPixel);
       double top = 0;
       // The curve is drawn as short segments and need not have a vertex exactly at its middle, so
       // the highest vertex may lie a little below 70; the tolerance of 0.5 leaves room for that.
       for (const Xy& p : points) top = std::max(top, p.y);
       EXPECT_NEAR(top, 70, 0.5) << "the curve's middle, (10 + 3 * 90 + 3 * 90 + 10) / 8";
     }},
    {"solid hatch: its outline and a fill inside it",
     {},
     {{0, "HATCH"}, {8, "0"}, {62, "5"}, {10, "0"}, {20, "0"}, {30, "0"}, {210, "0"}, {220, "0"}, {230, "1"},
      {2, "SOLID"}, {70, "1"}, {71, "0"}, {91, "1"}, {92, "2"}, {72, "0"}, {73, "1"}, {93, "3"}, {10, "20"}, {20, "20"},
      {10, "80"}, {20, "20"}, {10, "50"}, {20, "80"}, {97, "0"}, {75, "0"}, {76, "1"}, {98, "0"}},
     [](const Drawn& d) {
       int filled = 0;
       double area = 0;
       for (const Drawn::Path& path : d.paths) {
         for (const Xy& p : path.points) {
           // Inside the triangle (20, 20), (80, 20), (50, 80), or on it.
           EXPECT_GE(p.y, 20 - kPixel);
           // At height y the triangle reaches (80 - y) / 2 to either side of x = 50: 30 at the
           // base, where it spans 20 to 80, and 0 at the tip.
           EXPECT_LE(std::abs(p.x - 50), (80 - p.y) / 2 + kPixel) << p.x << ' ' << p.y;
         }
         if (!path.filled) continue;
         ++filled;
         for (std::size_t i = 0; i < path.points.size(); ++i) {
           const Xy& a = path.points[i];
           const Xy& b = path.points[(i + 1) % path.points.size()];
           // The shoelace formula, with the last point joined to the first by the modulo. The
           // signed areas of all filled pieces are added before the absolute value is taken, so
           // pieces wound in opposite directions would cancel out and miss the expected 1800.
           area += (a.x * b.y - b.x * a.y) / 2;
         }
       }
       EXPECT_GE(filled, 1) << d.svg;
       EXPECT_NEAR(std::abs(area), 60 * 60 / 2, 20) << "the fill covers the triangle";
       EXPECT_NE(d.svg.find("fill=\"#0000ff\""), std::string::npos) << "filled in its colour";
     }},
    {"pattern hatch: a line every 10 units across the square, none outside it",
     {},
     {{0, "HATCH"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {210, "0"}, {220, "0"}, {230, "1"}, {2, "LINES"},
      {70, "0"}, {71, "0"}, {91, "1"}, {92, "2"}, {72, "0"}, {73, "1"}, {93, "4"}, {10, "25"}, {20, "25"}, {10, "75"},
      {20, "25"}, {10, "75"}, {20, "75"}, {10, "25"}, {20, "75"}, {97, "0"}, {75, "0"}, {76, "1"}, {52, "0"}, {41, "1"},
      {77, "0"}, {78, "1"}, {53, "0"}, {43, "0"}, {44, "0"}, {45, "0"}, {46, "10"}, {79, "0"}, {98, "0"}},
     [](const Drawn& d) {
       std::vector<double> heights;
       for (const Drawn::Path& path : d.paths) {
         EXPECT_FALSE(path.filled);
         // The outline of the hatch has more than two points and is passed over; a pattern line
         // has exactly two.
         if (path.points.size() != 2) continue;
         EXPECT_NEAR(path.points[0].y, path.points[1].y, kPixel);
         EXPECT_NEAR(std::min(path.points[0].x, path.points[1].x), 25, kPixel);
         EXPECT_NEAR(std::max(path.points[0].x, path.points[1].x), 75, kPixel);
         heights.push_back(path.points[0].y);
       }
       std::sort(heights.begin(), heights.end());
       ASSERT_EQ(heights.size(), 5u) << d.svg;
       // The lines repeat every 10 units from height 0, and the square reaches from 25 to 75,
       // which leaves 30, 40, 50, 60 and 70. Sorting first makes the check independent of the
       // order in which they are drawn.
       for (std::size_t i = 0; i < heights.size(); ++i) EXPECT_NEAR(heights[i], 30 + 10.0 * static_cast<double>(i), kPixel);
     }},
    {"multi-line text: one text a paragraph, its codes taken out, below its top-left corner",
     {},
     {{0, "MTEXT"}, {8, "0"}, {10, "10"}, {20, "90"}, {30, "0"}, {40, "5"}, {71, "1"}, {1, "{\\H2;AB}\\PC%%dD"}},
     [](const Drawn& d) {
       ASSERT_EQ(d.texts.size(), 2u) << d.svg;
       EXPECT_EQ(d.texts[0].text, "AB");
       EXPECT_NEAR(d.texts[0].at.x, 10, kPixel);
       EXPECT_NEAR(d.texts[0].at.y, 85, kPixel) << "one height below the top";
       EXPECT_EQ(d.texts[1].text, "C\xc2\xb0" "D");
       // The lines are 5/3 of the text height apart, here 8.33 units, so the second one stands at
       // about 76.67.
       EXPECT_NEAR(d.texts[1].at.y, 85 - 5 * 5.0 / 3, kPixel) << "the line spacing of CAD programs";
     }},
    {"attributes after an insert: the visible ones, as texts where they stand",
     {{0, "BLOCK"}, {8, "0"}, {2, "TAG"}, {70, "2"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"},
      {11, "5"}, {21, "0"}, {0, "ENDBLK"}, {8, "0"}},
     {{0, "INSERT"}, {8, "0"}, {66, "1"}, {2, "TAG"}, {10, "40"}, {20, "40"}, {0, "ATTRIB"}, {8, "0"}, {10, "40"},
      {20, "50"}, {40, "4"}, {1, "SHOWN"}, {2, "A"}, {70, "0"}, {0, "ATTRIB"}, {8, "0"}, {10, "40"}, {20, "60"},
      {40, "4"}, {1, "HIDDEN"}, {2, "B"}, {70, "1"}, {0, "SEQEND"}, {8, "0"}},
     [](const Drawn& d) {
       // Group 70 with the value 1 marks the second attribute as invisible, so its text HIDDEN
       // must not appear.
       ASSERT_EQ(d.texts.size(), 1u) << d.svg;
       EXPECT_EQ(d.texts[0].text, "SHOWN");
       EXPECT_NEAR(d.texts[0].at.x, 40, kPixel);
       EXPECT_NEAR(d.texts[0].at.y, 50, kPixel);
       EXPECT_NE(d.svg.find(" \xe2\x80\x94 3 entities<"), std::string::npos) << "the insert with its attributes is one";
     }},
    {"insert grid: three columns and two rows of the block, turned with the insert",
     {{0, "BLOCK"}, {8, "0"}, {2, "DASH"}, {70, "0"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {8, "0"}, {10, "0"},
      {20, "0"}, {11, "5"}, {21, "0"}, {0, "ENDBLK"}, {8, "0"}},
     {{0, "INSERT"}, {8, "0"}, {2, "DASH"}, {10, "80"}, {20, "10"}, {50, "90"}, {70, "3"}, {71, "2"}, {44, "20"},
      {45, "30"}},
     [](const Drawn& d) {
       std::vector<std::pair<long, long>> starts;
       for (const Drawn::Path& path : d.paths) {
         ASSERT_EQ(path.points.size(), 2u);
         EXPECT_NEAR(path.points[1].y - path.points[0].y, 5, kPixel) << "the line turned a quarter";
         // Rounding to whole numbers removes the small errors of the written coordinates, so the
         // starts can be sorted and compared exactly.
         starts.emplace_back(std::lround(path.points[0].x), std::lround(path.points[0].y));
       }
       std::sort(starts.begin(), starts.end());
       // Columns run up (the insert's X axis turned), rows to the left.
       const std::vector<std::pair<long, long>> expected = {{50, 10}, {50, 30}, {50, 50}, {80, 10}, {80, 30}, {80, 50}};
       // A column step of 20 goes up from (80, 10) to 30 and 50, and the row step of 30 goes left
       // to x = 50. A grid that was not turned with the insert would spread to the right and
       // upwards instead.
       EXPECT_EQ(starts, expected);
     }},
    {"mirrored arc: extrusion (0, 0, -1) lands in the mirrored quadrant",
     {},
     {{0, "ARC"}, {8, "0"}, {10, "-70"}, {20, "50"}, {30, "0"}, {40, "10"}, {210, "0"}, {220, "0"}, {230, "-1"},
      {50, "0"}, {51, "90"}},
     [](const Drawn& d) {
       ASSERT_EQ(d.paths.size(), 1u);
       for (const Xy& p : d.paths[0].points) {
         // The extrusion turns the X axis round, so the centre given as (-70, 50) stands at (70,
         // 50). The angles 0 to 90 then cover the upper left quadrant instead of the upper right.
         EXPECT_NEAR(std::hypot(p.x - 70, p.y - 50), 10, kPixel);
         EXPECT_LE(p.x, 70 + kPixel) << "the quadrant left of (70, 50)";
         EXPECT_GE(p.y, 50 - kPixel) << "and above it";
       }
     }},
    {"mirrored light polyline: its points and its bulge mirrored",
     {},
     {{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {70, "0"}, {10, "-20"}, {20, "20"}, {42, "1"}, {10, "-40"}, {20, "20"},
      {210, "0"}, {220, "0"}, {230, "-1"}},
     [](const Drawn& d) {
       ASSERT_EQ(d.paths.size(), 1u);
       ASSERT_GT(d.paths[0].points.size(), 4u);
       for (const Xy& p : d.paths[0].points) {
         EXPECT_NEAR(std::hypot(p.x - 30, p.y - 20), 10, kPixel) << "the half circle on (20, 20) to (40, 20)";
         // This is what catches a bulge that was not negated: the points alone, mirrored to (20,
         // 20) and (40, 20), with the bulge still 1 would give a half circle below the chord.
         EXPECT_GE(p.y, 20 - kPixel) << "above its chord, as the mirror of the drawing has it";
       }
     }},
    {"mirrored text: at its mirrored place, turned half round as the translation turns it",
     {},
     {{0, "TEXT"}, {8, "0"}, {10, "-30"}, {20, "40"}, {30, "0"}, {40, "5"}, {1, "M"}, {210, "0"}, {220, "0"}, {230, "-1"}},
     [](const Drawn& d) {
       ASSERT_EQ(d.texts.size(), 1u);
       EXPECT_NEAR(d.texts[0].at.x, 30, kPixel);
       EXPECT_NEAR(d.texts[0].at.y, 40, kPixel);
       // The match is on the written text, so the sign and the two decimals have to be as they are
       // here.
       EXPECT_NE(d.svg.find("rotate(-180.00)"), std::string::npos) << d.svg;
     }},
    {"mirrored insert: the block drawn from its insertion point the other way",
     {{0, "BLOCK"}, {8, "0"}, {2, "BAR"}, {70, "0"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"},
      {11, "10"}, {21, "5"}, {0, "ENDBLK"}, {8, "0"}},
     {{0, "INSERT"}, {8, "0"}, {2, "BAR"}, {10, "-50"}, {20, "50"}, {210, "0"}, {220, "0"}, {230, "-1"}},
     [](const Drawn& d) {
       ASSERT_EQ(d.paths.size(), 1u);
       ASSERT_EQ(d.paths[0].points.size(), 2u);
       EXPECT_NEAR(d.paths[0].points[0].x, 50, kPixel);
       EXPECT_NEAR(d.paths[0].points[0].y, 50, kPixel);
       // The block's line from (0, 0) to (10, 5) runs from (-50, 50) to (-40, 55) in the insert's
       // own plane. Turning X round gives (50, 50) to (40, 55), so the line leans left.
       EXPECT_NEAR(d.paths[0].points[1].x, 40, kPixel);
       EXPECT_NEAR(d.paths[0].points[1].y, 55, kPixel);
     }},
};

TEST_F(PreviewTest, LaterKindsAndPlanesAreDrawnAsTheTranslationDrawsThem) {
  for (const LaterCase& c : kLaterCases) {
    SCOPED_TRACE(c.name);
    // All cases use the same file name, so each run replaces the drawing and picture of the case
    // before.
    WriteFile(root_ / "LATER.DXF", LaterDrawing(c.blocks, c.entities));
    ASSERT_EQ(Vornix("preview " + (root_ / "LATER.DXF").string()), 0) << ReadFile(root_ / "report");
    const Drawn drawn = ReadSvg(ReadFile(root_ / "LATER.DXF.svg"));
    // 100 units at 10 pixels plus two margins of 20. It has to hold before the check runs, because
    // the coordinates in `drawn` were worked out for this size; a failure here ends the whole
    // test.
    ASSERT_EQ(drawn.width, 1040) << "the extents are the two points'";
    c.check(drawn);
  }
}

// The preview of the drawing of every case (without the points that make the extents) and
// the preview of what comes back of it through TVRL (version B) are pictures of one size
// with the same extents of their lines.
TEST_F(PreviewTest, ADrawingAndItsRoundTripDrawTheSameExtents) {
  Groups blocks, entities;
  for (const LaterCase& c : kLaterCases) {
    blocks.insert(blocks.end(), c.blocks.begin(), c.blocks.end());
    entities.insert(entities.end(), c.entities.begin(), c.entities.end());
  }
  // Without the two points the extents come from the entities themselves, so an entity that moved
  // or was lost at the edge changes the picture's size.
  WriteFile(root_ / "WHOLE.DXF", LaterDrawing(blocks, entities, "AC1015", false));
  // The drawing that comes back is also called WHOLE.DXF; folders of its own keep it and its
  // picture from overwriting the first ones.
  fs::create_directories(root_ / "tvrl");
  fs::create_directories(root_ / "back");
  ASSERT_EQ(Vornix("to-tvrl -o " + (root_ / "tvrl").string() + " " + (root_ / "WHOLE.DXF").string()), 0) << ReadFile(root_ / "report");
  ASSERT_EQ(Vornix("to-dxf --dxf-version B -o " + (root_ / "back").string() + " " + (root_ / "tvrl" / "WHOLE.TVR").string()), 0)
      << ReadFile(root_ / "report");
  ASSERT_EQ(Vornix("preview " + (root_ / "WHOLE.DXF").string() + " " + (root_ / "back" / "WHOLE.DXF").string()), 0)
      << ReadFile(root_ / "report");
  const Drawn first = ReadSvg(ReadFile(root_ / "WHOLE.DXF.svg"));
  const Drawn second = ReadSvg(ReadFile(root_ / "back" / "WHOLE.DXF.svg"));
  EXPECT_NEAR(first.width, second.width, 1);
  EXPECT_NEAR(first.height, second.height, 1);
  const auto extents = [](const Drawn& d) {
    // Least x, least y, greatest x and greatest y, started inside out so that the first point
    // replaces all four. A picture without paths would keep these values.
    std::vector<double> box = {1e9, 1e9, -1e9, -1e9};
    for (const Drawn::Path& path : d.paths) {
      for (const Xy& p : path.points) box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x), std::max(box[3], p.y)};
    }
    return box;
  };
  const std::vector<double> a = extents(first);
  const std::vector<double> b = extents(second);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], kPixel) << i;
  // Guards against a hollow match: two pictures that had both lost their contents would have equal
  // extents as well.
  EXPECT_GE(first.paths.size(), 20u);
  EXPECT_EQ(first.texts.size(), second.texts.size()) << "the same lines of text";
}

// Release 9 shows no attribute values and draws an insert once, whatever its counts; a
// malformed entity of a later kind draws nothing (and the picture is still made).
TEST_F(PreviewTest, OlderDrawingsAndMalformedEntitiesDrawNothingMore) {
  // These indexes must follow any change in the order of the table.
  const LaterCase& attributes = kLaterCases[5];
  const LaterCase& grid = kLaterCases[6];
  Groups entities = attributes.entities;
  entities.insert(entities.end(), grid.entities.begin(), grid.entities.end());
  Groups blocks = attributes.blocks;
  blocks.insert(blocks.end(), grid.blocks.begin(), grid.blocks.end());
  WriteFile(root_ / "OLD.DXF", LaterDrawing(blocks, entities, "AC1004"));
  ASSERT_EQ(Vornix("preview " + (root_ / "OLD.DXF").string()), 0) << ReadFile(root_ / "report");
  const Drawn old = ReadSvg(ReadFile(root_ / "OLD.DXF.svg"));
  EXPECT_TRUE(old.texts.empty());
  // The block TAG and the block DASH hold one line each. With attributes and grid ignored, two
  // lines remain, where AC1015 would show one and six.
  EXPECT_EQ(old.paths.size(), 2u) << "the attributes' block and the grid's first copy";

  // An ellipse of ratio 0, a cubic spline with one knot and an unreadable coordinate, and a hatch
  // with an edge that ends at "nan".
  WriteFile(root_ / "BAD.DXF",
            LaterDrawing({}, {{0, "ELLIPSE"}, {8, "0"}, {10, "50"}, {20, "50"}, {11, "10"}, {21, "0"}, {40, "0"},
                              {0, "SPLINE"}, {8, "0"}, {71, "3"}, {40, "0"}, {10, "1"}, {20, "x"},
                              {0, "HATCH"}, {8, "0"}, {70, "1"}, {91, "1"}, {92, "0"}, {93, "1"}, {72, "1"},
                              {10, "0"}, {20, "0"}, {11, "nan"}, {21, "5"}}));
  ASSERT_EQ(Vornix("preview " + (root_ / "BAD.DXF").string()), 0) << ReadFile(root_ / "report");
  const Drawn bad = ReadSvg(ReadFile(root_ / "BAD.DXF.svg"));
  EXPECT_TRUE(bad.paths.empty()) << bad.svg;
  // The three malformed entities still count, together with the two points that LaterDrawing adds.
  EXPECT_NE(bad.svg.find(" \xe2\x80\x94 5 entities<"), std::string::npos);
}

// A multi-line text whose corner is no number stands at 0 there, where the translation puts
// it, not at a coordinate that no picture can hold.
TEST_F(PreviewTest, AMultiLineTextReadsANumberItCannotReadAsZero) {
  WriteFile(root_ / "NOX.DXF", LaterDrawing({}, {{0, "MTEXT"}, {8, "0"}, {10, "x"}, {20, "60"}, {40, "5"},
                                                 {1, "M"}}));
  ASSERT_EQ(Vornix("preview " + (root_ / "NOX.DXF").string()), 0) << ReadFile(root_ / "report");
  const Drawn drawn = ReadSvg(ReadFile(root_ / "NOX.DXF.svg"));
  ASSERT_EQ(drawn.texts.size(), 1u) << drawn.svg;
  // Searches the whole SVG, so a coordinate that is no number is found in any attribute of any
  // element.
  EXPECT_EQ(drawn.svg.find("nan"), std::string::npos) << drawn.svg;
  EXPECT_NEAR(drawn.texts[0].at.x, 0, kPixel);
  EXPECT_NEAR(drawn.texts[0].at.y, 55, kPixel) << "one height below its top";
}

// What overflows on its way through an insert (a scale of 1e300) has no place in the
// picture and is left out whole; the rest is drawn as it would be without it.
TEST_F(PreviewTest, WhatOverflowsInAnInsertIsLeftOut) {
  // Written out by hand, as two sections with plain LF ends. The block's far end at 1e300
  // multiplied by the insert's scale of 1e300 exceeds the largest double, about 1.8e308, and
  // becomes infinite. The line's other end stays at 0, which shows that a partly finite entity is
  // dropped as a whole.
  const std::string drawing =
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nHUGE\n70\n0\n10\n0\n20\n0\n"
      "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1e300\n21\n1\n"
      "0\nTEXT\n8\n0\n10\n1e300\n20\n1e300\n40\n1\n1\nT\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n"
      "0\nINSERT\n8\n0\n2\nHUGE\n10\n0\n20\n0\n41\n1e300\n42\n1e300\n0\nENDSEC\n0\nEOF\n";
  WriteFile(root_ / "HUGE.DXF", drawing);
  ASSERT_EQ(Vornix("preview " + (root_ / "HUGE.DXF").string()), 0) << ReadFile(root_ / "report");
  const Drawn drawn = ReadSvg(ReadFile(root_ / "HUGE.DXF.svg"));
  EXPECT_EQ(drawn.svg.find("inf"), std::string::npos) << drawn.svg;
  EXPECT_EQ(drawn.svg.find("nan"), std::string::npos) << drawn.svg;
  EXPECT_EQ(drawn.paths.size(), 1u) << drawn.svg;
  EXPECT_TRUE(drawn.texts.empty()) << drawn.svg;
}

// An arc whose angles lie far from each other (1e20 degrees) is still drawn, and in time.
TEST_F(PreviewTest, ArcsOfHugeAnglesAreDrawn) {
  // Near 1e20 neighbouring doubles are 16384 apart, so adding or taking away 360 changes nothing.
  // Bringing such an angle into range one turn at a time would not end, and the test would hang
  // here.
  WriteFile(root_ / "FAR.DXF", LaterDrawing({}, {{0, "ARC"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "5"},
                                                 {50, "1e20"}, {51, "0"}}));
  ASSERT_EQ(Vornix("preview " + (root_ / "FAR.DXF").string()), 0) << ReadFile(root_ / "report");
  EXPECT_EQ(ReadSvg(ReadFile(root_ / "FAR.DXF.svg")).paths.size(), 1u);
}

// A polyline draws the segments the translation draws: a bulge so near a whole turn that
// it makes no arc is a straight segment (and the rest of the drawing keeps its size), and
// a spline-fit polyline runs through its fit points (vertex flag 8), not through the frame
// points of its spline (16).
TEST_F(PreviewTest, PolylinesDrawTheSegmentsOfTheTranslation) {
  struct Case {
    const char* name;
    Groups polyline;
    Xy from, to;  // the one straight segment drawn
  };
  // A bulge is the tangent of a quarter of the arc's angle; for 1e20 four times the arc tangent
  // comes to a full turn within the precision of a double, which leaves no usable arc between two
  // separate points.
  const Case cases[] = {
      {"TURN",
       {{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {70, "0"}, {10, "0"}, {20, "50"}, {42, "1e20"}, {10, "100"}, {20, "50"}},
       {0, 50},
       {100, 50}},
      {"FIT",
       {{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "4"}, {0, "VERTEX"}, {8, "0"}, {10, "10"}, {20, "10"}, {70, "8"},
        {0, "VERTEX"}, {8, "0"}, {10, "50"}, {20, "90"}, {70, "16"}, {0, "VERTEX"}, {8, "0"}, {10, "90"}, {20, "10"},
        {70, "8"}, {0, "SEQEND"}, {8, "0"}},
       {10, 10},
       {90, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dxf = root_ / (std::string(c.name) + ".DXF");
    WriteFile(dxf, LaterDrawing({}, c.polyline));
    ASSERT_EQ(Vornix("preview " + dxf.string()), 0) << ReadFile(root_ / "report");
    const Drawn drawn = ReadSvg(ReadFile(root_ / (std::string(c.name) + ".DXF.svg")));
    ASSERT_EQ(drawn.paths.size(), 1u) << drawn.svg;
    // Exactly two points: an arc would add more in TURN, and the frame vertex at (50, 90) a third
    // one in FIT.
    ASSERT_EQ(drawn.paths[0].points.size(), 2u) << drawn.svg;
    EXPECT_NEAR(drawn.paths[0].points[0].x, c.from.x, kPixel);
    EXPECT_NEAR(drawn.paths[0].points[0].y, c.from.y, kPixel);
    EXPECT_NEAR(drawn.paths[0].points[1].x, c.to.x, kPixel);
    EXPECT_NEAR(drawn.paths[0].points[1].y, c.to.y, kPixel);
  }
}

// A text in an insert of unequal scales keeps its height and widens by the scale along its
// base line; in a mirrored insert it stays upright at its mirrored place: as the
// translation carries a text through an insert.
TEST_F(PreviewTest, TextsInScaledAndMirroredInsertsAreCarriedAsInTheTranslation) {
  // The text stands at the block's origin, so each insert's own position is where its text must
  // appear, whatever the scale.
  const Groups block = {{0, "BLOCK"}, {8, "0"}, {2, "T"},  {70, "0"}, {10, "0"}, {20, "0"},  {0, "TEXT"},
                        {8, "0"},     {10, "0"}, {20, "0"}, {40, "5"}, {1, "HH"}, {0, "ENDBLK"}, {8, "0"}};
  WriteFile(root_ / "SCALED.DXF",
            LaterDrawing(block, {{0, "INSERT"}, {8, "0"}, {2, "T"}, {10, "20"}, {20, "50"}, {41, "2"}, {42, "1"},
                                 {0, "INSERT"}, {8, "0"}, {2, "T"}, {10, "80"}, {20, "50"}, {41, "-1"}, {42, "1"}}));
  ASSERT_EQ(Vornix("preview " + (root_ / "SCALED.DXF").string()), 0) << ReadFile(root_ / "report");
  const Drawn drawn = ReadSvg(ReadFile(root_ / "SCALED.DXF.svg"));
  ASSERT_EQ(drawn.texts.size(), 2u) << drawn.svg;
  // Each text's height and the advance of its characters, in drawing units.
  struct Shown {
    double height = 0, advance = 0;
    bool turned = false;
  };
  std::vector<Shown> shown;
  // A second pass over the SVG, because Drawn keeps the place and the words of a text but not its
  // size or stretch. Captions do not begin with a transform attribute and are not met here.
  for (std::size_t at = drawn.svg.find("<text transform="); at != std::string::npos;
       at = drawn.svg.find("<text transform=", at + 1)) {
    const std::string_view element(drawn.svg.data() + at, drawn.svg.find('>', at) - at);
    const std::string transform = Attribute(element, "transform");
    const double font_size = std::stod(Attribute(element, "font-size"));
    const double stretch = std::stod(transform.substr(transform.find("scale(") + 6));
    // The check takes a text's height as 0.72 of the font size and a character's advance as 0.6 of
    // it before stretching. A height of 5 units thus needs a font size of about 69.4 pixels, and
    // an advance of 5 a stretch of 1.2; the insert scaled by 2 needs 2.4.
    shown.push_back({font_size * 0.72 / 10, stretch * 0.6 * font_size / 10, transform.find("rotate(") != std::string::npos});
  }
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NEAR(shown[0].height, 5, 0.01);
  EXPECT_NEAR(shown[0].advance, 10, 0.01) << "twice as wide";
  EXPECT_FALSE(shown[0].turned);
  EXPECT_NEAR(drawn.texts[0].at.x, 20, kPixel);
  EXPECT_NEAR(shown[1].height, 5, 0.01);
  EXPECT_NEAR(shown[1].advance, 5, 0.01);
  EXPECT_FALSE(shown[1].turned) << "upright, not upside down";
  EXPECT_NEAR(drawn.texts[1].at.x, 80, kPixel);
  EXPECT_NEAR(drawn.texts[1].at.y, 50, kPixel);
}

// The lines of a drawing are read as the translation reads them: an empty line before a
// group code is passed over, and the end-of-file mark of DOS text files ends the drawing.
TEST_F(PreviewTest, LinesAreReadAsTheTranslationReadsThem) {
  std::vector<std::pair<int, std::string>> first;
  std::vector<std::pair<int, std::string>> second;
  AddLine(first, 0, 0, 10, 10, 1);
  AddLine(second, 10, 0, 0, 10, 3);
  const std::string head = Dxf({{0, "SECTION"}, {2, "ENTITIES"}});
  const std::string tail = Dxf({{0, "ENDSEC"}, {0, "EOF"}});
  struct Case {
    const char* name;
    std::string between;  // the bytes between the two lines
    int entities;
  };
  // EMPTY puts two blank lines between the entities and both are still read. In MARK the byte 0x1A
  // stops the reading after the first line, so the second line, ENDSEC and EOF are all left
  // unread, and the run must still succeed.
  const Case cases[] = {{"EMPTY", "\r\n\r\n", 2}, {"MARK", "\x1a", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dxf = root_ / (std::string(c.name) + ".DXF");
    WriteFile(dxf, head + Dxf(first) + c.between + Dxf(second) + tail);
    ASSERT_EQ(Vornix("preview -o " + root_.string() + " " + dxf.string()), 0);
    const std::string svg = ReadFile(root_ / (std::string(c.name) + ".DXF.svg"));
    // The caption uses the singular for one entity, while the report of the translation checked
    // below says "1 entities".
    const std::string count = std::to_string(c.entities) + (c.entities == 1 ? " entity<" : " entities<");
    EXPECT_NE(svg.find(" \xe2\x80\x94 " + count), std::string::npos) << svg;
    EXPECT_EQ(ReadSvg(svg).paths.size(), static_cast<std::size_t>(c.entities)) << svg;
    // This run replaces the report of the preview, so the text read next is the translation's.
    ASSERT_EQ(Vornix("to-tvrl -o " + root_.string() + " " + dxf.string()), 0);
    const std::string report = ReadFile(root_ / "report");
    EXPECT_NE(report.find(".TVR: " + std::to_string(c.entities) + " entities,"), std::string::npos)
        << "the translation reads as many: " << report;
  }
}

}  // namespace

// ---- the order of the sections, and memory ----

// A drawing whose blocks and header come after its entities, or whose entities are split
// over two sections (a polyline's vertices in the second), is the same picture as the one
// in the usual order: the inserts draw their blocks, the grid its copies, and the frame is
// fitted to them.
TEST_F(PreviewTest, SectionsInAnyOrderDrawTheSamePicture) {
  const Groups header = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}};
  const Groups blocks = {{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "B"}, {10, "0"}, {20, "0"},
                         {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "-10"},
                         {0, "ENDBLK"}, {0, "ENDSEC"}};
  // The insert makes a grid of 2 columns and 3 rows. The list stops after the polyline's first
  // vertex, so that cutting the drawing here leaves an open polyline to be carried on by `second`.
  const Groups first = {{0, "LINE"}, {8, "0"}, {62, "1"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"},
                        {0, "INSERT"}, {8, "0"}, {2, "B"}, {10, "5"}, {20, "5"}, {41, "4"}, {42, "4"},
                        {70, "2"}, {71, "3"}, {44, "50"}, {45, "70"},
                        {0, "POLYLINE"}, {8, "0"}, {66, "1"}, {0, "VERTEX"}, {8, "0"}, {10, "-30"}, {20, "0"}};
  // Begins with a vertex rather than an entity of its own; read without what came before, it would
  // belong to nothing.
  const Groups second = {{0, "VERTEX"}, {8, "0"}, {10, "-30"}, {20, "90"}, {0, "SEQEND"}};
  const auto section = [](const Groups& entities) {
    Groups g = {{0, "SECTION"}, {2, "ENTITIES"}};
    g.insert(g.end(), entities.begin(), entities.end());
    g.push_back({0, "ENDSEC"});
    return g;
  };
  // Adds the EOF group itself, so the parts must not contain one.
  const auto join = [](std::initializer_list<Groups> parts) {
    Groups g;
    for (const Groups& part : parts) g.insert(g.end(), part.begin(), part.end());
    g.push_back({0, "EOF"});
    return Dxf(g);
  };
  Groups whole = first;
  whole.insert(whole.end(), second.begin(), second.end());
  WriteFile(root_ / "USUAL.DXF", join({header, blocks, section(whole)}));
  const std::pair<const char*, std::string> orders[] = {
      {"blocks and header last", join({section(whole), blocks, header})},
      {"blocks between two entity sections", join({header, section(first), blocks, section(second)})},
      {"header between two entity sections", join({blocks, section(first), header, section(second)})},
  };
  // The output folder does not exist yet; the run has to create it. A folder for each order keeps
  // the reference picture from being overwritten.
  ASSERT_EQ(Vornix("preview -o " + (root_ / "usual").string() + " " + (root_ / "USUAL.DXF").string()), 0)
      << ReadFile(root_ / "report");
  const std::string usual = ReadFile(root_ / "usual" / "USUAL.DXF.svg");
  const Drawn drawn = ReadSvg(usual);
  // One line, 2 times 3 copies of the block's line and one polyline make 8. This pins down the
  // reference itself, as the comparisons below would also pass if all pictures lacked the same
  // thing.
  EXPECT_EQ(drawn.paths.size(), 8u) << "the line, six copies of the block, the polyline: " << usual;
  EXPECT_NE(usual.find(" \xe2\x80\x94 3 entities<"), std::string::npos) << usual;
  int n = 0;
  for (const auto& [name, text] : orders) {
    SCOPED_TRACE(name);
    const fs::path out = root_ / ("order" + std::to_string(++n));
    // The file name stays the same because the caption contains it; under another name the
    // pictures could not be equal byte for byte.
    WriteFile(root_ / "USUAL.DXF", text);
    ASSERT_EQ(Vornix("preview -o " + out.string() + " " + (root_ / "USUAL.DXF").string()), 0) << ReadFile(root_ / "report");
    EXPECT_EQ(ReadFile(out / "USUAL.DXF.svg"), usual);
  }
}

using test_support::kSanitized;

// A drawing of 200,000 lines (8 MB) is previewed in an address space of 40 MB, which holds
// the program and a few entities but not the drawing: the entities are not kept.
TEST_F(PreviewTest, ADrawingOfManyEntitiesIsPreviewedInLittleMemory) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
  if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash for ulimit -v";
  constexpr int kLines = 200'000;
  std::string text = "0\nSECTION\n2\nENTITIES\n";
  // A thousand short strokes a row over 200 rows: entity 12345 goes from (345, 12) to (345.5,
  // 12.5).
  for (int i = 0; i < kLines; ++i) {
    const std::string x = std::to_string(i % 1000), y = std::to_string(i / 1000);
    text += "0\nLINE\n8\n0\n10\n" + x + "\n20\n" + y + "\n11\n" + x + ".5\n21\n" + y + ".5\n";
  }
  text += "0\nENDSEC\n0\nEOF\n";
  WriteFile(root_ / "MANY.DXF", text);
  const std::string command = std::string(VORNIX_EXE) + " preview -j 1 -o " + root_.string() + " " + (root_ / "MANY.DXF").string();
  // ulimit -v counts in kilobytes and applies to the inner shell alone, not to the test. exec puts
  // the program in the shell's place, so the exit status is the program's own.
  const int status = std::system(("bash -c 'ulimit -v 40000; exec " + command + "' >" + (root_ / "report").string() + " 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(root_ / "report");
  const std::string svg = ReadFile(root_ / "MANY.DXF.svg");
  // Ends with the closing tag of the SVG, which shows that the picture was written to its end,
  // with the full count in the caption after the drawing.
  EXPECT_NE(svg.find(" \xe2\x80\x94 200000 entities</text>\n</svg>\n"), std::string::npos);
  std::size_t lines = 0;
  // Counts the elements directly: each line of the drawing must have become a polyline of its own.
  for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) ++lines;
  EXPECT_EQ(lines, static_cast<std::size_t>(kLines));
}
