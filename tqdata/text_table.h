#pragma once
// Aligned text tables: a title row, a row of dashes, then the rows; columns two
// blanks apart, numbers aligned right, trailing blanks dropped.

#include <string>
#include <vector>

namespace tq::data {

struct Column {
  std::string title;
  bool right = false;
};

using Rows = std::vector<std::vector<std::string>>;

std::string render_table(const std::vector<Column>& columns, const Rows& rows);

}  // namespace tq::data
