#include "tqdata/office_snapshot.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/failure.h"
#include "platform/windows_names.h"

namespace tq::data {

namespace {

std::string folder_of(const std::string& path) {
  return std::string(windows_names::folder_part(path));
}

// The last component in capitals; empty for a path naming a folder.
std::string last_name(const std::string& path) {
  return ascii_upper(
      windows_names::last_component(std::string_view(path).substr(folder_of(path).size())));
}

// A name the folder's listing would show: not a pattern, not the folder itself
// or its parent.
bool names_something(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("*?") == std::string::npos;
}

// The client's own things are those under a folder; the office's have no separator.
template <typename Map>
void forget_under_folders(Map& map) {
  std::erase_if(
      map, [](const auto& kept) { return kept.first.find_first_of("\\/") != std::string::npos; });
}

}  // namespace

// The outcome of opening the file for reading as the close opens it, shared or
// not, and its bytes. The check's own opens of it are counted, so that one of its
// opens meets another as it would on the file itself.
struct OfficeSnapshot::Seen {
  std::optional<Failure> failure;            // no open of it goes
  std::optional<Failure> exclusive_failure;  // held elsewhere: only a shared open goes
  bool read_whole = false;  // else it could not be read: every open goes to the file
  std::vector<std::uint8_t> bytes;
  int shared_opens = 0;
  bool exclusive_open = false;
};

namespace {

class SeenFile : public File {
 public:
  SeenFile(std::shared_ptr<OfficeSnapshot::Seen> seen, Share share)
      : seen_(std::move(seen)), exclusive_(share == Share::kExclusive) {
    if (exclusive_) {
      seen_->exclusive_open = true;
    } else {
      ++seen_->shared_opens;
    }
  }
  ~SeenFile() override {
    if (exclusive_) {
      seen_->exclusive_open = false;
    } else {
      --seen_->shared_opens;
    }
  }
  SeenFile(const SeenFile&) = delete;
  SeenFile& operator=(const SeenFile&) = delete;

  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    const auto& bytes = seen_->bytes;
    const std::size_t start = offset < bytes.size() ? static_cast<std::size_t>(offset) : 0;
    const std::size_t got =
        offset < bytes.size() ? std::min(out.size(), bytes.size() - start) : std::size_t{0};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), got, out.begin());
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), std::uint8_t{0});
    return got;
  }
  // As a file opened for reading only fails.
  void write(std::uint64_t, std::span<const std::uint8_t>) override {
    throw Failure(code::kBadFileMode);
  }
  std::uint64_t size() override { return seen_->bytes.size(); }
  void truncate(std::uint64_t) override { throw Failure(code::kPathFileAccess); }
  void sync() override {}

 private:
  std::shared_ptr<OfficeSnapshot::Seen> seen_;
  bool exclusive_;
};

}  // namespace

OfficeSnapshot::OfficeSnapshot(const std::string& office)
    : ForwardingFileSystem(files_), files_(office) {}

const OfficeSnapshot::Folder& OfficeSnapshot::folder(const std::string& folder_name) {
  const std::string key = ascii_upper(folder_name);
  auto found = folders_.find(key);
  if (found != folders_.end()) return found->second;
  Folder listed;
  // A folder its own folder does not name is not there: nothing to list.
  const std::string itself = folder_name.substr(0, folder_name.size() - 1);
  if (folder_name.empty() || present(itself)) listed.names = files_.every_name(folder_name);
  for (std::size_t i = 0; i < listed.names.size(); ++i) {
    auto& spellings = listed.by_capitals[ascii_upper(listed.names[i].entry.name)];
    if (spellings.count++ == 0) spellings.first = i;
  }
  return folders_.emplace(key, std::move(listed)).first->second;
}

bool OfficeSnapshot::present(const std::string& path) {
  const std::string name = last_name(path);
  if (!names_something(name)) return true;
  return folder(folder_of(path)).by_capitals.contains(name);
}

std::vector<DirEntry> OfficeSnapshot::list(const std::string& pattern) {
  const auto parts = windows_names::components(pattern);
  if (parts.empty() || pattern.ends_with('\\') || pattern.ends_with('/')) {
    return inner().list(pattern);
  }
  const Folder& listed = folder(folder_of(pattern));
  std::vector<DirEntry> matched;
  const auto take = [&](const LinuxFileSystem::ListedName& name) {
    if (!name.leads_nowhere) matched.push_back(name.entry);  // as the listing passes over it
  };
  // A name without wildcards matches its own spellings alone.
  const std::string& wanted = parts.back();
  if (wanted.find_first_of("*?") == std::string::npos) {
    const auto spellings = listed.by_capitals.find(ascii_upper(wanted));
    if (spellings == listed.by_capitals.end()) return matched;
    if (spellings->second.count == 1) {
      take(listed.names[spellings->second.first]);
      return matched;
    }
  }
  for (const auto& name : listed.names) {
    if (windows_names::matches_wildcard(wanted, name.entry.name)) take(name);
  }
  return matched;
}

std::optional<PathAttributes> OfficeSnapshot::attributes(const std::string& path) {
  if (const auto known = attributes_.find(path); known != attributes_.end()) return known->second;
  std::optional<PathAttributes> found;
  const std::string name = last_name(path);
  if (!names_something(name)) {
    found = inner().attributes(path);
  } else {
    // The name in one spelling only: what its listing says of it. Spellings that
    // differ in case alone are left to the name's resolution.
    const Folder& listed = folder(folder_of(path));
    const auto spellings = listed.by_capitals.find(name);
    if (spellings == listed.by_capitals.end()) {
      // not there
    } else if (spellings->second.count == 1) {
      const LinuxFileSystem::ListedName* only = &listed.names[spellings->second.first];
      PathAttributes attributes;
      attributes.directory = only->entry.directory;
      attributes.hidden = only->entry.hidden;
      attributes.system = only->entry.system;
      attributes.link = only->link;
      attributes.size = only->entry.size;
      found = attributes;
    } else {
      found = inner().attributes(path);
    }
  }
  attributes_.emplace(path, found);
  return found;
}

// A missing file counts as writable: only one that is there is asked about.
bool OfficeSnapshot::writable(const std::string& path) {
  if (const auto known = writable_.find(path); known != writable_.end()) return known->second;
  const bool answer = !present(path) || inner().writable(path);
  writable_.emplace(path, answer);
  return answer;
}

// A lock file that is not there is free, or cannot be made: that depends on its
// folder alone, asked once.
LockLook OfficeSnapshot::look_at_lock(const std::string& path) {
  if (present(path)) return inner().look_at_lock(path);
  const std::string key = ascii_upper(path);
  auto found = missing_locks_.find(key);
  if (found == missing_locks_.end()) {
    found = missing_locks_.emplace(key, inner().look_at_lock(path)).first;
  }
  return found->second;
}

std::unique_ptr<File> OfficeSnapshot::open(const std::string& path, Access access, Share share,
                                           Creation creation) {
  if (access != Access::kRead || creation != Creation::kOpenExisting) {
    return inner().open(path, access, share, creation);
  }
  auto& seen = seen_[path];
  if (!seen) {
    // Opened once as the close holds it; a file held elsewhere is opened as a
    // reader may open it.
    seen = std::make_shared<Seen>();
    std::unique_ptr<File> file;
    try {
      file = inner().open(path, Access::kRead, Share::kExclusive, Creation::kOpenExisting);
    } catch (const Failure& failure) {
      if (failure.held()) {
        seen->exclusive_failure = failure;
      } else {
        seen->failure = failure;
      }
    }
    if (!file && !seen->failure) {
      try {
        file = inner().open(path, Access::kRead, Share::kShared, Creation::kOpenExisting);
      } catch (const Failure& failure) {
        seen->failure = failure;
      }
    }
    if (file) {
      try {
        seen->bytes.resize(static_cast<std::size_t>(file->size()));
        seen->bytes.resize(file->read(0, seen->bytes));
        seen->read_whole = true;
      } catch (const Failure&) {
        seen->bytes.clear();
      }
    }
  }
  if (seen->failure) throw *seen->failure;
  if (share == Share::kExclusive && seen->exclusive_failure) throw *seen->exclusive_failure;
  if (!seen->read_whole) return inner().open(path, access, share, creation);
  // The check's own opens meet each other as they would on the file.
  if (seen->exclusive_open || (share == Share::kExclusive && seen->shared_opens > 0)) {
    throw Failure::held_elsewhere();
  }
  return std::make_unique<SeenFile>(seen, share);
}

void OfficeSnapshot::forget_clients() {
  forget_under_folders(folders_);
  forget_under_folders(attributes_);
  forget_under_folders(writable_);
  forget_under_folders(missing_locks_);
  forget_under_folders(seen_);
}

}  // namespace tq::data
