// What a preview is made of: the drawing's entities as paths, filled outlines, dots and
// texts in drawing coordinates, each with its resolved colour.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/preview_drawing.h"

namespace app::preview {

struct Piece {
  enum Kind { kPath, kPolygon, kDot, kText } kind = kPath;
  int colour = 7;  // an entry of the standard colour index
  bool closed = false;
  std::vector<Point> points;
  double height = 0;   // text: the height of its capitals
  double advance = 0;  // text: the width of each character
  double angle = 0;    // text, degrees
  int anchor = 0;      // text: 0 starts, 1 is centred on, 2 ends at its point
  std::string text;    // text: UTF-8, its special codes turned into their characters
};

// Draws the entities of the ENTITIES section one at a time, through the drawing's layers and
// blocks. The limits on what a drawing's inserts may multiply to count over all the
// entities one renderer draws, so the same entities in the same order always draw the same.
class Renderer {
 public:
  explicit Renderer(const Drawing& drawing);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The pieces of the entity, in the order they are drawn; they stand until the next call.
  const std::vector<Piece>& Draw(const Entity& entity);

 private:
  class Drawer;
  std::unique_ptr<Drawer> drawer_;
};

}  // namespace app::preview
