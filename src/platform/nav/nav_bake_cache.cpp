/*
 * Stores baked navigation tiles as checksummed files and finds them again by a hash of the bake's
 * inputs. KeyOf makes the key, Store wraps the tile with Encode and moves it into place, and Load
 * searches the folders and accepts only what Decode confirms. The folder settings are the only
 * shared state, and they are copied under a mutex so that no file work holds the lock.
 */
#include "platform/nav/nav_bake_cache.h"

#include <DetourNavMesh.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include "platform/log/log.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/storage/safe_file.h"
#include "platform/storage/stale_temporaries.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'V', 'N', 'A', 'V', 'B', 'A', 'K', 'E'};
// Format 2: the checksum covers the key with the tile, so that a tile relabelled with another key fails it.
constexpr std::uint32_t kFileFormat = 2;
// magic, format, reserved, key, tile size, checksum of key and tile
constexpr size_t kHeaderSize = 8 + 4 + 4 + 8 + 8 + 8;

struct Folders {
  std::string writable;
  std::vector<std::string> readOnly;
};
// Read by the bake-ahead worker too: a copy is taken under the lock.
std::mutex& FoldersMutex() {
  static std::mutex mutex;
  return mutex;
}
Folders& SharedFolders() {
  static Folders folders;
  return folders;
}
Folders CurrentFolders() {
  std::lock_guard lock(FoldersMutex());
  return SharedFolders();
}

// FNV-1a, 64 bits.
class Hash {
 public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 0x100000001b3ULL;
  }
  // Hashes the raw bytes of the value, so T must be a type without padding, whose bytes could
  // differ between equal values.
  template <class T>
  void AddValue(const T& value) {
    Add(&value, sizeof value);
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

std::uint64_t Checksum(std::uint64_t key, std::string_view tile) {
  Hash hash;
  hash.AddValue(key);
  hash.Add(tile.data(), tile.size());
  return hash.value();
}

template <class T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}
// Copies the bytes out because a field in the file need not be aligned for T. The caller must have
// checked that `at` plus the size of T lies inside `in`.
template <class T>
T Get(std::string_view in, size_t at) {
  T value;
  std::memcpy(&value, in.data() + at, sizeof value);
  return value;
}

// Keeps the newest kMaxFiles bakes of the folder.
void RemoveOldest(const fs::path& folder) {
  std::error_code error;
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // Temporaries end in ".tmp-" and a process id, so their extension is not ".bin" and they are
    // neither counted nor removed here.
    if (name.rfind("navmesh-", 0) != 0 || entry.path().extension() != ".bin") continue;
    files.emplace_back(entry.last_write_time(error), entry.path());
  }
  if (files.size() <= static_cast<size_t>(NavBakeCache::kMaxFiles)) return;
  std::sort(files.begin(), files.end());
  // Sorted oldest first, so the loop stops with kMaxFiles left: of 26 files, indexes 0 and 1 go,
  // since 2 + 24 is not below 26.
  for (size_t i = 0; i + NavBakeCache::kMaxFiles < files.size(); ++i) fs::remove(files[i].second, error);
}

}  // namespace

std::uint64_t NavBakeCache::KeyOf(const NavBuildInput& input, const NavBuildSettings& settings) {
  Hash hash;
  // The builder and Detour versions are part of the key, so a change in either one leads to new
  // keys and fresh bakes.
  hash.AddValue(NavMeshBuilder::kVersion);
  hash.AddValue(static_cast<int>(DT_NAVMESH_VERSION));
  for (float value : {settings.agentRadius, settings.agentHeight, settings.agentClimb, settings.agentSlope,
                      settings.cellSize, settings.cellHeight, settings.minRegionArea})
    hash.AddValue(value);
  // Each list is preceded by its length, so that items moving from one list to the next cannot
  // produce the same byte stream. Order counts as well: the same triangles added in another order
  // give another key.
  hash.AddValue(input.triangles().size());
  for (const NavBuildInput::Triangle& t : input.triangles()) {
    for (const Vector3* p : {&t.a, &t.b, &t.c}) hash.Add(&p->x, 3 * sizeof(float));
    hash.AddValue(t.area);
  }
  hash.AddValue(input.solids().size());
  for (const NavBuildInput::SolidBox& box : input.solids())
    hash.Add(&box.unitCubeToWorld[0][0], 16 * sizeof(float));
  hash.AddValue(input.carved().size());
  for (const NavBuildInput::CarvedVolume& volume : input.carved()) {
    hash.AddValue(volume.outline.size());
    for (const Vector2& p : volume.outline) hash.Add(&p.x, 2 * sizeof(float));
    hash.AddValue(volume.minY);
    hash.AddValue(volume.maxY);
  }
  return hash.value();
}

void NavBakeCache::SetFolders(std::string writable, std::vector<std::string> readOnly) {
  if (!writable.empty()) {
    std::error_code error;
    fs::create_directories(writable, error);
    if (error) {
      Log::Warning("navigation: cannot make the bake folder " + writable + ": " + error.message() +
                   "; bakes are not kept");
      // An empty name turns writing off, while the read-only folders stay in use.
      writable.clear();
    } else {
      StaleTemporaries::Remove(writable);
    }
  }
  std::lock_guard lock(FoldersMutex());
  SharedFolders() = {std::move(writable), std::move(readOnly)};
}

bool NavBakeCache::enabled() {
  const Folders folders = CurrentFolders();
  return !folders.writable.empty() || !folders.readOnly.empty();
}

std::string NavBakeCache::FileName(std::uint64_t key) {
  // The name takes 28 characters: 8 for the prefix, 16 zero-padded hex digits and 4 for the
  // extension, which leaves room for the terminator.
  char name[40];
  std::snprintf(name, sizeof name, "navmesh-%016" PRIx64 ".bin", key);
  return name;
}

// Fields are written in the machine's byte order at the offsets Decode reads: format at 8, key at
// 16, tile size at 24, checksum at 32 and the tile from 40. A change to this order needs the same
// change there and a new kFileFormat.
std::string NavBakeCache::Encode(std::uint64_t key, std::string_view tile) {
  std::string out;
  out.reserve(kHeaderSize + tile.size());
  out.append(kMagic, sizeof kMagic);
  Put(out, kFileFormat);
  Put(out, std::uint32_t{0});
  Put(out, key);
  Put(out, static_cast<std::uint64_t>(tile.size()));
  Put(out, Checksum(key, tile));
  out.append(tile);
  return out;
}

std::optional<std::string> NavBakeCache::Decode(std::uint64_t key, std::string_view file,
                                                std::string& problem) {
  // The length is tested first, since the header reads and the subtraction below rely on at least
  // kHeaderSize bytes.
  if (file.size() < kHeaderSize || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) {
    problem = "not a kept navigation bake";
    return std::nullopt;
  }
  if (Get<std::uint32_t>(file, 8) != kFileFormat) {
    problem = "written in another format";
    return std::nullopt;
  }
  if (Get<std::uint64_t>(file, 16) != key) {
    problem = "kept for other geometry";
    return std::nullopt;
  }
  const std::uint64_t size = Get<std::uint64_t>(file, 24);
  // A 100-byte tile makes a 140-byte file; if only 120 bytes are there, 80 is compared with 100
  // and the file is refused.
  if (size != file.size() - kHeaderSize) {
    problem = "cut short or too long (" + std::to_string(file.size() - kHeaderSize) + " bytes of " +
              std::to_string(size) + ")";
    return std::nullopt;
  }
  std::string_view tile = file.substr(kHeaderSize);
  if (Checksum(key, tile) != Get<std::uint64_t>(file, 32)) {
    problem = "its content does not match its checksum (damaged, or a mesh relabelled with another key)";
    return std::nullopt;
  }
  return std::string(tile);
}

std::optional<NavBakeCache::Kept> NavBakeCache::Load(std::uint64_t key) {
  const Folders folders = CurrentFolders();
  std::vector<std::string> places;
  // The writable folder comes first, so its bake wins over a read-only one with the same key.
  if (!folders.writable.empty()) places.push_back(folders.writable);
  for (const std::string& folder : folders.readOnly)
    if (!folder.empty()) places.push_back(folder);
  for (const std::string& folder : places) {
    const fs::path path = fs::path(folder) / FileName(key);
    // Only a regular file of a bake's size is read: a link, pipe, folder or device is refused unread.
    SafeFile::Read read = SafeFile::ReadRegular(path.string(), kMaxFileBytes);
    if (read.missing) continue;
    // Holds the reading failure at first; when the file was read but is refused, Decode replaces
    // it with its own reason.
    std::string problem = "it " + read.problem;
    if (read.text)
      if (std::optional<std::string> tile = Decode(key, *read.text, problem))
        return Kept{std::move(*tile), path.string()};
    Log::Warning("navigation: ignoring the kept bake " + path.string() + ": " + problem + "; baking instead");
    if (folder == folders.writable) SafeFile::Discard(path.string());  // the writable folder's own: it goes
  }
  return std::nullopt;
}

bool NavBakeCache::Store(std::uint64_t key, std::string_view tile) {
  const std::string folder = CurrentFolders().writable;
  // With no writable folder this is the normal outcome, so it returns without a warning.
  if (folder.empty()) return false;
  const fs::path path = fs::path(folder) / FileName(key);
  // The process id keeps two processes storing the same key from writing to one temporary. It lies
  // in the same folder as the target, so the rename stays within one file system.
  const fs::path temporary = path.string() + ".tmp-" + std::to_string(getpid());
  SafeFile::MakeRoomFor(path.string());
  {
    std::error_code ignored;
    fs::remove(temporary, ignored);  // never write through a link planted under the temporary's name
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    const std::string content = Encode(key, tile);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the buffered bytes, so a full disk may show only now; the stream is
    // therefore tested after the close.
    file.close();
    if (!file) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      Log::Warning("navigation: cannot keep the bake in " + path.string() + "; it is baked again next time");
      return false;
    }
  }
  std::error_code error;
  // The rename puts the complete file under its final name in one step, so a reader does not meet
  // a half-written bake there.
  fs::rename(temporary, path, error);
  if (error) {
    fs::remove(temporary, error);
    Log::Warning("navigation: cannot keep the bake in " + path.string() + "; it is baked again next time");
    return false;
  }
  // Runs after the rename so that the new file is counted towards the limit.
  RemoveOldest(folder);
  return true;
}

}  // namespace engine
