// Save units: what one action changes in several stores (a file and a key-value store) lands whole or
// not at all, with either saver; a unit a stopped process left half-written is completed from its
// journal by the next start, and a journal that is not a whole unit is never applied.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>

#include "platform/log/log.h"
#include "platform/storage/background_file_saver.h"
#include "platform/storage/file_io.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/save_journal.h"
#include "support/temp_data_folder.h"

using namespace engine;

namespace {

// A factory rather than a saver, so each test builds its own and no state carries over between
// cases.
struct SaverCase {
  const char* name;
  std::function<std::unique_ptr<FileSaver>()> make;
};

class SaveUnitTest : public ::testing::TestWithParam<SaverCase> {
 protected:
  // The saver is a local of the test body and already destroyed when this runs, so the default
  // must be cleared before another test uses it. The simulated failure is cleared here too because
  // a failed ASSERT can leave the test early.
  void TearDown() override {
    FileIO::StopSimulatingWriteFailure();
    FileSaver::SetDefault(nullptr);
  }
  // A payment: the price in one store, the coin in another.
  void Pay(int price, int coins) {
    // Both changes must be made while `unit` is in scope: that is what joins the price and the
    // coin into one batch with two targets.
    SaveUnit unit;
    KeyValueStore::Default().SetInt("board.price", price);
    FileSaver::Default().Submit(folder.File("inventoryData.txt"), "coins " + std::to_string(coins));
  }
  int StoredPrice() {
    // Dropping the default store makes the next call open it anew, so the price comes from what
    // was saved and not from memory. A missing key reads as -1.
    KeyValueStore::ResetDefault();
    return KeyValueStore::Default().GetInt("board.price", -1);
  }
  TempDataFolder folder;
};

TEST_P(SaveUnitTest, APaymentLandsWholeOrNotAtAllAndIsReportedUntilItLands) {
  auto saver = GetParam().make();
  FileSaver::SetDefault(saver.get());
  std::vector<std::uint64_t> handed, landed;
  // The observer is called with the batch when a unit is handed over and with null when it has
  // landed, so the pointer tells the two events apart.
  saver->SetUnitObserver([&](std::uint64_t unit, const SaveBatch* batch) {
    if (batch) {
      handed.push_back(unit);
      EXPECT_EQ(batch->targetCount(), 2u) << "price and coin are one unit";
    } else {
      landed.push_back(unit);
    }
  });
  Pay(9, 1);
  ASSERT_TRUE(saver->Flush());
  EXPECT_EQ(handed.size(), 1u);
  EXPECT_FALSE(landed.empty());

  LogCapture log;
  FileIO::SimulateWriteFailure(ENOSPC);  // the journal cannot be written: nothing of the unit lands
  Pay(8, 0);
  EXPECT_FALSE(saver->Flush());
  std::vector<std::string> failing;
  for (const SaveFailure& failure : saver->Failures()) failing.push_back(failure.path);
  EXPECT_EQ(failing,
            (std::vector<std::string>{folder.File("inventoryData.txt"), folder.File("prefs.sqlite")}))
      << "a key-value store that cannot be written counts as a failing save";
  // Both stores still show the first payment, coins 1 and price 9. One old value beside one new
  // value would be the half-landed unit this test guards against.
  EXPECT_EQ(folder.Read("inventoryData.txt"), "coins 1");
  EXPECT_EQ(StoredPrice(), 9);
  EXPECT_TRUE(folder.FilesStartingWith(SaveJournal::kFileName).empty());

  FileIO::StopSimulatingWriteFailure();
  // Pay is not called again: the saver must have kept the refused unit, and this Flush writes it
  // as it was, price 8 and coins 0.
  EXPECT_TRUE(saver->Flush());
  EXPECT_TRUE(saver->Failures().empty());
  EXPECT_EQ(folder.Read("inventoryData.txt"), "coins 0");
  EXPECT_EQ(StoredPrice(), 8);
  EXPECT_TRUE(folder.FilesStartingWith(SaveJournal::kFileName).empty()) << "a landed unit leaves no journal";
}

// The background saver gets an hour, far longer than a test runs, so the outcome rests on the
// explicit Flush calls.
INSTANTIATE_TEST_SUITE_P(
    Savers, SaveUnitTest,
    ::testing::Values(SaverCase{"Immediate", [] { return std::make_unique<ImmediateFileSaver>(); }},
                      SaverCase{"Background",
                                [] { return std::make_unique<BackgroundFileSaver>(std::chrono::hours(1)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// What a process stopped after writing the journal leaves: the journal and the old stores.
struct JournalCase {
  const char* name;
  std::function<std::string(std::string journal)> spoil;  // the journal as found
  bool completed;
};

class StoppedUnitTest : public ::testing::TestWithParam<JournalCase> {
 protected:
  TempDataFolder folder;
};

TEST_P(StoppedUnitTest, TheNextStartCompletesAWholeUnitAndAppliesNothingElse) {
  folder.Write("worldData.txt", "price 10");
  folder.Write("inventoryData.txt", "coins 5");
  // The old value has to be on disk before recovery, and the reset lets go of the store so that
  // the check further down opens it afresh.
  KeyValueStore::Default().SetInt("pen.price", 3);
  KeyValueStore::ResetDefault();
  SaveBatch unit;
  unit.files[folder.File("worldData.txt")] = "price 9";
  unit.files[folder.File("inventoryData.txt")] = "coins 4";
  unit.stores[folder.File("prefs.sqlite")].keys["pen.price"] = StoredValue{true, 2, ""};
  // This key carries no value and was never in the store; a whole journal with such an entry must
  // still complete.
  unit.stores[folder.File("prefs.sqlite")].keys["gone"] = std::nullopt;
  // The journal names its targets by file name: a data folder moved meanwhile still completes.
  std::string journal;
  {
    SaveBatch relative;
    for (const auto& [path, text] : unit.files) relative.files[std::filesystem::path(path).filename()] = text;
    for (const auto& [path, changes] : unit.stores)
      relative.stores[std::filesystem::path(path).filename()] = changes;
    journal = relative.Encode();
  }
  folder.Write(SaveJournal::kFileName, GetParam().spoil(journal));

  LogCapture log;
  // The result says whether a unit was applied, so a spoiled journal gives false just as a missing
  // one does.
  EXPECT_EQ(SaveJournal::Recover(folder.path()), GetParam().completed);
  const bool done = GetParam().completed;
  EXPECT_EQ(folder.Read("worldData.txt"), done ? "price 9" : "price 10");
  EXPECT_EQ(folder.Read("inventoryData.txt"), done ? "coins 4" : "coins 5");
  EXPECT_EQ(KeyValueStore::Default().GetInt("pen.price"), done ? 2 : 3);
  // The prefix also matches a copy kept aside under a longer name, so finding a file is fine as
  // long as the first match is not the journal's own name.
  EXPECT_TRUE(folder.FilesStartingWith(SaveJournal::kFileName).empty() ||
              folder.FilesStartingWith(SaveJournal::kFileName)[0] != SaveJournal::kFileName)
      << "the journal is gone or kept aside";
  // A journal that is refused is kept under a ".bad-" name with exactly one warning, instead of
  // being deleted silently.
  if (!done) {
    EXPECT_EQ(folder.FilesStartingWith(std::string(SaveJournal::kFileName) + ".bad-").size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  }
  // Holds for the spoiled cases as well: the copy set aside must not be picked up as a journal by
  // a later start.
  EXPECT_FALSE(SaveJournal::Recover(folder.path())) << "a completed unit is completed once";
}

INSTANTIATE_TEST_SUITE_P(
    Journals, StoppedUnitTest,
    ::testing::Values(JournalCase{"Whole", [](std::string j) { return j; }, true},
                      JournalCase{"OneByteChanged",
                                  [](std::string j) {
                                    // Turns "coins 4" into "koins 4". The length stays the same,
                                    // so only a check of the content can notice it, whereas the
                                    // next case loses its last 5 bytes. The search relies on the
                                    // encoded journal holding the file's text unchanged.
                                    j[j.find("coins 4")] = 'k';
                                    return j;
                                  },
                                  false},
                      JournalCase{"CutShort", [](std::string j) { return j.substr(0, j.size() - 5); }, false},
                      JournalCase{"Text", [](std::string) { return std::string("not a journal\n"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
