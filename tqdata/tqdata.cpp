// tqdata: builds client directories from their text sources, dumps record files
// as tables or JSON, and compares two client directories or files.
//
// Exit statuses: 0 done (dump: nothing damaged; compare: no differences; check:
// every client ready), 1 dump: something is damaged, compare: they differ, build:
// a source was refused, restore: refused, check: a close would not go through; 2 the command could
// not be carried out (no such path, bad arguments).

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "tq_version.h"
#include "tqdata/client_builder.h"
#include "tqdata/client_source.h"
#include "tqdata/close_report.h"
#include "tqdata/office_check.h"
#include "tqdata/record_compare.h"
#include "tqdata/record_dump.h"
#include "tqdata/restore_command.h"

namespace {

constexpr int kDifferent = 1;  // also: damaged, refused
constexpr int kTrouble = 2;

// Runs a command, turning a failure into a message and the trouble status.
void run(int& status, int failure, const std::function<int()>& command) {
  try {
    // The status changes only here or in the handler: a command that returns sets its own value,
    // one that throws gets the failure value its caller chose.
    status = command();
  } catch (const std::exception& e) {
    std::cerr << "tqdata: " << e.what() << "\n";
    status = failure;
  }
}

// Filled in while the command line is parsed. CLI11 keeps references to these fields and the
// callback reads them later, so the object has to outlive the parse; run_command_line therefore
// owns it, and the same goes for the argument structs of dump, compare, report and check.
struct BuildArguments {
  std::vector<std::string> sources;
  std::string into = ".";
};

void add_build(CLI::App& app, BuildArguments& args, int& status) {
  auto* build = app.add_subcommand("build", "build client directories from text sources");
  build->add_option("sources", args.sources, "client source files (samples/*.client)")->required();
  build->add_option("--into", args.into, "directory that receives the client directories");
  build->callback([&] {
    // Build passes kDifferent as its failure value, so an exception from reading or building a
    // source exits with 1, where the other commands here exit with 2.
    run(status, kDifferent, [&] {
      // Sources are built in order and the first exception ends the loop: when the second of three
      // fails, the first has been built and reported, and the third is not tried. Nothing here
      // undoes the first.
      for (const auto& source : args.sources) {
        std::cout << tq::data::build_client(tq::data::read_client_source(source), args.into)
                  << "\n";
      }
      return 0;
    });
  });
}

struct DumpArguments {
  std::string path;
  tq::data::DumpOptions options;
};

void add_dump(CLI::App& app, DumpArguments& args, int& status) {
  auto* dump = app.add_subcommand("dump", "show a client directory or one record file");
  auto* options = &args.options;
  dump->add_option("path", args.path, "client directory or file")->required();
  // The comma delimiter splits one argument into several values, so --account 3900,4000 selects
  // two accounts.
  dump->add_option("--account", options->select.accounts,
                   "only these accounts (chart, index, journal lines)")
      ->delimiter(',');
  dump->add_option("--line", options->select.lines, "only these cash-flow lines")->delimiter(',');
  dump->add_option("--employee", options->select.employees, "only these employees")->delimiter(',');
  dump->add_option("--payee", options->select.payees, "only these payees")->delimiter(',');
  dump->add_flag("--json", options->json, "JSON with the same fields, for scripts");
  dump->footer("Exit status: 0 nothing damaged, 1 something damaged, 2 trouble.");
  dump->callback([&] {
    run(status, kTrouble, [&] {
      // Tested before the dump starts, so a mistyped path gives this plain message; run turns the
      // exception into status 2, which keeps it apart from the 1 of a damaged file.
      if (!std::filesystem::exists(args.path)) {
        throw std::runtime_error("no such file or directory: " + args.path);
      }
      const tq::data::Dump result = tq::data::dump(args.path, args.options);
      // The output is printed whether or not something is damaged; damage shows in the exit status
      // besides.
      std::cout << result.output;
      return result.damaged ? kDifferent : 0;
    });
  });
}

struct CompareArguments {
  std::string before, after;
  tq::data::CompareOptions options;
};

void add_compare(CLI::App& app, CompareArguments& args, int& status) {
  auto* compare = app.add_subcommand(
      "compare", "what changed between two client directories or two record files");
  compare->add_option("before", args.before, "client directory or file before")->required();
  compare->add_option("after", args.after, "client directory or file after")->required();
  compare->add_flag("--fields", args.options.fields, "every changed field, record by record");
  compare->footer("Exit status: 0 the same, 1 different, 2 trouble.");
  compare->callback([&] {
    run(status, kTrouble, [&] {
      const tq::data::Comparison result = tq::data::compare(args.before, args.after, args.options);
      // Differences are a result and not a failure: the text is printed first, then the status
      // tells a script 1 for different and 0 for the same.
      std::cout << result.output;
      return result.different ? kDifferent : 0;
    });
  });
}

// An empty html means that no page was asked for.
struct ReportArguments {
  std::string before, after, html;
};

void add_report(CLI::App& app, ReportArguments& args, int& status) {
  auto* report = app.add_subcommand(
      "report", "what an accountant checks after a close, from the client before and after it");
  report->add_option("before", args.before, "client directory before the close")->required();
  report->add_option("after", args.after, "client directory after the close")->required();
  report->add_option("--html", args.html, "also write the report as a self-contained page here");
  report->footer("Exit status: 0 written, 2 trouble.");
  report->callback([&] {
    run(status, kTrouble, [&] {
      const tq::data::CloseReport report = tq::data::read_close_report(args.before, args.after);
      // The page is written before the text is printed, so when it cannot be written the command
      // ends with status 2 and no report on standard output.
      if (!args.html.empty()) {
        std::ofstream page(args.html, std::ios::binary | std::ios::trunc);
        page << tq::data::report_html(report);
        // One test covers the whole write: if the open or an earlier write failed, the stream is
        // already in a failed state and still tests false after the flush. Flushing here also
        // brings out errors on buffered data, which the destructor would swallow.
        if (!page.flush()) throw std::runtime_error("cannot write " + args.html);
      }
      std::cout << tq::data::report_text(report);
      return 0;
    });
  });
}

struct CheckArguments {
  std::vector<std::string> paths;
  bool json = false;
};

void add_check(CLI::App& app, CheckArguments& args, int& status) {
  auto* check = app.add_subcommand(
      "check", "whether the close of each client would go through, changing nothing");
  check->add_option("paths", args.paths, "office folder (every client), or office/CODE ...")
      ->required();
  check->add_flag("--json", args.json, "the same as JSON, for scripts");
  check->footer("Exit status: 0 every client ready, 1 a close would not go through, 2 trouble.");
  check->callback([&] {
    run(status, kTrouble, [&] {
      const tq::data::OfficeCheck result = tq::data::check_office(args.paths);
      std::cout << (args.json ? tq::data::check_json(result) : tq::data::check_text(result));
      // The status comes from the same result that was printed, so the text or JSON and the exit
      // status describe one and the same check.
      return tq::data::check_status(result);
    });
  });
}

// Registers the subcommands, parses the arguments and returns the exit status. CLI11 calls the
// chosen subcommand's callback from within app.parse, so the command has done all its work by the
// time parse returns, and status then holds its result.
int run_command_line(int argc, char** argv) {
  CLI::App app{"tqdata: client record files for people"};
  // Exactly one subcommand has to be named; without this, a bare tqdata would run no callback and
  // exit with the initial status 0.
  app.require_subcommand(1);
  app.set_version_flag("--version", "tqdata " TQ_VERSION);
  app.footer(
      "Examples:\n"
      "  tqdata build samples/DEMO.client --into office\n"
      "  tqdata dump office/DEMO/GLCOA --account 3900\n"
      "  tqdata compare before/DEMO office/DEMO\n"
      "  tqdata report before/DEMO office/DEMO --html report.html\n"
      "  tqdata check office\n"
      "Exit status: 0 done; 1 damaged (dump), different (compare), refused (build, check); 2 "
      "trouble.");
  int status = 0;
  BuildArguments build;
  add_build(app, build, status);
  DumpArguments dump;
  add_dump(app, dump, status);
  CompareArguments compare;
  add_compare(app, compare, status);
  ReportArguments report;
  add_report(app, report, status);
  CheckArguments check;
  add_check(app, check, status);
  // Restore needs no argument object here, as it keeps its own alive through its callback.
  tq::data::add_restore(app, status);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help, the version or the error message. It gives 0 for help and version;
    // CLI11's own error codes are folded into 2, so that bad arguments fit the documented
    // statuses.
    return app.exit(e) == 0 ? 0 : kTrouble;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Each command reports its own failures; this catches what fails before one runs.
  int status = kTrouble;
  run(status, kTrouble, [&] { return run_command_line(argc, argv); });
  return status;
}
