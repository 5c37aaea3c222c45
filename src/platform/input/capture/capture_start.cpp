/*
 * Captures the state a run begins from, converts it to and from JSON, writes its saves into a
 * folder and tells how a later run differs. Now fills a start from the disk and the screen, but
 * leaves step at its default and filesHash empty for the caller to set. FromJson throws at the
 * first bad member, while RestoreInto and the two mismatch methods return a text that is empty
 * when all is well. The list of save file names governs both what a snapshot keeps and what
 * FromJson accepts.
 */
#include "platform/input/capture/capture_start.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "build_info.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/file_io.h"
#include "platform/storage/file_saver.h"
#include "platform/ui/screen.h"

namespace engine {
namespace {

// The product is meant to wrap at 64 bits. Bytes are read as unsigned char because a signed one of
// 0x80 or more would extend its sign and flip the upper bits of the hash. Hashes are compared with
// those stored in captures, so a change here makes existing captures mismatch.
std::string HashOfText(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : text) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  // Sixteen digits and the terminator; the zero padding keeps the text the same length for small
  // hashes.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

// The place is a dotted path, as in "capture.start.seed: expected a whole number 0 or more".
[[noreturn]] void Fail(const std::string& place, const std::string& problem) {
  throw std::runtime_error("capture." + place + ": " + problem);
}

// The key is tested first because operator[] on a const Json must not be given a missing key. The
// reference points into `object` and lives no longer than it.
const Json& Member(const Json& object, const char* key, const std::string& place) {
  if (!object.is_object() || !object.contains(key)) Fail(place, std::string("missing \"") + key + "\"");
  return object[key];
}

std::string Text(const Json& object, const char* key, const std::string& place) {
  const Json& value = Member(object, key, place);
  if (!value.is_string()) Fail(place + "." + key, "expected a text");
  return value.get<std::string>();
}

}  // namespace

// A new save file has to be added here both to be snapshotted and to be accepted when a capture is
// read.
const std::vector<std::string>& CaptureStart::SaveFileNames() {
  static const std::vector<std::string> names = {"worldData.txt", "inventoryData.txt"};
  return names;
}

// An existing empty file still gets a 16-digit hash, so "" tells an unreadable file from an empty
// one.
std::string CaptureStart::HashOfFile(const std::string& path) {
  std::optional<std::string> text = FileIO::ReadAllText(path);
  return text ? HashOfText(*text) : "";
}

std::string CaptureStart::HashOfFiles(const std::vector<std::string>& paths) {
  // The set sorts the "name hash" lines and drops repeats: b/x.json, a/y.json, b/x.json give two
  // lines, x.json first. Files of the same name with different bytes both stay, because the hash
  // is part of the line. An unreadable file still adds its name, followed by an empty hash.
  std::set<std::string> named;
  for (const std::string& path : paths)
    named.insert(std::filesystem::path(path).filename().string() + " " + HashOfFile(path));
  std::string all;
  for (const std::string& each : named) all += each + "\n";
  return HashOfText(all);
}

// Reads the scene and the saves at the moment of the call, so it has to run before the game
// changes its saves.
CaptureStart CaptureStart::Now(const std::string& scenePath, uint32_t seed) {
  CaptureStart start;
  start.version = village_build::kVersion;
  start.scene = std::filesystem::path(scenePath).filename().string();
  start.sceneHash = HashOfFile(scenePath);
  start.seed = seed;
  start.screenWidth = Screen::width();
  start.screenHeight = Screen::height();
  start.safeArea = Screen::safeArea();
  start.SnapshotDataFolder();
  return start;
}

void CaptureStart::SnapshotDataFolder() {
  // Without this, a save that is gone since an earlier snapshot would stay in the start. A save
  // that cannot be read now is simply left out.
  files.clear();
  for (const std::string& name : SaveFileNames())
    if (std::optional<std::string> text = FileIO::ReadAllText(DataFolder::Path() + "/" + name))
      files[name] = *text;
  keyValues = KeyValueStore::Default().Entries();
}

// Stops at the first file that fails; those written before it stay in the folder.
std::string CaptureStart::RestoreInto(const std::string& folder) const {
  for (const auto& [name, text] : files) {
    std::string error;
    if (!FileIO::TryWriteAllText(folder + "/" + name, text, &error)) return error;
  }
  // With no entries the store is not opened here at all.
  if (keyValues.empty()) return "";
  KeyValueStore store(folder + "/prefs.sqlite");
  for (const KeyValueStore::Entry& entry : keyValues) {
    if (entry.isInt)
      store.SetInt(entry.key, static_cast<int>(entry.intValue));
    else
      store.SetString(entry.key, entry.text);
  }
  // The store's writes go through the saver: they must be on the disk before the replay opens it.
  if (!FileSaver::Default().Flush()) return "cannot write " + folder + "/prefs.sqlite";
  return "";
}

Json CaptureStart::ToJson() const {
  Json start = Json::object();
  start["version"] = version;
  start["scene"] = scene;
  start["sceneHash"] = sceneHash;
  // Left out when not known; FromJson then leaves it empty and FilesMismatchWith skips the
  // comparison.
  if (!filesHash.empty()) start["filesHash"] = filesHash;
  start["seed"] = seed;
  start["step"] = step;
  start["screen"] = Json::array({screenWidth, screenHeight});
  start["safeArea"] = Json::array({safeArea.x, safeArea.y, safeArea.width, safeArea.height});
  Json saved = Json::object();
  for (const auto& [name, text] : files) saved[name] = text;
  Json entries = Json::object();
  for (const KeyValueStore::Entry& entry : keyValues)
    entries[entry.key] = entry.isInt ? Json(entry.intValue) : Json(entry.text);
  start["files"] = saved;
  start["keyValues"] = entries;
  return start;
}

CaptureStart CaptureStart::FromJson(const Json& json) {
  const std::string place = "start";
  if (!json.is_object()) Fail(place, "expected an object");
  CaptureStart start;
  start.version = Text(json, "version", place);
  start.scene = Text(json, "scene", place);
  start.sceneHash = Text(json, "sceneHash", place);
  if (json.contains("filesHash")) start.filesHash = Text(json, "filesHash", place);
  const Json& seed = Member(json, "seed", place);
  // Refuses negative numbers and fractions.
  if (!seed.is_number_unsigned()) Fail(place + ".seed", "expected a whole number 0 or more");
  start.seed = seed.get<uint32_t>();
  const Json& step = Member(json, "step", place);
  // Zero is refused and 1 is allowed; the usual 1/60, about 0.0167, passes.
  if (!step.is_number() || step.get<double>() <= 0 || step.get<double>() > 1)
    Fail(place + ".step", "expected seconds in (0, 1]");
  start.step = step.get<float>();
  const Json& screen = Member(json, "screen", place);
  // The size is tested before the elements are read, and their type before their value, so a wrong
  // shape ends in this message and not in a Json error.
  if (!screen.is_array() || screen.size() != 2 || !screen[0].is_number_integer() ||
      !screen[1].is_number_integer() || screen[0].get<int>() <= 0 || screen[1].get<int>() <= 0)
    Fail(place + ".screen", "expected [width, height] in pixels");
  start.screenWidth = screen[0].get<int>();
  start.screenHeight = screen[1].get<int>();
  const Json& area = Member(json, "safeArea", place);
  if (!area.is_array() || area.size() != 4) Fail(place + ".safeArea", "expected [x, y, width, height]");
  for (const Json& value : area)
    if (!value.is_number()) Fail(place + ".safeArea", "expected [x, y, width, height]");
  start.safeArea =
      Rect(area[0].get<float>(), area[1].get<float>(), area[2].get<float>(), area[3].get<float>());
  for (const auto& [name, text] : Member(json, "files", place).items()) {
    const auto& names = SaveFileNames();
    // RestoreInto appends the name to a folder path, so it has to match the list exactly;
    // "sub/worldData.txt" is refused.
    if (std::find(names.begin(), names.end(), name) == names.end())
      Fail(place + ".files", "\"" + name + "\" is not a save file");
    if (!text.is_string()) Fail(place + ".files." + name, "expected the file's text");
    start.files[name] = text.get<std::string>();
  }
  for (const auto& [key, value] : Member(json, "keyValues", place).items()) {
    KeyValueStore::Entry entry;
    entry.key = key;
    // Fractions, booleans, null and nested values match neither branch and are refused.
    if (value.is_number_integer()) {
      entry.isInt = true;
      entry.intValue = value.get<long long>();
    } else if (value.is_string()) {
      entry.text = value.get<std::string>();
    } else {
      Fail(place + ".keyValues." + key, "expected a whole number or a text");
    }
    start.keyValues.push_back(std::move(entry));
  }
  return start;
}

std::string CaptureStart::FilesMismatchWith(const std::string& hash) const {
  // A known filesHash against an empty `hash` is a mismatch; only an unknown filesHash lets any
  // hash pass.
  if (filesHash.empty() || hash == filesHash) return "";
  return "the templates and tables " + scene + " pulls in differ from those it was captured with (" +
         filesHash + "; this run has " + hash + ")";
}

// Compares the scene's file name without its folder, so the same scene may lie elsewhere, but
// name, bytes and build version must all agree. An unreadable scene hashes to "", which differs
// from a 16-digit sceneHash and shows as "unreadable" in the message.
std::string CaptureStart::MismatchWith(const std::string& scenePath) const {
  const std::string name = std::filesystem::path(scenePath).filename().string();
  const std::string hash = HashOfFile(scenePath);
  if (name == scene && hash == sceneHash && version == village_build::kVersion) return "";
  return "it was captured with scene " + scene + " (" + sceneHash + ") of village " + version +
         "; this run has scene " + name + " (" + (hash.empty() ? "unreadable" : hash) + ") of village " +
         village_build::kVersion;
}

}  // namespace engine
