// tqdata: builds client directories from their text sources, dumps record files
// as tables, and compares two client directories field by field.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "host/tqdata/client_builder.h"
#include "host/tqdata/client_source.h"
#include "host/tqdata/record_report.h"

// Parses the command line, runs the chosen subcommand and turns a standard exception into a
// message on stderr and status 1.
int main(int argc, char** argv) {
  CLI::App app{"tqdata: client record files for people"};
  // Exactly one subcommand is required, so a command line without one fails in parsing.
  app.require_subcommand(1);

  std::vector<std::string> sources;
  std::string into = ".";
  auto* build = app.add_subcommand("build", "build client directories from text sources");
  build->add_option("sources", sources, "client source files (samples/*.client)")->required();
  build->add_option("--into", into, "directory that receives the client directories");

  std::string path;
  auto* dump = app.add_subcommand("dump", "show a client directory or one record file as tables");
  // The check runs during parsing, so a path that does not exist is a usage error and dump_path is
  // not called.
  dump->add_option("path", path, "client directory or file")->required()->check(CLI::ExistingPath);

  std::string before, after;
  auto* compare = app.add_subcommand("compare", "show what changed between two client directories");
  compare->add_option("before", before, "client directory before")
      ->required()
      ->check(CLI::ExistingDirectory);
  compare->add_option("after", after, "client directory after")
      ->required()
      ->check(CLI::ExistingDirectory);

  // On a parse error or a help request this macro prints the text and returns from main.
  CLI11_PARSE(app, argc, argv);
  try {
    if (*build) {
      // Sources are built in order, each result printed as it comes; an exception stops the loop
      // with the earlier clients already built.
      for (const auto& source : sources) {
        std::cout << tq::data::build_client(tq::data::read_client_source(source), into) << "\n";
      }
    } else if (*dump) {
      std::cout << tq::data::dump_path(path);
    } else if (*compare) {
      std::cout << tq::data::compare_directories(before, after);
    }
  } catch (const std::exception& e) {
    std::cerr << "tqdata: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
