#pragma once
// A grid of character cells (one byte each) that the console face draws requests
// on. Writing outside the grid grows it, so nothing drawn is lost.

#include <ostream>
#include <string>
#include <vector>

namespace tq::console {

class TextCanvas {
 public:
  TextCanvas(int rows, int columns);

  // Writes the bytes from (row, column) to the right; negative positions are cut off.
  void put(int row, int column, const std::string& bytes);
  // A frame of '-' and '|' with '+' corners from (top, left) to (bottom, right),
  // inclusive, with the title set into its top edge.
  void frame(int top, int left, int bottom, int right, const std::string& title);

  int rows() const { return static_cast<int>(cells_.size()); }
  int columns() const { return columns_; }
  // The grid inside a frame with the title in its top edge, as terminal text.
  void print_framed(std::ostream& out, const std::string& title) const;

 private:
  void grow(int rows, int columns);

  std::vector<std::string> cells_;
  int columns_;
};

}  // namespace tq::console
