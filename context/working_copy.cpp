/*
 * Looks for the R mark, counting positions beyond the text as unmarked.
 */
#include "context/working_copy.h"

namespace tq {

bool is_r_marked(const std::string& type_codes) {
  return (type_codes.size() > 0 && type_codes[0] == 'R') ||
         (type_codes.size() > 11 && type_codes[11] == 'R');
}

}  // namespace tq
