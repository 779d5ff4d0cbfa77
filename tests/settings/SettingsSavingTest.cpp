// What the player earned survives a store that cannot be read, two copies saving at once, things in the
// way of a save, and damaged files.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "harness/EngineHarness.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        setLogSink([](std::string_view l, void* u) { static_cast<LogCapture*>(u)->lines.emplace_back(l); }, this);
    }
    ~LogCapture() { setLogSink(nullptr, nullptr); }
};

const std::string kEarned = "# vantor settings 1\ndesertUnlocked=1\nremoveADS=1\nsensitivity=20\n";

// ---------------------------------------------------------------------------------------------
// A store that cannot be read is never written over.

struct ReadFault {
    const char* name;
    FileSettingsStorage::ReadStep step;
    int error;
};

class UnreadableFile : public ::testing::TestWithParam<ReadFault> {};

TEST_P(UnreadableFile, KeepsChangesPendingAndTheFileUntouchedUntilItReadsAgain) {
    const ReadFault& f = GetParam();
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    writeFile(path, kEarned);
    auto storage = std::make_unique<FileSettingsStorage>(path);
    auto* raw = storage.get();
    raw->failRead = [&](FileSettingsStorage::ReadStep s) { return s == f.step ? f.error : 0; };
    LogCapture log;
    SettingsStore store(std::move(storage), debugLog);
    EXPECT_TRUE(store.unreadable());
    EXPECT_FALSE(store.hasKey("desertUnlocked"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(std::strerror(f.error)), std::string::npos) << log.lines[0];

    store.setInt("sensitivity", 5);
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(readFile(path), kEarned);
    EXPECT_EQ(store.getInt("sensitivity"), 5);

    // The fault passes (a file handle freed, a disk back): the change lands on top of what was there.
    raw->failRead = nullptr;
    EXPECT_TRUE(store.save());
    EXPECT_FALSE(store.unreadable());
    EXPECT_EQ(store.getInt("desertUnlocked"), 1);
    auto again = SettingsStore(std::make_unique<FileSettingsStorage>(path), debugLog);
    EXPECT_EQ(again.getInt("desertUnlocked"), 1);
    EXPECT_EQ(again.getInt("removeADS"), 1);
    EXPECT_EQ(again.getInt("sensitivity"), 5);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, UnreadableFile,
                         ::testing::Values(ReadFault{"permission", FileSettingsStorage::ReadStep::Open, EACCES},
                                           ReadFault{"tooManyFiles", FileSettingsStorage::ReadStep::Open, EMFILE},
                                           ReadFault{"ioErrorOnOpen", FileSettingsStorage::ReadStep::Open, EIO},
                                           ReadFault{"ioErrorOnRead", FileSettingsStorage::ReadStep::Read, EIO}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// Any storage, such as the browser's local storage throwing on read, gets the same care from the store.
struct ThrowingStorage : SettingsStorage {
    std::string text;
    bool readFails = true;
    int writes = 0;
    std::optional<std::string> read(std::string& error) override {
        if (readFails) {
            error = "local storage cannot be read";
            return std::nullopt;
        }
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    }
    bool write(std::string_view t, std::string&) override {
        ++writes;
        text = std::string(t);
        return true;
    }
};

TEST(SettingsStore, AStorageThatFailsToReadIsNeverWrittenOver) {
    auto storage = std::make_unique<ThrowingStorage>();
    auto* raw = storage.get();
    raw->text = kEarned;
    SettingsStore store(std::move(storage), debugLog);
    store.setInt("sensitivity", 5);
    store.deleteKey("aliasing");
    EXPECT_FALSE(store.save());
    EXPECT_EQ(raw->writes, 0);
    EXPECT_EQ(raw->text, kEarned);
    raw->readFails = false;
    EXPECT_TRUE(store.save());
    auto merged = SettingsStore::parse(raw->text);
    EXPECT_EQ(merged.values.at("desertUnlocked"), 1);
    EXPECT_EQ(merged.values.at("removeADS"), 1);
    EXPECT_EQ(merged.values.at("sensitivity"), 5);
}

// ---------------------------------------------------------------------------------------------
// Two copies of the game saving at once.

// Copy A stops before each step of its save while copy B tries to save in between; every file on disk is
// whole, and in the end both copies' changes are there.
class TwoWriters : public ::testing::TestWithParam<int> {};

TEST_P(TwoWriters, InterleavedStepByStepNeitherTearsTheFileNorLosesTheOthersChanges) {
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    writeFile(path, kEarned);
    auto storageA = std::make_unique<FileSettingsStorage>(path);
    auto storageB = std::make_unique<FileSettingsStorage>(path);
    auto* rawA = storageA.get();
    storageB->lockWaitSeconds = 0;
    SettingsStore a(std::move(storageA));
    SettingsStore b(std::move(storageB));
    a.setInt("farmingUnlocked", 1);
    a.setInt("graphics", 0);
    b.setInt("pumpkinSkin", 1);
    b.setInt("sensitivity", 7);

    LogCapture log;
    int calls = 0;
    bool bSavedInside = true;
    std::string seenInside;
    rawA->crashBefore = [&](FileSettingsStorage::Step) {
        if (calls++ == GetParam()) {
            bSavedInside = b.save();
            seenInside = readFile(path);
        }
        return true;
    };
    EXPECT_TRUE(a.save());
    EXPECT_FALSE(bSavedInside) << "B wrote while A was half way through its save";
    EXPECT_TRUE(b.hasPendingChanges());
    EXPECT_EQ(seenInside, kEarned);
    EXPECT_TRUE(b.save());

    const std::string text = readFile(path);
    auto parsed = SettingsStore::parse(text);
    EXPECT_EQ(parsed.dropped, 0) << text;
    for (const char* key : {"desertUnlocked", "removeADS", "farmingUnlocked", "pumpkinSkin"})
        EXPECT_EQ(parsed.values[key], 1) << key << " in\n" << text;
    EXPECT_EQ(parsed.values["graphics"], 0);
    EXPECT_EQ(parsed.values["sensitivity"], 7);
    // Nothing of either save is left lying in the folder but the lock.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(e.path().filename() == "settings.txt" || e.path().filename() == "settings.txt.lock") << e.path();
}

// Steps of A: open temp, first half of the write, second half, flush, close, rename.
INSTANTIATE_TEST_SUITE_P(EveryStep, TwoWriters, ::testing::Range(0, 6));

TEST(SettingsStore, TwoCopiesRunningTogetherKeepEachOthersUnlocks) {
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    writeFile(path, kEarned);
    SettingsStore first(std::make_unique<FileSettingsStorage>(path), debugLog);
    SettingsStore second(std::make_unique<FileSettingsStorage>(path), debugLog);
    first.setInt("endermanSkin", 1);
    ASSERT_TRUE(first.save());
    second.setInt("sensitivity", 3);
    second.deleteKey("removeADS");
    ASSERT_TRUE(second.save());
    EXPECT_EQ(second.getInt("endermanSkin"), 1);  // the second copy now sees the first one's unlock
    SettingsStore after(std::make_unique<FileSettingsStorage>(path), debugLog);
    EXPECT_EQ(after.getInt("endermanSkin"), 1);
    EXPECT_EQ(after.getInt("desertUnlocked"), 1);
    EXPECT_EQ(after.getInt("sensitivity"), 3);
    EXPECT_FALSE(after.hasKey("removeADS"));
}

// Two writers and a reader on threads, a fixed number of saves each: every read is a whole store.
TEST(SettingsStore, TwoWritersAndAReaderNeverSeeATornFile) {
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    writeFile(path, kEarned);
    constexpr int kSaves = 60;
    std::atomic<int> running{2};
    std::atomic<int> failedSaves{0};
    auto writer = [&](std::string name) {
        SettingsStore store(std::make_unique<FileSettingsStorage>(path), debugLog);
        for (int i = 1; i <= kSaves; ++i) {
            // The pair is written together: a read that shows one without the other is torn.
            store.setInt(name + ".count", i);
            store.setInt(name + ".check", -i);
            if (!store.save()) ++failedSaves;
        }
        --running;
    };
    std::vector<std::string> bad;
    int reads = 0;
    std::thread w1(writer, "one"), w2(writer, "two");
    FileSettingsStorage reader(path);
    while (running.load() > 0 || reads == 0) {
        std::string error;
        auto text = reader.read(error);
        ++reads;
        if (!text || !error.empty()) {
            bad.push_back("no text: " + error);
            continue;
        }
        auto r = SettingsStore::parse(*text);
        bool whole = r.dropped == 0 && r.values["desertUnlocked"] == 1 && r.values["removeADS"] == 1;
        for (const char* n : {"one", "two"})
            whole = whole && r.values[std::string(n) + ".count"] == -r.values[std::string(n) + ".check"];
        if (!whole) bad.push_back(*text);
    }
    w1.join();
    w2.join();
    EXPECT_EQ(failedSaves.load(), 0);
    EXPECT_TRUE(bad.empty()) << bad.size() << " bad reads of " << reads << ", first:\n" << bad.front();
    SettingsStore after(std::make_unique<FileSettingsStorage>(path), debugLog);
    EXPECT_EQ(after.getInt("one.count"), kSaves);
    EXPECT_EQ(after.getInt("two.count"), kSaves);
    EXPECT_EQ(after.getInt("desertUnlocked"), 1);
}

// ---------------------------------------------------------------------------------------------
// Saving edges.

TEST(SettingsStore, ADirectoryInPlaceOfTheTemporaryFileDoesNotBlockSaving) {
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    fs::create_directories(FileSettingsStorage(path).tempPath());
    SettingsStore store(std::make_unique<FileSettingsStorage>(path), debugLog);
    store.setInt("desertUnlocked", 1);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(SettingsStore(std::make_unique<FileSettingsStorage>(path), debugLog).getInt("desertUnlocked"), 1);
}

TEST(SettingsStore, ASaveThatKeepsFailingIsLoggedOnce) {
    vtest::TempDir dir;
    const auto blocker = dir.file("not-a-folder");
    writeFile(blocker, "x");
    SettingsStore store(std::make_unique<FileSettingsStorage>(blocker + "/settings.txt"), debugLog);
    store.setInt("pumpkinSkin", 1);
    LogCapture log;
    // Quitting saves from the lost focus, the quit event and the engine's end.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(store.save());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(store.hasPendingChanges());
}

TEST(SettingsStore, ADamagedFileIsWrittenCleanAtTheNextSaveWithoutAnyChange) {
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    writeFile(path, "# vantor settings 1\ndesertUnlocked=1\ngraph\x01ics=2\nmusicVolume=7\nfarmingUnl");
    SettingsStore store(std::make_unique<FileSettingsStorage>(path), debugLog);
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_TRUE(store.save());
    auto clean = SettingsStore::parse(readFile(path));
    EXPECT_EQ(clean.dropped, 0);
    EXPECT_EQ(clean.values, (std::map<std::string, std::int32_t, std::less<>>{{"desertUnlocked", 1}, {"musicVolume", 7}}));
    EXPECT_FALSE(SettingsStore(std::make_unique<FileSettingsStorage>(path), debugLog).hasPendingChanges());
}

}  // namespace
