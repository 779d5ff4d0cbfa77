/*
 * Checks how the settings store loads, changes and saves integer values, using real files in a
 * temporary folder. A typical test opens a store with openStore, changes keys, saves, and opens
 * another store on the same path, because only a fresh one shows what reached the disk.
 * InterruptedSave stops a save at a chosen step through the storage's hook, and CorruptFile runs a
 * table of odd and damaged files through loading. Log lines are counted through LogCapture, which
 * has to exist before the step that is expected to log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "harness/EngineHarness.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Binary mode matters for the table below, whose rows tell carriage returns from line feeds and
// contain zero bytes.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Collects debug-log lines while alive.
struct LogCapture {
    // Copies of the text, because the sink is handed only a view of each line.
    std::vector<std::string> lines;
    LogCapture() {
        setLogSink([](std::string_view l, void* u) { static_cast<LogCapture*>(u)->lines.emplace_back(l); }, this);
    }
    ~LogCapture() { setLogSink(nullptr, nullptr); }
};

// Loading happens in the constructor, so this call already reads the file and may log. Passing
// debugLog is what brings the store's messages to LogCapture.
SettingsStore openStore(const std::string& path) {
    return SettingsStore(std::make_unique<FileSettingsStorage>(path), debugLog);
}

TEST(SettingsStore, RoundTripThroughTheFile) {
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    {
        auto store = openStore(path);
        EXPECT_FALSE(store.hasKey("graphics"));
        // A missing key reads as 0, the same as a stored 0, so only hasKey can tell the two apart.
        EXPECT_EQ(store.getInt("graphics"), 0);
        store.setInt("graphics", 1);
        store.setInt("musicVolume", 10);
        // The smallest 32-bit value, written as a subtraction because 2147483648 does not fit an
        // int before the minus sign is applied.
        store.setInt("sensitivity", -2147483647 - 1);
        store.setInt("drawDistance", 5);
        // A key set and deleted before the same save must not reach the file.
        store.deleteKey("drawDistance");
        EXPECT_TRUE(store.hasPendingChanges());
        EXPECT_TRUE(store.save());
        EXPECT_FALSE(store.hasPendingChanges());
    }
    auto again = openStore(path);
    EXPECT_EQ(again.getInt("graphics"), 1);
    EXPECT_EQ(again.getInt("musicVolume"), 10);
    EXPECT_EQ(again.getInt("sensitivity"), -2147483647 - 1);
    EXPECT_FALSE(again.hasKey("drawDistance"));
}

TEST(SettingsStore, WritesStayPendingUntilSave) {
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    auto store = openStore(path);
    store.setInt("skinSelected", 2);
    EXPECT_FALSE(fs::exists(path));
    // A second store sees only the disk, so it shows that the value has stayed in the first
    // store's memory.
    auto other = openStore(path);
    EXPECT_FALSE(other.hasKey("skinSelected"));
}

// A crash at any step of a save leaves the old file or the new one, never a mix, and the next start
// reads a complete store.
class InterruptedSave : public ::testing::TestWithParam<int> {};

TEST_P(InterruptedSave, LeavesTheOldFileOrTheNewOneNeverATornOne) {
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    {
        auto store = openStore(path);
        store.setInt("desertUnlocked", 1);
        store.setInt("graphics", 2);
        ASSERT_TRUE(store.save());
    }
    const std::string before = readFile(path);

    auto storage = std::make_unique<FileSettingsStorage>(path);
    auto* raw = storage.get();
    int calls = 0;
    const int crashAt = GetParam();
    // Returning false ends the save at that step. With crashAt = 2 the hook answers true, true,
    // false, so the save stops before the third step.
    raw->crashBefore = [&](FileSettingsStorage::Step) { return calls++ != crashAt; };
    SettingsStore store(std::move(storage), debugLog);
    store.setInt("farmingUnlocked", 1);
    store.setInt("graphics", 0);
    LogCapture log;
    const bool saved = store.save();
    EXPECT_FALSE(saved);
    EXPECT_TRUE(store.hasPendingChanges());  // kept for the next try

    // "Restart": what is on disk is exactly the old store.
    EXPECT_EQ(readFile(path), before);
    auto after = openStore(path);
    EXPECT_EQ(after.getInt("desertUnlocked"), 1);
    EXPECT_EQ(after.getInt("graphics"), 2);
    EXPECT_FALSE(after.hasKey("farmingUnlocked"));

    // A later save succeeds over whatever the crash left behind.
    raw->crashBefore = nullptr;
    // The same store tries again, so this also shows that its pending changes are complete: both
    // new values arrive, and the older unlock stays beside them.
    EXPECT_TRUE(store.save());
    auto latest = openStore(path);
    EXPECT_EQ(latest.getInt("farmingUnlocked"), 1);
    EXPECT_EQ(latest.getInt("desertUnlocked"), 1);
    EXPECT_EQ(latest.getInt("graphics"), 0);
}

// Steps: open temp, first half of the write, second half, flush, close, rename.
INSTANTIATE_TEST_SUITE_P(EveryStep, InterruptedSave, ::testing::Range(0, 6));

struct CorruptCase {
    const char* name;
    std::string bytes;
    std::vector<std::pair<std::string, int>> expect;  // keys that must load with these values
    std::vector<std::string> absent;
    // True if loading drops anything, which includes the earlier of two lines with the same key.
    bool logsDrop;
};

class CorruptFile : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptFile, LoadsWhatIsValidAndDropsTheRestWithOneLogLine) {
    const auto& c = GetParam();
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    writeFile(path, c.bytes);
    LogCapture log;
    auto store = openStore(path);
    for (auto& [k, v] : c.expect) {
        EXPECT_TRUE(store.hasKey(k)) << k;
        EXPECT_EQ(store.getInt(k), v) << k;
    }
    for (auto& k : c.absent) EXPECT_FALSE(store.hasKey(k)) << k;
    // One line at most, however many entries were dropped, so a badly damaged file does not flood
    // the log.
    EXPECT_EQ(log.lines.size(), c.logsDrop ? 1u : 0u);
    // Whatever was read, the store still saves and reads back cleanly.
    store.setInt("graphics", 1);
    EXPECT_TRUE(store.save());
    auto again = openStore(path);
    EXPECT_EQ(again.getInt("graphics"), 1);
}

// A file of exactly the size limit whose last line has no line break: every line of it is whole.
std::string fileOfExactlyTheLimit() {
    std::string head = "# vantor settings 1\ngraphics=1\n";
    const std::string tail = "difficulty=2";
    while (head.size() + tail.size() < FileSettingsStorage::kMaxFileBytes) head += "#\n";
    // The loop can overshoot, so the head is cut back to leave room for one line break and the 12
    // characters of the tail: limit - 13 + 1 + 12 is exactly the limit. The cut falls in the
    // comment filler, where it does no harm.
    head.resize(FileSettingsStorage::kMaxFileBytes - tail.size() - 1);
    return head + "\n" + tail;
}

// The factor 131 is odd, so any 256 steps in a row give each byte value once, beginning with 7,
// 138, 13. The 4000 bytes therefore include line breaks, equals signs and zero bytes, and are the
// same on each run.
std::string garbage() {
    std::string g;
    for (int i = 0; i < 4000; ++i) g.push_back(static_cast<char>((i * 131 + 7) % 256));
    return g;
}

// Some literals need their odd form. A byte order mark directly before a letter that is also a hex
// digit is split into two strings, or the letter would join the escape. The row with a zero byte
// passes its length of 23, since the string would otherwise end at that byte. In the row for
// range, the value that is too large is dropped, while the smallest 32-bit value is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, CorruptFile,
    ::testing::Values(
        CorruptCase{"empty", "", {}, {"graphics"}, false},
        CorruptCase{"valid", "# vantor settings 1\ngraphics=1\nmusicVolume=7\n", {{"graphics", 1}, {"musicVolume", 7}}, {}, false},
        CorruptCase{"crlf", "graphics=1\r\ndifficulty=2\r\n", {{"graphics", 1}, {"difficulty", 2}}, {}, false},
        CorruptCase{"crOnly", "# vantor settings 1\rgraphics=1\rdifficulty=2\r", {{"graphics", 1}, {"difficulty", 2}}, {}, false},
        CorruptCase{"mixedBreaks", "graphics=1\rdifficulty=2\r\n\n\rfpsLimit=1", {{"graphics", 1}, {"difficulty", 2}, {"fpsLimit", 1}}, {}, false},
        CorruptCase{"exactlyTheLimit", fileOfExactlyTheLimit(), {{"graphics", 1}, {"difficulty", 2}}, {}, false},
        CorruptCase{"truncatedLastLine", "graphics=1\nmusicVol", {{"graphics", 1}}, {"musicVol"}, true},
        CorruptCase{"truncatedValue", "graphics=1\ndifficulty=", {{"graphics", 1}}, {"difficulty"}, true},
        CorruptCase{"nonNumeric", "graphics=high\nfpsLimit=1x\nusingGamepad=1\n", {{"usingGamepad", 1}}, {"graphics", "fpsLimit"}, true},
        CorruptCase{"outOfRange", "graphics=99999999999\ndifficulty=-2147483648\n", {{"difficulty", -2147483647 - 1}}, {"graphics"}, true},
        CorruptCase{"duplicateKeysLastWins", "skinSelected=1\nskinSelected=2\n", {{"skinSelected", 2}}, {}, true},
        CorruptCase{"duplicatedUnlockKeepsTheLaterOne", "desertUnlocked=0\ngraphics=1\ndesertUnlocked=1\n", {{"desertUnlocked", 1}, {"graphics", 1}}, {}, true},
        CorruptCase{"byteOrderMarkWithoutHeader", "\xEF\xBB\xBF" "desertUnlocked=1\nfarmingUnlocked=1\n", {{"desertUnlocked", 1}, {"farmingUnlocked", 1}}, {}, false},
        CorruptCase{"byteOrderMarkBeforeHeader", "\xEF\xBB\xBF# vantor settings 1\npumpkinSkin=1\n", {{"pumpkinSkin", 1}}, {}, false},
        CorruptCase{"byteOrderMarkOnlyAtTheStart", "graphics=1\n\xEF\xBB\xBF" "difficulty=2\n", {{"graphics", 1}}, {"difficulty"}, true},
        CorruptCase{"leadingPlus", "farmingUnlocked=+1\nmusicVolume= +7\n", {{"farmingUnlocked", 1}, {"musicVolume", 7}}, {}, false},
        CorruptCase{"plusNotBeforeADigit", "graphics=+-1\ndifficulty=++2\nfpsLimit=+\nusingGamepad=1+\n", {}, {"graphics", "difficulty", "fpsLimit", "usingGamepad"}, true},
        CorruptCase{"hostileKeys", "../../etc=1\nkey with space=2\n=3\nok=4\n", {{"ok", 4}}, {"../../etc"}, true},
        CorruptCase{"veryLongLine", std::string(10000, 'a') + "=1\ngraphics=2\n", {{"graphics", 2}}, {}, true},
        CorruptCase{"garbageBytes", garbage() + "\ngraphics=0\n", {{"graphics", 0}}, {}, true},
        CorruptCase{"nulBytes", std::string("graph\0ics=1\ngraphics=2\n", 23), {{"graphics", 2}}, {}, true},
        CorruptCase{"longFileReadToTheEnd", "graphics=1\n" + std::string(200000, '\n') + "difficulty=2\n", {{"graphics", 1}, {"difficulty", 2}}, {}, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(SettingsStore, ADirectoryWhereTheFileShouldBeNeitherCrashesNorBlocks) {
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    fs::create_directories(path);
    LogCapture log;
    auto store = openStore(path);
    EXPECT_FALSE(store.hasKey("graphics"));
    EXPECT_EQ(log.lines.size(), 1u);
    store.setInt("desertUnlocked", 1);
    // A path that could not be read as a file must not be replaced, so the save is refused and the
    // unlock stays in memory.
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(store.getInt("desertUnlocked"), 1);  // the unlock is still held for this run
}

TEST(SettingsStore, AnUnwritableFolderKeepsChangesPending) {
    vtest::TempDir dir;
    const auto blocker = dir.file("not-a-folder");
    writeFile(blocker, "x");
    LogCapture log;
    auto store = openStore(blocker + "/settings.txt");
    store.setInt("pumpkinSkin", 1);
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(store.hasPendingChanges());
    // Only asks for some line, since opening the store and saving it may each report the bad path.
    EXPECT_FALSE(log.lines.empty());
}

TEST(SettingsStore, AnUnreadableFileStartsFromDefaults) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file; permissions cannot be tested as root";
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    writeFile(path, "graphics=1\n");
    fs::permissions(path, fs::perms::none);
    LogCapture log;
    auto store = openStore(path);
    EXPECT_FALSE(store.hasKey("graphics"));
    EXPECT_EQ(log.lines.size(), 1u);
}

// Each of these keys would damage the text format: the line break would start a second line that
// sets graphics, "a=b" would be split at the wrong equals sign, and an empty key would leave a
// line beginning with one. They are refused in setInt itself, with one log line each, so nothing
// becomes pending.
TEST(SettingsStore, InvalidKeysAreRefusedNotWritten) {
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    LogCapture log;
    auto store = openStore(path);
    store.setInt("evil\ngraphics", 1);
    store.setInt("a=b", 1);
    store.setInt("", 1);
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_EQ(log.lines.size(), 3u);
}

}  // namespace
