/*
 * Adds the restore subcommand to the command line and, once it is chosen, runs restore_client on
 * the given client. The message of the result goes to standard output after a restore and to
 * standard error after a refusal, and the exit status is left in the caller's variable.
 */
#include "tqdata/restore_command.h"

#include <iostream>
#include <memory>
#include <string>

#include "platform/linux/linux_file_system.h"
#include "tqdata/restore.h"

namespace tq::data {

namespace {

struct RestoreArguments {
  std::string client;
  bool anyway = false;
};

}  // namespace

void add_restore(CLI::App& app, int& status) {
  // The callback runs while the command line is parsed, after this function has returned, so it
  // shares ownership of the arguments.
  auto args = std::make_shared<RestoreArguments>();
  auto* restore = app.add_subcommand(
      "restore", "put back a client whose close did not finish, from its restore point");
  restore->add_option("client", args->client, "client directory")
      ->required()
      ->check(CLI::ExistingDirectory);
  restore->add_flag("--anyway", args->anyway,
                    "also when no unfinished close is marked or the restore point is incomplete");
  restore->footer("Exit status: 0 restored, 1 refused, 2 trouble.");
  restore->callback([args, &status] {
    try {
      LinuxFileSystem files;
      const RestoreResult result = restore_client(files, args->client, args->anyway);
      (result.restored ? std::cout : std::cerr) << "tqdata: " << result.message << "\n";
      status = result.restored ? 0 : 1;
    } catch (const std::exception& e) {
      std::cerr << "tqdata: " << e.what() << "\n";
      status = 2;
    }
  });
}

}  // namespace tq::data
