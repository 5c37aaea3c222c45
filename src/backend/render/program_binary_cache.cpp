/*
 * Holds program binaries in a map that the constructor fills from disk, Restore looks up, Store
 * overwrites and Save writes back whole. Encode and Decode mirror each other over one layout: tag,
 * driver string, entry count, then name, source hash, format and binary for each entry. A caller
 * tries Restore first, compiles and calls Store when it returns false, and calls Save afterwards.
 * While usable_ is false those three do nothing, and dirty_ tells Save whether there is anything
 * to write.
 */
#include "backend/render/program_binary_cache.h"

#include <cstring>
#include <optional>
#include <utility>

#include "platform/log/log.h"
#include "platform/storage/file_io.h"
#include "platform/storage/safe_file.h"
#include "platform/trace/trace.h"

namespace backend {
namespace {

// Has no terminating zero, so sizeof is exactly the prefix length. A change of layout needs a
// different tag, or Decode would read older files by the new rules.
constexpr char kMagic[8] = {'V', 'G', 'L', 'P', 'R', 'O', 'G', '1'};

// Lowest byte first whatever the machine's own order: 258 becomes 02 01 00 00.
void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

void PutU64(std::string& out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

void PutBytes(std::string& out, const void* data, size_t size) {
  PutU32(out, uint32_t(size));
  out.append(static_cast<const char*>(data), size);
}

// Reads the file's fields in order; any read past the end makes it fail for good.
class Reader {
 public:
  // Keeps a reference, so the bytes must outlive the reader; a start past their end would make the
  // subtraction in Has wrap around.
  Reader(const std::string& bytes, size_t start) : bytes_(bytes), at_(start) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return at_ == bytes_.size(); }
  uint64_t Number(int size) {
    if (!Has(size_t(size))) return 0;
    uint64_t value = 0;
    // Where char is signed, a byte of 0x80 or more would otherwise be sign-extended and set all
    // the bits above it.
    for (int i = 0; i < size; ++i) value |= uint64_t(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += size_t(size);
    return value;
  }
  std::string Bytes() {
    size_t size = size_t(Number(4));
    if (!Has(size)) return {};
    std::string value = bytes_.substr(at_, size);
    at_ += size;
    return value;
  }

 private:
  bool Has(size_t size) {
    if (ok_ && size <= bytes_.size() - at_) return true;
    ok_ = false;
    return false;
  }
  const std::string& bytes_;
  size_t at_;
  bool ok_ = true;
};

}  // namespace

std::string ProgramBinaryCache::Encode(const std::string& driver,
                                       const std::map<std::string, Entry>& entries) {
  std::string out(kMagic, sizeof kMagic);
  PutBytes(out, driver.data(), driver.size());
  PutU32(out, uint32_t(entries.size()));
  for (const auto& [name, entry] : entries) {
    PutBytes(out, name.data(), name.size());
    PutU64(out, entry.sourceHash);
    PutU32(out, entry.format);
    PutBytes(out, entry.binary.data(), entry.binary.size());
  }
  return out;
}

bool ProgramBinaryCache::Decode(const std::string& bytes, const std::string& driver,
                                std::map<std::string, Entry>& entries) {
  entries.clear();
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  Reader reader(bytes, sizeof kMagic);
  // A failed read returns an empty string, which would match an empty driver name, so ok() is
  // checked too.
  if (reader.Bytes() != driver || !reader.ok()) return false;
  uint64_t count = reader.Number(4);
  // A damaged count cannot keep the loop running: it ends at the first read past the end.
  for (uint64_t i = 0; i < count && reader.ok(); ++i) {
    std::string name = reader.Bytes();
    Entry entry;
    entry.sourceHash = reader.Number(8);
    entry.format = GLenum(reader.Number(4));
    std::string binary = reader.Bytes();
    entry.binary.assign(binary.begin(), binary.end());
    // An entry cut short is not kept; of two with the same name the later one wins.
    if (reader.ok()) entries[name] = std::move(entry);
  }
  if (reader.ok() && reader.atEnd()) return true;
  entries.clear();
  return false;
}

std::string ProgramBinaryCache::CurrentDriver() {
  auto text = [](GLenum name) {
    const GLubyte* value = glGetString(name);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
  };
  return text(GL_VERSION) + " / " + text(GL_RENDERER);
}

uint64_t ProgramBinaryCache::HashSources(const std::vector<std::string>& texts) {
  uint64_t hash = 1469598103934665603ull;
  for (const std::string& text : texts) {
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    // Without a separator {"ab", "c"} and {"a", "bc"} would feed in the same bytes and hash alike.
    hash = (hash ^ 0xFFu) * 1099511628211ull;  // no byte of text is 0xFF in UTF-8
  }
  return hash;
}

ProgramBinaryCache::ProgramBinaryCache(std::string path) : path_(std::move(path)) {
  engine::TraceSpan span("program cache read", "render");
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (formats <= 0 || path_.empty()) return;
  usable_ = true;
  driver_ = CurrentDriver();
  // Only a regular file of a sane size is read: a link, pipe, folder or device is refused unread.
  engine::SafeFile::Read read = engine::SafeFile::ReadRegular(path_, kMaxFileBytes);
  if (read.missing) return;
  std::optional<std::string>& bytes = read.text;
  if (!bytes)
    Reject("it " + read.problem);
  else if (!Decode(*bytes, driver_, entries_))
    Reject("damaged, or made by another GL driver");
}

// Drops all entries, even those restored or stored earlier in this run, so the next Save writes
// just what Store adds afterwards. Setting dirty_ makes Save replace the file even if nothing is
// added.
void ProgramBinaryCache::Reject(const std::string& why) {
  entries_.clear();
  dirty_ = true;  // written anew with what this run compiles
  if (warned_) return;
  warned_ = true;
  engine::Log::Warning(path_ + ": GL program cache not used (" + why + "); the programs are compiled");
}

bool ProgramBinaryCache::Restore(const std::string& name, uint64_t sourceHash, GLuint program) {
  if (!usable_) return false;
  auto found = entries_.find(name);
  if (found == entries_.end() || found->second.sourceHash != sourceHash) return false;
  const Entry& entry = found->second;
  glProgramBinary(program, entry.format, entry.binary.data(), GLsizei(entry.binary.size()));
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked == GL_TRUE) {
    ++restored_;
    return true;
  }
  // Reject clears entries_, so `found` and `entry` dangle from here on.
  Reject("the driver refused the program \"" + name + "\"");
  return false;
}

void ProgramBinaryCache::Store(const std::string& name, uint64_t sourceHash, GLuint program) {
  if (!usable_) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  Entry entry;
  entry.sourceHash = sourceHash;
  entry.binary.resize(size_t(length));
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &entry.format, entry.binary.data());
  if (written <= 0) return;
  // The driver may write fewer bytes than it announced; the unused tail must not reach the file.
  entry.binary.resize(size_t(written));
  entries_[name] = std::move(entry);
  dirty_ = true;
}

void ProgramBinaryCache::Save() {
  if (!usable_ || !dirty_) return;
  // Cleared before writing, so a failed write is not tried again until Store or Reject sets it.
  dirty_ = false;
  engine::TraceSpan span("program cache write", "render");
  std::string error;
  engine::SafeFile::MakeRoomFor(path_);
  if (!engine::FileIO::TryWriteAllText(path_, Encode(driver_, entries_), &error))
    engine::Log::Warning(error + " (the GL program cache; the next start compiles again)");
}

}  // namespace backend
