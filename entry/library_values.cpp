/*
 * Builds the one shared LibraryValues on first use; callers get a reference.
 */
#include "entry/entries.h"

namespace tq {

LibraryValues& library_values() {
  static LibraryValues values;
  return values;
}

}  // namespace tq
