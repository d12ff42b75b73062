/*
 * Keeps changes to the files of one folder, and to further files named singly, in memory between
 * begin and end; other names go straight to the wrapped file system. entry_of makes an entry when
 * a staged name is first touched, load fills its bytes once content is needed, and open hands out
 * a StagedFile that works on those bytes. plan turns the entries into writes and removals for the
 * caller to carry out, and has to be asked for before end, which drops them.
 */
#include "platform/staged_file_system.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "platform/ascii.h"
#include "platform/failure.h"
#include "platform/windows_names.h"

namespace tq {

namespace {

using Bytes = std::vector<std::uint8_t>;

// A name as the image compares it: its components in capitals, a name from the
// root marked as such.
std::string folded(const std::string& path) {
  std::string key = !path.empty() && windows_names::is_separator(path[0]) ? "\\" : "";
  key.reserve(path.size() + 1);
  for (const std::string_view part : windows_names::component_views(path)) {
    for (const char c : part) key += ascii_upper(c);
    key += '\\';
  }
  // The loop leaves a separator after the last component: "maple\std.txt" becomes "MAPLE\STD.TXT\"
  // and loses it here. The root alone stays "\", which keeps it apart from the empty name.
  if (!key.empty() && key.back() == '\\' && key != "\\") key.pop_back();
  return key;
}

std::size_t last_separator(const std::string& path) {
  return windows_names::folder_part(path).size();
}

// The folder part of a name as written, separator kept ("MAPLE\"), and the last
// component as Windows reads it.
std::string folder_of(const std::string& path) {
  return std::string(windows_names::folder_part(path));
}
std::string name_of(const std::string& path) {
  return windows_names::last_component(std::string_view(path).substr(last_separator(path)));
}

// A file of the image as the steps see it.
class StagedFile : public File {
 public:
  StagedFile(std::shared_ptr<StagedFileSystem::Entry> entry, std::unique_ptr<File> held,
             Access access, bool append)
      : entry_(std::move(entry)), held_(std::move(held)), access_(access), append_(append) {
    // Counted for the life of the handle: open, copy, rename and remove refuse the entry while the
    // count is above zero. The shared pointer keeps the entry alive even if end clears the table
    // first.
    ++entry_->handles;
  }
  ~StagedFile() override { --entry_->handles; }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (access_ == Access::kWrite) throw Failure(code::kBadFileMode);
    const Bytes& bytes = entry_->bytes;
    std::size_t got = 0;
    if (offset < bytes.size()) {
      got = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), bytes.size() - offset));
      std::memcpy(out.data(), bytes.data() + offset, got);
    }
    // The part of the buffer past the end of the file is zeroed: 4 bytes asked at offset 8 of a
    // 10-byte file give 2 bytes, two zeros and a result of 2.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), std::uint8_t{0});
    return got;
  }

  void write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    if (access_ == Access::kRead) throw Failure(code::kBadFileMode);
    Bytes& bytes = entry_->bytes;
    // An appending handle ignores the caller's offset. Even an empty write marks the entry
    // changed, so the plan will write the file.
    if (append_) offset = bytes.size();
    entry_->changed = true;
    if (data.empty()) return;
    const auto end = static_cast<std::size_t>(offset + data.size());
    // A write past the end fills the gap with zeros: 2 bytes at offset 10 of a 4-byte file make it
    // 12 bytes long, with zeros at 4 to 9.
    if (bytes.size() < end) bytes.resize(end, 0);
    std::memcpy(bytes.data() + offset, data.data(), data.size());
  }

  std::uint64_t size() override { return entry_->bytes.size(); }

  void truncate(std::uint64_t length) override {
    if (access_ == Access::kRead) throw Failure(code::kBadFileMode);
    entry_->bytes.resize(static_cast<std::size_t>(length), 0);
    entry_->changed = true;
  }

  // What the image holds reaches the disk only with the caller's plan.
  void sync() override {}

 private:
  std::shared_ptr<StagedFileSystem::Entry> entry_;
  std::unique_ptr<File> held_;  // the file on disk, held as the opener asked
  Access access_;
  bool append_;
};

}  // namespace

void StagedFileSystem::begin(const std::string& folder,
                             const std::vector<std::string>& single_files) {
  // Changes left from an earlier staging are dropped, not written.
  entries_.clear();
  folder_key_ = folded(folder);
  single_keys_.clear();
  for (const auto& file : single_files) single_keys_.push_back(folded(file));
  staging_ = true;
}

void StagedFileSystem::end() {
  entries_.clear();
  staging_ = false;
}

bool StagedFileSystem::staged(const std::string& path) const {
  if (!staging_) return false;
  const std::string name = name_of(path);
  if (name.empty()) return false;
  const std::string key = folded(path);
  // Checked before the rule on leading periods, so a file named singly may begin with one.
  if (std::find(single_keys_.begin(), single_keys_.end(), key) != single_keys_.end()) return true;
  if (name[0] == '.') return false;
  // The key ends in the name; what comes before it is the folder's key.
  std::string_view folder(key);
  // "MAPLE\STD.TXT" less its 7-character name is "MAPLE\", then "MAPLE". The root's lone "\" is
  // kept, as folded keeps it. Only files directly in the folder match, not those in its
  // subfolders.
  folder.remove_suffix(name.size());
  if (folder.size() > 1 && folder.back() == '\\') folder.remove_suffix(1);
  return folder == folder_key_;
}

// Null means the name is not a plain file the image can hold, and most callers then turn to the
// wrapped system. A missing file still gets an entry, with exists false, so a file that another
// program makes there later goes unnoticed.
std::shared_ptr<StagedFileSystem::Entry> StagedFileSystem::entry_of(const std::string& path) {
  const std::string key = folded(path);
  if (const auto found = entries_.find(key); found != entries_.end()) return found->second;
  auto entry = std::make_shared<Entry>();
  entry->folder = folder_of(path);
  entry->name = name_of(path);
  for (const DirEntry& listed : inner().list(entry->folder + entry->name)) {
    // The name serves as a listing pattern, so a result counts only if it folds to the same key.
    if (folded(entry->folder + listed.name) != key) continue;
    if (listed.directory) return nullptr;
    entry->on_disk = listed.name;
    entry->name = listed.name;
    entry->exists = true;
    entry->source = path;  // named as the caller named it, as every later look at it
    break;
  }
  if (!entry->on_disk && inner().attributes(path)) return nullptr;  // a link, or unlistable
  entries_.emplace(key, entry);
  return entry;
}

// Read whole with one read, shared: the image's own handle on it is not open yet.
void StagedFileSystem::load(Entry& entry) {
  // No source means the bytes in memory are already the content, so repeated calls cost nothing
  // and cannot overwrite changes. The source is cleared only after the read, so a failed load can
  // be tried again.
  if (!entry.source) return;
  auto file = inner().open(*entry.source, Access::kRead, Share::kShared, Creation::kOpenExisting);
  Bytes bytes(static_cast<std::size_t>(file->size()));
  bytes.resize(file->read(0, bytes));
  entry.bytes = std::move(bytes);
  entry.source.reset();
}

// Deleting or renaming a file that a handle holds fails as a held file does.
void StagedFileSystem::ensure_free(Entry& entry) {
  if (entry.handles > 0) throw Failure::held_elsewhere();
  // Another program's hold shows by opening the file as the close would.
  if (entry.on_disk) {
    // The returned handle is dropped at once; only a failure to open matters.
    inner().open(entry.folder + *entry.on_disk, Access::kRead, Share::kExclusive,
                 Creation::kOpenExisting);
  }
}

std::unique_ptr<File> StagedFileSystem::open(const std::string& path, Access access, Share share,
                                             Creation creation) {
  if (!staged(path)) return inner().open(path, access, share, creation);
  const auto entry = entry_of(path);
  if (!entry) return inner().open(path, access, share, creation);
  if (!entry->exists && creation == Creation::kOpenExisting) throw Failure(code::kFileNotFound);
  const bool cutting = creation == Creation::kCreateOrTruncate;
  // An entry has one handle at a time, whatever sharing was asked for; even a second reader is
  // refused.
  if (entry->handles > 0) throw Failure::held_elsewhere();
  if (entry->exists && !cutting) load(*entry);
  // The file on disk under this name, opened as asked, stands for the image's file.
  std::unique_ptr<File> held;
  if (entry->on_disk) {
    // Opened as existing even when cutting, so the disk file keeps its content. A reader that cuts
    // asks for write access too, so that a file it may not write fails here. These opens come
    // before the entry's state changes, so their failure leaves the file's state in the image as
    // it was.
    held = inner().open(path, access == Access::kRead && cutting ? Access::kReadWrite : access,
                        share, Creation::kOpenExisting);
  }
  if (!entry->exists) {
    entry->exists = true;
    entry->name = name_of(path);
    entry->bytes.clear();
    entry->source.reset();
    entry->changed = true;
  }
  if (cutting) {
    entry->source.reset();
    entry->bytes.clear();
    entry->changed = true;
  }
  return std::make_unique<StagedFile>(entry, std::move(held), access,
                                      creation == Creation::kAppend);
}

void StagedFileSystem::copy(const std::string& source, const std::string& target) {
  const bool from_image = staged(source);
  const bool to_image = staged(target);
  const auto from = from_image ? entry_of(source) : nullptr;
  const auto to = to_image ? entry_of(target) : nullptr;
  if (!from && !to) return inner().copy(source, target);
  if (from && !from->exists) throw Failure(code::kFileNotFound);
  if (to_image && !to) throw Failure(code::kPathFileAccess);  // a directory there
  if (from && from->handles > 0) throw Failure::held_elsewhere();
  // A file the image has not changed is copied by the system.
  if (from && !to && !from->changed && from->on_disk && from->name == *from->on_disk) {
    return inner().copy(source, target);
  }

  Bytes bytes;
  if (from) {
    load(*from);
    bytes = from->bytes;
  } else {
    auto file = inner().open(source, Access::kRead, Share::kShared, Creation::kOpenExisting);
    bytes.resize(static_cast<std::size_t>(file->size()));
    bytes.resize(file->read(0, bytes));
  }
  if (!to) {
    // A target outside the image is written to disk at once and does not appear in the plan.
    auto file =
        inner().open(target, Access::kWrite, Share::kExclusive, Creation::kCreateOrTruncate);
    file->write(0, bytes);
    return;
  }
  if (to->handles > 0) throw Failure::held_elsewhere();
  // An existing target keeps its spelling; a new one takes the caller's.
  if (!to->exists) to->name = name_of(target);
  to->exists = true;
  to->source.reset();
  to->bytes = std::move(bytes);
  to->changed = true;
}

void StagedFileSystem::rename(const std::string& from, const std::string& to) {
  if (!staged(from) || !staged(to)) return inner().rename(from, to);
  const auto old_entry = entry_of(from);
  if (!old_entry) return inner().rename(from, to);
  if (!old_entry->exists) throw Failure(code::kFileNotFound);
  ensure_free(*old_entry);
  const auto new_entry = entry_of(to);
  // Names that differ only in case fold to one key and so share one entry, as with "std.txt" and
  // "STD.TXT".
  if (new_entry == old_entry) {  // only the letter case changes
    old_entry->name = name_of(to);
    old_entry->changed = true;
    return;
  }
  if (!new_entry || new_entry->exists) throw Failure(code::kPathFileAccess);
  new_entry->exists = true;
  new_entry->name = name_of(to);
  // Content not yet loaded moves as a source: the disk file still lies under its old name, and
  // load reads it there.
  new_entry->source = std::move(old_entry->source);
  new_entry->bytes = std::move(old_entry->bytes);
  new_entry->changed = true;
  old_entry->exists = false;
  // A moved-from optional still holds a value, so it has to be reset.
  old_entry->source.reset();
  old_entry->bytes.clear();
  old_entry->changed = true;
}

void StagedFileSystem::remove(const std::string& path) {
  if (!staged(path)) return inner().remove(path);
  const auto entry = entry_of(path);
  if (!entry) return inner().remove(path);
  if (!entry->exists) throw Failure(code::kFileNotFound);
  ensure_free(*entry);
  // The entry stays as a mark of the removal: list hides the name, and plan removes the disk file
  // if there was one.
  entry->exists = false;
  entry->source.reset();
  entry->bytes.clear();
  entry->changed = true;
}

std::vector<DirEntry> StagedFileSystem::list(const std::string& pattern) {
  std::vector<DirEntry> listed = inner().list(pattern);
  if (!staging_ || entries_.empty()) return listed;
  const std::string folder = folder_of(pattern);
  const std::string wildcard = pattern.substr(last_separator(pattern));
  std::vector<DirEntry> merged;
  std::set<std::string> seen;
  for (DirEntry& entry : listed) {
    const std::string path = folder + entry.name;
    const auto found = staged(path) ? entries_.find(folded(path)) : entries_.end();
    if (found == entries_.end()) {
      merged.push_back(std::move(entry));
      continue;
    }
    // Noted even for a removed file, so that the second loop passes over names already dealt with.
    seen.insert(found->first);
    if (!found->second->exists) continue;
    entry.name = found->second->name;
    entry.size = found->second->source ? entry.size : found->second->bytes.size();
    merged.push_back(std::move(entry));
  }
  for (const auto& [key, entry] : entries_) {
    if (!entry->exists || seen.contains(key)) continue;
    // Entries can lie in several folders because of the singly named files; comparing keys keeps
    // those of other folders out.
    if (!staged(folder + entry->name) || folded(folder + entry->name) != key) continue;
    if (!windows_names::matches_wildcard(wildcard, entry->name)) continue;
    DirEntry added;
    added.name = entry->name;
    added.size = entry->bytes.size();
    merged.push_back(std::move(added));
  }
  std::sort(merged.begin(), merged.end(), [](const DirEntry& a, const DirEntry& b) {
    return windows_names::listed_before(a.name, b.name);
  });
  return merged;
}

std::optional<PathAttributes> StagedFileSystem::attributes(const std::string& path) {
  if (!staged(path)) return inner().attributes(path);
  const auto entry = entry_of(path);
  if (!entry) return inner().attributes(path);
  if (!entry->exists) return std::nullopt;
  if (entry->source && !entry->changed) return inner().attributes(*entry->source);
  PathAttributes found;
  found.size = entry->bytes.size();
  return found;
}

bool StagedFileSystem::writable(const std::string& path) {
  if (!staged(path)) return inner().writable(path);
  const auto entry = entry_of(path);
  if (!entry || (entry->exists && entry->on_disk && !entry->changed)) {
    return inner().writable(path);
  }
  return true;
}

StagedFileSystem::Plan StagedFileSystem::plan() {
  Plan plan;
  for (const auto& [key, entry] : entries_) {
    // Names looked up but never changed, and files both made and removed while staging, yield
    // nothing. A file renamed from A to B yields a write of B and a removal of A; a change of case
    // alone yields only a write under the new spelling.
    const bool untouched =
        entry->on_disk && entry->exists && !entry->changed && entry->name == *entry->on_disk;
    if (untouched) continue;
    if (entry->exists) {
      load(*entry);
      // The plan points at the entry's own bytes, so it must be used before the entry changes
      // again or end drops it.
      plan.writes.push_back({entry->folder + entry->name, &entry->bytes});
    } else if (entry->on_disk) {
      plan.removals.push_back(entry->folder + *entry->on_disk);
    }
  }
  return plan;
}

}  // namespace tq
