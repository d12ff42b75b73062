#pragma once
// What changed between two client directories, or two record files: a summary in
// the books' terms (the history moved back, journal entries removed, carried and
// kept, the amounts that changed beyond that), or every changed field.

#include <string>

namespace tq::data {

struct CompareOptions {
  bool fields = false;  // every changed field, record by record, instead of the summary
};

struct Comparison {
  std::string output;
  bool different = false;
};

// Two directories or two files; throws std::runtime_error when one is missing or
// a directory is compared with a file.
Comparison compare(const std::string& before, const std::string& after,
                   const CompareOptions& options);

// Every changed field of two client directories ("no changes" when none).
std::string compare_directories(const std::string& before, const std::string& after);

}  // namespace tq::data
