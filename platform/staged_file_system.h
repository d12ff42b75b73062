#pragma once
// A file system that holds changes in memory. Once staging begins, every write,
// truncation, creation, deletion, rename and copy onto the plain files directly
// in one folder (names beginning with a period aside: those are the caller's own
// bookkeeping) and onto a few single files elsewhere lands in an image of those
// files; reads, sizes, listings and attributes see the image. The files on disk do
// not change until the caller writes out the plan of the changes and ends the
// staging; ending it without that discards every change.
//
// Every operation fails as it would on the files themselves: a file is opened on
// disk as asked (without creating or cutting it) and held for as long as the
// image's file is open, so that a file held elsewhere, a read-only file or a
// directory meet the same failures; a file that another handle of the image holds
// counts as held. A file is read whole from disk the first time it is opened and
// served from memory after that.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forwarding_file_system.h"

namespace tq {

class StagedFileSystem : public ForwardingFileSystem {
 public:
  explicit StagedFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

  // Stages the files of `folder` (as the library names it, "MAPLE") and the single
  // files named. Changes before this call went to disk.
  void begin(const std::string& folder, const std::vector<std::string>& single_files);
  bool staging() const { return staging_; }

  // What the image changes on disk. Writes are named as the files are to be
  // spelled; bytes stay valid until end().
  struct Write {
    std::string path;
    const std::vector<std::uint8_t>* bytes = nullptr;
  };
  struct Plan {
    std::vector<Write> writes;          // files to take these contents (made when missing)
    std::vector<std::string> removals;  // files to go, named as spelled on disk
  };
  // Reads whatever the image still leaves on disk for a file that moved.
  Plan plan();
  // Forgets the image; from now on every operation goes to disk again.
  void end();

  std::unique_ptr<File> open(const std::string& path, Access access, Share share,
                             Creation creation) override;
  void copy(const std::string& source, const std::string& target) override;
  void rename(const std::string& from, const std::string& to) override;
  void remove(const std::string& path) override;
  std::vector<DirEntry> list(const std::string& pattern) override;
  std::optional<PathAttributes> attributes(const std::string& path) override;
  bool writable(const std::string& path) override;

  // One file of the image. Shared with its open handles, which outlive a discard.
  struct Entry {
    std::string folder;                  // as the library named it, with its separator
    std::optional<std::string> on_disk;  // the spelling of the file there on disk
    bool exists = false;                 // in the image
    std::string name;                    // the spelling in the image
    std::optional<std::string> source;   // the disk file whose bytes it holds, unread
    std::vector<std::uint8_t> bytes;     // when not from source
    bool changed = false;                // other than the file on disk under its name
    int handles = 0;                     // open handles of the image
  };

 private:
  bool staged(const std::string& path) const;
  // The image's entry of a staged path, made from what the disk holds at the first
  // look; nothing when the disk holds a directory (or a link) there.
  std::shared_ptr<Entry> entry_of(const std::string& path);
  void load(Entry& entry);
  void ensure_free(Entry& entry);

  bool staging_ = false;
  std::string folder_key_;
  std::vector<std::string> single_keys_;
  std::map<std::string, std::shared_ptr<Entry>> entries_;  // by folded path
};

}  // namespace tq
