/*
 * Lays out rows of text as a padded table in two passes: the first finds the widest title or cell
 * of each column, the second writes every line to those widths.
 */
#include "tqdata/text_table.h"

#include <algorithm>

namespace tq::data {

std::string render_table(const std::vector<Column>& columns, const Rows& rows) {
  std::vector<std::size_t> widths;
  for (const auto& c : columns) widths.push_back(c.title.size());
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
      widths[i] = std::max(widths[i], row[i].size());
    }
  }
  auto line = [&](const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::string cell = i < cells.size() ? cells[i] : "";
      // No cell is wider than its column by now, so the subtraction cannot wrap; width 6 and the
      // cell "3900" give two blanks.
      const std::string padding(widths[i] - cell.size(), ' ');
      out += (i ? "  " : "") + (columns[i].right ? padding + cell : cell + padding);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + "\n";
  };
  std::vector<std::string> titles;
  for (const auto& c : columns) titles.push_back(c.title);
  std::string out = line(titles);
  std::vector<std::string> rules;
  for (auto w : widths) rules.push_back(std::string(w, '-'));
  out += line(rules);
  for (const auto& row : rows) out += line(row);
  return out;
}

}  // namespace tq::data
