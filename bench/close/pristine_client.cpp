/*
 * Builds each size of generated client once per process and hands out copies of its directory. The
 * constructor writes the files and records their names and total size, and copy_into then replaces
 * a used working copy.
 */
#include "bench/close/pristine_client.h"

#include <filesystem>
#include <map>
#include <memory>

#include "tqdata/client_builder.h"

namespace tq::bench {

namespace fs = std::filesystem;

PristineClient::PristineClient(const ClientSize& size) {
  data::build_client(large_client(size), built_.path());
  for (const auto& entry : fs::directory_iterator(built_.at("BIG"))) {
    names_.push_back(entry.path().filename().string());
    bytes_ += static_cast<double>(entry.file_size());
  }
}

void PristineClient::copy_into(const test::TempDir& work) const {
  // Removing the whole directory first keeps files that a close added from surviving into the next
  // iteration.
  fs::remove_all(work.at("BIG"));
  fs::remove(work.at("DEFAULT.I1"));
  fs::copy(built_.at("BIG"), work.at("BIG"), fs::copy_options::recursive);
}

const PristineClient& pristine_client(const ClientSize& size) {
  static std::map<std::string, std::unique_ptr<PristineClient>> built;
  const std::string key = std::to_string(size.accounts) + "/" + std::to_string(size.journal_lines) +
                          "/" + std::to_string(size.cash_flow_lines) + "/" +
                          std::to_string(size.employees) + "/" + std::to_string(size.payees);
  // A build that throws leaves a null entry, so the next request tries again.
  auto& client = built[key];
  if (!client) client = std::make_unique<PristineClient>(size);
  return *client;
}

}  // namespace tq::bench
