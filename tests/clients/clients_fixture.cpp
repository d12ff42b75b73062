/*
 * Writes client files for the tests and runs get_client with a scripted operator, then turns the
 * transcript text into JSON objects that the tests can filter by kind. State that lasts between
 * calls lives in the caller's SelectionValues, not here.
 */
#include "tests/clients/clients_fixture.h"

#include <sstream>

#include "clients/get_client.h"
#include "records/fields.h"
#include "tqhost/script/scripted_operator.h"
#include "tqhost/script/transcript.h"

namespace tq::test {

std::string name35(const std::string& name) {
  return fixed_width(name, 35);
}

void write_client(const TempDir& dir, const std::string& code, const std::string& name) {
  // The record is 151 bytes, blank except for the name in the first 35.
  std::vector<std::uint8_t> record(151, ' ');
  auto padded = name35(name);
  std::copy(padded.begin(), padded.end(), record.begin());
  dir.write(code + "/CLIENT", record);
}

std::vector<nlohmann::ordered_json> parse_json_lines(const std::string& text) {
  std::vector<nlohmann::ordered_json> objects;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Skips empty lines; a line that is not valid JSON makes parse throw.
    if (!line.empty()) objects.push_back(nlohmann::ordered_json::parse(line));
  }
  return objects;
}

std::vector<nlohmann::ordered_json> of_op(const std::vector<nlohmann::ordered_json>& objects,
                                          const std::string& op) {
  std::vector<nlohmann::ordered_json> found;
  for (const auto& object : objects) {
    // An object without "op" counts as having an empty one, so it does not match a named kind.
    if (object.value("op", "") == op) found.push_back(object);
  }
  return found;
}

GetClientRun run_get_client(FileSystem& files, const std::string& script, SelectionValues& values) {
  std::ostringstream out;
  Transcript transcript(&out);
  ScriptedOperator ui(script, transcript);
  Platform platform{files, ui};
  GetClientRun run;
  // get_client works on the caller's values directly, so a later run with the same object sees
  // what this one left.
  run.result = get_client(platform, {values.data_directory, values.trace_label, values.client_codes,
                                     values.client_names});
  run.transcript = parse_json_lines(out.str());
  run.script_used_up = ui.finished();
  return run;
}

}  // namespace tq::test
