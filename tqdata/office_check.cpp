/*
 * Checks, for client folders or whole offices, what a period-end close would do to each client,
 * and reports it as text, JSON or an exit status. check_office first turns the given paths into a
 * list of clients, then runs check_close on each against a snapshot of its office and keeps the
 * result with the client. The three output functions only read that finished list. The text and
 * the JSON share the names for verdicts and reasons, so their summaries group the clients alike.
 */
#include "tqdata/office_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "clients/client_codes.h"
#include "clients/client_file.h"
#include "clients/client_list.h"
#include "clients/clientpaths_file.h"
#include "platform/ascii.h"
#include "platform/failure.h"
#include "platform/linux/linux_file_system.h"
#include "platform/look_only_file_system.h"
#include "records/date_text.h"
#include "records/fields.h"
#include "tqdata/office_snapshot.h"

namespace fs = std::filesystem;

namespace tq::data {

namespace {

using Verdict = CloseCheck::Verdict;

// A folder holds a client when its client file is there, in any letter case.
bool holds_client_file(const fs::path& folder) {
  // With the error code given, a folder that cannot be opened yields no entries and counts as
  // holding no client file, where the plain form would throw.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    // The character is taken as unsigned because toupper is undefined for negative values, which
    // letters outside ASCII can have in a plain char.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (name == "CLIENT" || name == "CLIENT.") return true;
  }
  return false;
}

// The folder's name of a client, as its change-client list shows it.
std::string client_name(FileSystem& files, const std::string& code) {
  LookOnlyFileSystem look_only(files);
  const auto probe = probe_client_file(look_only, code);
  if (!probe || probe->length == 0) return "";
  std::string name = probe->name;
  // NUL bytes would stay in the string and get into the output, so they become spaces before the
  // trimming.
  std::replace(name.begin(), name.end(), '\0', ' ');
  return trim(name);
}

// The clients the change-client list of the office shows, in its order; the list
// is built on a layer that changes nothing (the list would otherwise leave an
// empty "clientpaths" behind and clear away empty client files).
void add_office(const std::string& office, OfficeCheck& check) {
  LinuxFileSystem files(office);
  // A "clientpaths" that is there but cannot be opened stops the check with its path and error
  // code. An office without one is no error: the list is then built without it.
  if (const auto found = files.attributes(kClientPathsName); found && !found->directory) {
    try {
      files.open(kClientPathsName, Access::kRead, Share::kShared, Creation::kOpenExisting);
    } catch (const tq::Failure& failure) {
      throw std::runtime_error(fmt::format("cannot read {} (error {})",
                                           (fs::path(office) / kClientPathsName).string(),
                                           failure.code()));
    }
  }
  LookOnlyFileSystem look_only(files);
  std::vector<std::string> codes, names;
  ClientList list(look_only, codes, names);
  list.build();
  list.sort();
  // Counts this office's clients alone; check.clients may already hold those of earlier paths and
  // so cannot show whether this office has none.
  std::size_t added = 0;
  for (std::size_t i = 0; i < list.count(); ++i) {
    const std::string code = trim(text_before_asterisk(list.code_field(i)));
    if (code.empty()) continue;  // a blank line of "clientpaths" names no client
    CheckedClient client;
    client.office = office;
    client.code = code;
    client.shown = code;
    client.name = trim(list.name_field(i));
    check.clients.push_back(std::move(client));
    ++added;
  }
  if (added == 0) {
    throw std::runtime_error(office +
                             " holds no clients (no client in its clientpaths, and no folder "
                             "with a client file)");
  }
}

// Splits a client folder's path into the office, which is its parent, and the client code, which
// is its last part. "office/ABC/" gives "office" and "ABC"; the trailing slash has to go first, as
// such a path has no filename. A bare "ABC" belongs to the current directory, ".". The path is
// shown as it was given, while clients from an office list are shown by code.
void add_client(const std::string& path, OfficeCheck& check) {
  fs::path folder(path);
  if (!folder.has_filename()) folder = folder.parent_path();
  CheckedClient client;
  client.office = folder.has_parent_path() ? folder.parent_path().string() : ".";
  client.code = folder.filename().string();
  client.shown = path;
  LinuxFileSystem files(client.office);
  client.name = client_name(files, client.code);
  check.clients.push_back(std::move(client));
}

// What the close would clear, erase and remove, as the client's line says it.
std::vector<std::string> ready_notes(const CloseCheck& check) {
  // The notes keep this order in the client's line. An empty list means that the close would do
  // none of these things.
  std::vector<std::string> notes;
  if (check.clears_qtd) notes.emplace_back("clears QTD payroll");
  if (check.clears_ytd) notes.emplace_back("clears YTD payroll and payee amounts");
  if (check.erases_ytd_detail) notes.emplace_back("erases YTD detail");
  if (check.removes_terminated) notes.emplace_back("removes terminated employees");
  if (check.clears_unfinished) {
    notes.emplace_back("clears away what an interrupted close left (it changed nothing)");
  }
  return notes;
}

// These names are the "verdict" values in the JSON and, through reason, part of both summaries, so
// renaming one changes what readers of the output see. The switch has no default, which lets a
// compiler warn when a new verdict is not handled.
std::string verdict_name(Verdict verdict) {
  switch (verdict) {
    case Verdict::kReady:
      return "ready";
    case Verdict::kFinishesClose:
      return "finishes-interrupted-close";
    case Verdict::kRefused:
      return "refused";
    case Verdict::kHeldFile:
      return "file-held";
    case Verdict::kDateRefused:
      return "date-not-accepted";
    case Verdict::kError:
      return "error";
  }
  return "";
}

// The summary's reason: the refusal's name, or how else the close would stop.
std::string reason(const CloseCheck& check) {
  // Only a refusal has a more exact name; a held file, a date not accepted and an error are
  // counted under their verdict's name.
  if (check.verdict == Verdict::kRefused) return refusal_name(check.outcome.refusal);
  return verdict_name(check.verdict);
}

std::string with_detail(const CloseCheck& check) {
  return check.detail.empty() ? check.headline : check.headline + " -- " + check.detail;
}

// Puts the result into one line for the client. A ready client uses the period and date of the
// coming close, an interrupted one finished_period and finished_date, which belong to the close
// still to be completed.
std::string verdict_text(const CloseCheck& check) {
  switch (check.verdict) {
    case Verdict::kReady: {
      std::string text = "ready: closes period " + check.period + ", new processing date " +
                         shown_date(check.new_processing_date);
      for (const std::string& note : ready_notes(check)) text += "; " + note;
      return text;
    }
    case Verdict::kFinishesClose:
      return "finishes an interrupted close: period " + check.finished_period +
             ", new processing date " + shown_date(check.finished_date) +
             " (close again for the next period)";
    case Verdict::kRefused:
      return "refused: " + with_detail(check);
    case Verdict::kHeldFile:
      return "file held: " + with_detail(check);
    case Verdict::kDateRefused:
      return "date not accepted: " + with_detail(check);
    case Verdict::kError:
      return "error: " + with_detail(check) + " (in " + check.title + ")";
  }
  return "";
}

}  // namespace

// Works in two passes: all paths are resolved to clients first, then each client is checked. A
// path that is no folder, or an office without clients, therefore throws before any check has run.
OfficeCheck check_office(const std::vector<std::string>& paths) {
  OfficeCheck check;
  for (const std::string& path : paths) {
    std::error_code error;
    if (!fs::is_directory(path, error)) throw std::runtime_error("no such folder: " + path);
    // A folder with a client file of its own is taken as a client, any other as an office, so both
    // kinds can be mixed in one call.
    if (holds_client_file(path)) {
      add_client(path, check);
    } else {
      add_office(path, check);
    }
  }
  // Clients of the same office share one snapshot, made when the first of them is reached. The key
  // is the office path as written, so two spellings of one folder get a snapshot each.
  std::map<std::string, std::unique_ptr<OfficeSnapshot>> offices;
  for (CheckedClient& client : check.clients) {
    auto& files = offices[client.office];
    if (!files) files = std::make_unique<OfficeSnapshot>(client.office);
    client.check = check_close(*files, client.code);
    files->forget_clients();
    // The name found by the check replaces the one from the list or the folder; when the check has
    // none, for instance after an early stop, the earlier name stays.
    if (!client.check.client_name.empty()) {
      std::string name = client.check.client_name;
      std::replace(name.begin(), name.end(), '\0', ' ');
      client.name = trim(name);
    }
  }
  return check;
}

std::string check_text(const OfficeCheck& check) {
  // The widest code and name must be known before the first line is written, so that the verdicts
  // line up in one column; hence a pass of its own.
  std::size_t code_width = 0, name_width = 0;
  for (const auto& client : check.clients) {
    code_width = std::max(code_width, client.shown.size());
    name_width = std::max(name_width, client.name.size());
  }
  std::string text;
  std::size_t ready = 0;
  std::size_t finishing = 0;
  std::map<std::string, std::size_t> refused;
  for (const auto& client : check.clients) {
    const CloseCheck& c = client.check;
    text += fmt::format("{:<{}}  {:<{}}  {}\n", client.shown, code_width, client.name, name_width,
                        verdict_text(c));
    // Starts at the second entry, so damage[0] gets no line here. The indent sets "also:" under
    // the verdict: with a code width of 6 and a name width of 20 the verdict starts after 6 + 2 +
    // 20 + 2 = 30 characters, and so does "also:" after 28 + 2.
    for (std::size_t i = 1; i < c.damage.size(); ++i) {
      text += fmt::format("{:<{}}  also: {}\n", "", code_width + name_width + 2, c.damage[i]);
    }
    if (c.verdict == Verdict::kReady) {
      ++ready;
    } else if (c.verdict == Verdict::kFinishesClose) {
      ++finishing;
    } else {
      ++refused[reason(c)];
    }
  }
  std::size_t refused_count = 0;
  std::string reasons;
  // Every verdict other than ready or finishing is counted as refused, including held files and
  // errors. One date-not-accepted and two file-held clients give "refused 3 (date-not-accepted 1,
  // file-held 2)", sorted by name because the map is.
  for (const auto& [name, count] : refused) {
    refused_count += count;
    reasons += fmt::format("{}{} {}", reasons.empty() ? "" : ", ", name, count);
  }
  text += fmt::format("\nready {}, refused {}", ready, refused_count);
  if (!reasons.empty()) text += " (" + reasons + ")";
  if (finishing > 0) text += fmt::format(", finishes an interrupted close {}", finishing);
  return text + "\n";
}

std::string check_json(const OfficeCheck& check) {
  using Json = nlohmann::ordered_json;
  // The ordered JSON type keeps keys in the order they are added, so the output follows the order
  // of the statements here.
  Json clients = Json::array();
  std::map<std::string, std::size_t> counts;
  std::size_t ready = 0;
  for (const auto& client : check.clients) {
    const CloseCheck& c = client.check;
    Json line = {{"office", client.office},
                 {"code", client.code},
                 {"name", client.name},
                 {"ready", c.verdict == Verdict::kReady},
                 {"verdict", verdict_name(c.verdict)}};
    switch (c.verdict) {
      case Verdict::kReady:
        ++ready;
        line["period"] = c.period;
        line["new processing date"] = shown_date(c.new_processing_date);
        line["clears QTD payroll"] = c.clears_qtd;
        line["clears YTD payroll"] = c.clears_ytd;
        line["erases YTD detail"] = c.erases_ytd_detail;
        line["removes terminated employees"] = c.removes_terminated;
        line["clears interrupted close"] = c.clears_unfinished;
        line["not printed"] = c.unprinted;
        break;
      case Verdict::kFinishesClose:
        line["period"] = c.finished_period;
        line["new processing date"] = shown_date(c.finished_date);
        break;
      // Takes in the four verdicts under which the close would stop. The refusal is added for
      // kRefused alone, as the others have no refusal to name, and "damage" is there only when
      // there is some, so readers must allow for missing keys.
      default:
        ++counts[reason(c)];
        if (c.verdict == Verdict::kRefused) line["refusal"] = refusal_name(c.outcome.refusal);
        line["headline"] = c.headline;
        line["detail"] = c.detail;
        line["title"] = c.title;
        line["message"] = c.message;
        if (!c.damage.empty()) line["damage"] = c.damage;
        if (c.verdict == Verdict::kRefused && !c.unprinted.empty()) {
          line["not printed"] = c.unprinted;
        }
        break;
    }
    clients.push_back(std::move(line));
  }
  // Adds up the reasons, so refused always equals their sum; with the ready and the finishing
  // clients it gives the number of clients.
  std::size_t refused = 0;
  Json reasons = Json::object();
  for (const auto& [name, count] : counts) {
    refused += count;
    reasons[name] = count;
  }
  const Json out = {
      {"clients", clients},
      {"summary",
       {{"clients", check.clients.size()},
        {"ready", ready},
        {"refused", refused},
        {"reasons", reasons},
        {"finishes interrupted close",
         std::count_if(check.clients.begin(), check.clients.end(), [](const CheckedClient& c) {
           return c.check.verdict == Verdict::kFinishesClose;
         })}}}};
  return out.dump(2) + "\n";
}

// Gives 0 only when every client is ready. A client whose interrupted close would merely be
// finished also gives 1, because its next period still needs a close of its own. An empty list
// gives 0.
int check_status(const OfficeCheck& check) {
  for (const auto& client : check.clients) {
    if (client.check.verdict != Verdict::kReady) return 1;
  }
  return 0;
}

}  // namespace tq::data
