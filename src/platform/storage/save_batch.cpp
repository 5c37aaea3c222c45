/*
 * Merges save units and turns them into bytes and back. The byte form is a fixed first line, one
 * record per file or key change, and a last line with a hash of all that precedes it. Sizes stand
 * ahead of the texts, so a text may hold line breaks or anything that looks like a record.
 * Decode() checks the frame and the hash before it parses a record, and gives nothing at the first
 * one that does not fit.
 */
#include "platform/storage/save_batch.h"

#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

constexpr std::string_view kMagic = "VILLAGE-SAVE-UNIT 1\n";
constexpr std::string_view kEnd = "END ";

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  // The unsigned type matters: a signed char above 127 would be widened with its sign and alter
  // the upper bits of the hash.
  for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3ULL;
  return hash;
}

// One record: a letter, the sizes of its parts, a line break, then the parts each followed by a line break.
void PutRecord(std::string& out, char kind, const std::vector<std::string_view>& parts,
               const std::string& extra = "") {
  // A file "a.txt" with the text "hi" becomes "F 5 2", "a.txt" and "hi" on three lines. `extra`
  // goes on the header line after the sizes: the integer 7 under key "k" of store "p" starts with
  // "I 1 1 7".
  out.push_back(kind);
  for (std::string_view part : parts) out += " " + std::to_string(part.size());
  if (!extra.empty()) out += " " + extra;
  out.push_back('\n');
  for (std::string_view part : parts) {
    out.append(part);
    out.push_back('\n');
  }
}

// A cursor over the records. Line() and Part() move it only when they succeed, and it never passes
// the end. It holds a view, so the bytes must outlive it.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() const { return at_ >= bytes_.size(); }
  std::size_t at() const { return at_; }
  std::string_view Rest() const { return bytes_.substr(at_); }
  // The header line's fields after the letter.
  bool Line(char& kind, std::vector<long long>& numbers) {
    const std::size_t end = bytes_.find('\n', at_);
    // An empty line has no letter and is refused as well.
    if (end == std::string_view::npos || end == at_) return false;
    kind = bytes_[at_];
    numbers.clear();
    std::size_t i = at_ + 1;
    while (i < end) {
      if (bytes_[i] != ' ') return false;
      ++i;
      long long value = 0;
      const char* first = bytes_.data() + i;
      auto [last, error] = std::from_chars(first, bytes_.data() + end, value);
      // A number too large for long long is an error here, while a minus sign is accepted, as
      // integer values need it; Part() refuses negative sizes itself.
      if (error != std::errc() || last == first) return false;
      numbers.push_back(value);
      i += static_cast<std::size_t>(last - first);
    }
    at_ = end + 1;
    return true;
  }
  bool Part(long long size, std::string& out) {
    // The comparison includes equality because a line break must follow: a part of 5 bytes needs 6
    // left. Subtracting on the right keeps a huge size from overflowing a sum.
    if (size < 0 || static_cast<unsigned long long>(size) >= bytes_.size() - at_) return false;
    const auto length = static_cast<std::size_t>(size);
    if (bytes_[at_ + length] != '\n') return false;
    out.assign(bytes_.substr(at_, length));
    at_ += length + 1;
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

// A newer clearing drops the older keys, as they would be wiped anyway: {a=1} merged with a
// clearing plus {b=2} gives a clearing plus {b=2}. Once set, clearAll stays set.
void KeyChanges::Merge(const KeyChanges& newer) {
  if (newer.clearAll) {
    clearAll = true;
    keys.clear();
  }
  // Deletions are copied as entries without a value; erasing the key instead would leave its old
  // row in the file.
  for (const auto& [key, value] : newer.keys) keys[key] = value;
}

std::vector<std::string> SaveBatch::Targets() const {
  std::vector<std::string> targets;
  for (const auto& [path, text] : files) targets.push_back(path);
  for (const auto& [path, changes] : stores) targets.push_back(path);
  return targets;
}

void SaveBatch::Merge(const SaveBatch& newer) {
  // A file's text is whole and simply replaced, whereas a store's entry holds only changes and has
  // to be merged.
  for (const auto& [path, text] : newer.files) files[path] = text;
  for (const auto& [path, changes] : newer.stores) stores[path].Merge(changes);
}

std::string SaveBatch::Encode() const {
  std::string out(kMagic);
  for (const auto& [path, text] : files) PutRecord(out, 'F', {path, text});
  for (const auto& [path, changes] : stores) {
    if (changes.clearAll) PutRecord(out, 'C', {path});
    for (const auto& [key, value] : changes.keys) {
      if (!value)
        PutRecord(out, 'D', {path, key});
      else if (value->isInt)
        PutRecord(out, 'I', {path, key}, std::to_string(value->intValue));
      else
        PutRecord(out, 'T', {path, key, value->text});
    }
  }
  char end[40];
  // The hash is taken before the end mark is added; Decode() hashes the same range.
  std::snprintf(end, sizeof end, "%016" PRIx64 "\n", Fnv1a(out));
  out += kEnd;
  out += end;
  return out;
}

std::optional<SaveBatch> SaveBatch::Decode(std::string_view bytes) {
  if (bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  // The last mark is the real one, as a saved text may contain the same letters.
  const std::size_t end = bytes.rfind(kEnd);
  // The 17 bytes are the 16 hash digits and the line break, so nothing may follow them.
  if (end == std::string_view::npos || end < kMagic.size() || bytes.size() != end + kEnd.size() + 17 ||
      bytes.back() != '\n')
    return std::nullopt;
  char expected[24];
  std::snprintf(expected, sizeof expected, "%016" PRIx64, Fnv1a(bytes.substr(0, end)));
  if (bytes.substr(end + kEnd.size(), 16) != expected) return std::nullopt;
  Reader reader(bytes.substr(kMagic.size(), end - kMagic.size()));
  SaveBatch batch;
  char kind = 0;
  std::vector<long long> sizes;
  while (!reader.AtEnd()) {
    if (!reader.Line(kind, sizes)) return std::nullopt;
    std::string path, key, text;
    const std::size_t parts = kind == 'F' || kind == 'D' ? 2 : kind == 'C' ? 1 : kind == 'I' ? 2 : 3;
    if (kind != 'F' && kind != 'C' && kind != 'D' && kind != 'I' && kind != 'T') return std::nullopt;
    // Makes the indexing of `sizes` below valid. An integer record has two parts but three
    // numbers, the third being the value itself.
    if (sizes.size() != parts + (kind == 'I' ? 1 : 0)) return std::nullopt;
    if (!reader.Part(sizes[0], path)) return std::nullopt;
    if (kind == 'F') {
      if (!reader.Part(sizes[1], text)) return std::nullopt;
      batch.files[path] = std::move(text);
      continue;
    }
    KeyChanges& changes = batch.stores[path];
    if (kind == 'C') {
      changes.clearAll = true;
      continue;
    }
    if (!reader.Part(sizes[1], key)) return std::nullopt;
    if (kind == 'D') {
      changes.keys[key] = std::nullopt;
    } else if (kind == 'I') {
      changes.keys[key] = StoredValue{true, sizes[2], ""};
    } else {
      if (!reader.Part(sizes[2], text)) return std::nullopt;
      changes.keys[key] = StoredValue{false, 0, std::move(text)};
    }
  }
  return batch;
}

}  // namespace engine
