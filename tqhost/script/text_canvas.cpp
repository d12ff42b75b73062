#include "tqhost/script/text_canvas.h"

#include <algorithm>

#include <fmt/format.h>

#include "tqhost/script/console_drawing.h"

namespace tq::console {

TextCanvas::TextCanvas(int rows, int columns) : columns_(0) {
  grow(std::max(rows, 1), std::max(columns, 1));
}

void TextCanvas::grow(int rows, int columns) {
  columns_ = std::max(columns_, columns);
  if (static_cast<int>(cells_.size()) < rows) cells_.resize(rows);
  for (std::string& row : cells_) row.resize(columns_, ' ');
}

void TextCanvas::put(int row, int column, const std::string& bytes) {
  if (row < 0) return;
  int skip = column < 0 ? -column : 0;
  if (skip >= static_cast<int>(bytes.size())) return;
  column += skip;
  grow(row + 1, column + static_cast<int>(bytes.size()) - skip);
  cells_[row].replace(column, bytes.size() - skip, bytes, skip, std::string::npos);
}

void TextCanvas::frame(int top, int left, int bottom, int right, const std::string& title) {
  if (bottom <= top || right <= left) return;
  const std::string edge = fmt::format("+{}+", std::string(right - left - 1, '-'));
  put(top, left, edge);
  put(bottom, left, edge);
  for (int row = top + 1; row < bottom; ++row) {
    put(row, left, "|");
    put(row, right, "|");
  }
  if (!title.empty()) put(top, left + 2, " " + title + " ");
}

void TextCanvas::print_framed(std::ostream& out, const std::string& title) const {
  std::string top = "+-- " + title + " ";
  if (static_cast<int>(top.size()) < columns_ + 1) top.resize(columns_ + 1, '-');
  out << terminal_text(top) << "+\n";
  int width = static_cast<int>(top.size()) - 1;
  for (std::string row : cells_) {
    row.resize(width, ' ');
    out << '|' << terminal_text(row) << "|\n";
  }
  out << '+' << std::string(width, '-') << "+\n";
}

}  // namespace tq::console
