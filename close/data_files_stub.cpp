// Placeholder body until the data-file opening is written.
#include "close/data_files.h"

namespace tq {

void open_data_files(CloseContext&, BalanceCheck) {}

}  // namespace tq
