#pragma once
// What an entry of the library is given to reach the system.

#include "platform/file_system.h"
#include "platform/operator.h"

namespace tq {

struct Platform {
  FileSystem& files;
  Operator& ui;
};

}  // namespace tq
