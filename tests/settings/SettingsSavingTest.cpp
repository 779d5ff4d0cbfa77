// What the player earned survives a store that cannot be read, two copies saving at once, things in the
// way of a save, and damaged files.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "harness/EngineHarness.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The stream flushes and closes when it goes out of scope, so the bytes are in the file by the
// time the caller opens a store on it. Binary mode keeps line breaks and control bytes as given.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// A missing file reads as an empty string, not as an error, so comparing the result with kEarned
// also fails when the file has gone.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Registers its own address with the log, so it must not be copied or moved while alive. The
// destructor clears the sink and does not put back an earlier one, so two captures must not
// overlap. Where it is declared in a test decides which lines are counted: before the store to
// include those from loading, after it to leave them out.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        setLogSink([](std::string_view l, void* u) { static_cast<LogCapture*>(u)->lines.emplace_back(l); }, this);
    }
    ~LogCapture() { setLogSink(nullptr, nullptr); }
};

// The starting content for many tests here. The unlocks stand for what must survive, while
// sensitivity=20 is the value that tests change, or leave alone to see it come back.
const std::string kEarned = "# vantor settings 1\ndesertUnlocked=1\nremoveADS=1\nsensitivity=20\n";

// ---------------------------------------------------------------------------------------------
// A store that cannot be read is never written over.

struct ReadFault {
    // Becomes the suffix of the test's name, so it has to be unique in its table and hold only
    // letters, digits and underscores.
    const char* name;
    FileSettingsStorage::ReadStep step;
    int error;
};

class UnreadableFile : public ::testing::TestWithParam<ReadFault> {};

// Loading fails at one step with a chosen errno, and the store must then hold its changes in
// memory without touching the file. Once reading works, the next save has to read the file first
// and lay the change over it: the unlocks come from disk, and sensitivity goes from 20 to 5.
TEST_P(UnreadableFile, KeepsChangesPendingAndTheFileUntouchedUntilItReadsAgain) {
    const ReadFault& f = GetParam();
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    writeFile(path, kEarned);
    auto storage = std::make_unique<FileSettingsStorage>(path);
    // The store takes ownership of the storage, so this plain pointer is the way to change the
    // hooks later. It is valid only as long as the store lives.
    auto* raw = storage.get();
    // The hook returns an errno to make that step fail, or 0 to let it go on. It must be set
    // before the store is built, because the constructor already reads.
    raw->failRead = [&](FileSettingsStorage::ReadStep s) { return s == f.step ? f.error : 0; };
    LogCapture log;
    SettingsStore store(std::move(storage), debugLog);
    EXPECT_TRUE(store.unreadable());
    EXPECT_FALSE(store.hasKey("desertUnlocked"));
    // This has to be an ASSERT, since the next line indexes the first element.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(std::strerror(f.error)), std::string::npos) << log.lines[0];

    store.setInt("sensitivity", 5);
    // Saving twice shows that a refused save leaves the store in a state where the next one is
    // refused too, not one where the second attempt writes over the file.
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(readFile(path), kEarned);
    EXPECT_EQ(store.getInt("sensitivity"), 5);

    // The fault passes (a file handle freed, a disk back): the change lands on top of what was there.
    raw->failRead = nullptr;
    EXPECT_TRUE(store.save());
    EXPECT_FALSE(store.unreadable());
    // The store had no such key after its failed load, so this value can only have come from the
    // read made during the save.
    EXPECT_EQ(store.getInt("desertUnlocked"), 1);
    auto again = SettingsStore(std::make_unique<FileSettingsStorage>(path), debugLog);
    EXPECT_EQ(again.getInt("desertUnlocked"), 1);
    EXPECT_EQ(again.getInt("removeADS"), 1);
    EXPECT_EQ(again.getInt("sensitivity"), 5);
}

// A file that does not exist is not among these faults: other tests here treat that as an empty
// store which may be written.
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
        // Failure is told by the error text together with an empty result. An empty result without
        // error text, as for empty text below, means that nothing is stored yet, and then writing
        // is allowed.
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
    // The stored text holds no such key, so this pending delete must neither let the refused save
    // through nor disturb the later merge.
    store.deleteKey("aliasing");
    EXPECT_FALSE(store.save());
    // Counting the calls catches even a write that happened to put back the same text, which
    // comparing the text would miss.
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

// B's whole save runs inside A's hook, on the same thread, so the interleaving is the same on each
// run. With parameter 2, the first two steps pass and B tries just before the third. B must be
// refused and keep its changes, and its later save must merge them with what A has written by
// then.
TEST_P(TwoWriters, InterleavedStepByStepNeitherTearsTheFileNorLosesTheOthersChanges) {
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    writeFile(path, kEarned);
    auto storageA = std::make_unique<FileSettingsStorage>(path);
    auto storageB = std::make_unique<FileSettingsStorage>(path);
    auto* rawA = storageA.get();
    // A cannot go on to finish its save until B's call returns, so waiting for it would be
    // pointless. With no wait, B gives up at once.
    storageB->lockWaitSeconds = 0;
    SettingsStore a(std::move(storageA));
    SettingsStore b(std::move(storageB));
    a.setInt("farmingUnlocked", 1);
    a.setInt("graphics", 0);
    b.setInt("pumpkinSkin", 1);
    b.setInt("sensitivity", 7);

    LogCapture log;
    int calls = 0;
    // Starts as true so that the test fails if A's save never reaches the chosen step and the
    // hook's branch does not run.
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
    // This holds even for the last step, because the hook is called before the rename and the old
    // file is still in place.
    EXPECT_EQ(seenInside, kEarned);
    EXPECT_TRUE(b.save());

    const std::string text = readFile(path);
    auto parsed = SettingsStore::parse(text);
    EXPECT_EQ(parsed.dropped, 0) << text;
    // Indexing a map with a missing key gives 0, so a lost unlock shows up here as 0 instead of 1.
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

// Both stores load before either saves, so the second one's picture is out of date when it saves.
// It must apply only its own changes, one new value and one delete, to what is on disk now;
// writing out its own picture would lose endermanSkin.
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
    // Counts the writers still at work. Each one subtracts itself after its last save, which ends
    // the reading loop below.
    std::atomic<int> running{2};
    std::atomic<int> failedSaves{0};
    auto writer = [&](std::string name) {
        // Each thread has a store and a storage of its own, so the two meet only through the file,
        // as two processes would. The path is captured by reference and must outlive both threads,
        // which the joins ensure.
        SettingsStore store(std::make_unique<FileSettingsStorage>(path), debugLog);
        for (int i = 1; i <= kSaves; ++i) {
            // The pair is written together: a read that shows one without the other is torn.
            store.setInt(name + ".count", i);
            // For i = 7 the file gets a count of 7 and a check of -7, so a reader can tell a whole
            // pair without knowing how far the writer has come.
            store.setInt(name + ".check", -i);
            if (!store.save()) ++failedSaves;
        }
        --running;
    };
    std::vector<std::string> bad;
    int reads = 0;
    std::thread w1(writer, "one"), w2(writer, "two");
    FileSettingsStorage reader(path);
    // The second condition forces at least one read, even if both writers finish before the loop
    // starts.
    while (running.load() > 0 || reads == 0) {
        std::string error;
        auto text = reader.read(error);
        ++reads;
        // The file exists before the threads start, so a missing file is as bad as a read error:
        // it would mean that a save leaves a gap between the old file and the new one.
        if (!text || !error.empty()) {
            bad.push_back("no text: " + error);
            continue;
        }
        auto r = SettingsStore::parse(*text);
        // Before a writer's first save both of its keys are missing and read as 0, and 0 equals
        // -0, so the pair check below passes then too.
        bool whole = r.dropped == 0 && r.values["desertUnlocked"] == 1 && r.values["removeADS"] == 1;
        for (const char* n : {"one", "two"})
            whole = whole && r.values[std::string(n) + ".count"] == -r.values[std::string(n) + ".check"];
        if (!whole) bad.push_back(*text);
    }
    w1.join();
    w2.join();
    EXPECT_EQ(failedSaves.load(), 0);
    // The message after the macro is evaluated only when the check fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(bad.empty()) << bad.size() << " bad reads of " << reads << ", first:\n" << bad.front();
    SettingsStore after(std::make_unique<FileSettingsStorage>(path), debugLog);
    // Each writer's last count must still be there although the other was saving too, so no save
    // may write back an old value of the other's keys.
    EXPECT_EQ(after.getInt("one.count"), kSaves);
    EXPECT_EQ(after.getInt("two.count"), kSaves);
    EXPECT_EQ(after.getInt("desertUnlocked"), 1);
}

// ---------------------------------------------------------------------------------------------
// Saving edges.

TEST(SettingsStore, ADirectoryInPlaceOfTheTemporaryFileDoesNotBlockSaving) {
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    // The name comes from the storage itself, so the test does not have to repeat how it is
    // formed. A directory under that name cannot be opened for writing as a file.
    fs::create_directories(FileSettingsStorage(path).tempPath());
    SettingsStore store(std::make_unique<FileSettingsStorage>(path), debugLog);
    store.setInt("desertUnlocked", 1);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(SettingsStore(std::make_unique<FileSettingsStorage>(path), debugLog).getInt("desertUnlocked"), 1);
}

// The parent of the settings path is a plain file, so no save can succeed. The capture starts
// after the store is built, and so the single expected line belongs to the three saves alone.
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
    // Two lines are bad here: one has a control byte inside its key, and the last is cut off
    // before its equals sign. The two good ones must be all that is left after the save.
    writeFile(path, "# vantor settings 1\ndesertUnlocked=1\ngraph\x01ics=2\nmusicVolume=7\nfarmingUnl");
    SettingsStore store(std::make_unique<FileSettingsStorage>(path), debugLog);
    // Dropping lines while loading is enough to mark the store as changed, which is why save()
    // writes here without any setInt before it.
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_TRUE(store.save());
    auto clean = SettingsStore::parse(readFile(path));
    EXPECT_EQ(clean.dropped, 0);
    EXPECT_EQ(clean.values, (std::map<std::string, std::int32_t, std::less<>>{{"desertUnlocked", 1}, {"musicVolume", 7}}));
    // A clean file must not count as changed, or each start would rewrite it.
    EXPECT_FALSE(SettingsStore(std::make_unique<FileSettingsStorage>(path), debugLog).hasPendingChanges());
}

// ---------------------------------------------------------------------------------------------
// Whatever else the file holds, the earned keys stay.

const std::string kEveryEarnedKey =
    "desertUnlocked=1\nfarmingUnlocked=1\npumpkinSkin=1\nendermanSkin=1\nremoveADS=1\nskinSelected=2\n";
// The keys whose value is 1 in the text above. The tests check skinSelected separately, because
// its value is 2.
const char* const kEarnedKeys[] = {"desertUnlocked", "farmingUnlocked", "pumpkinSkin", "endermanSkin", "removeADS"};

// Adds whole lines until the size is reached, so the result can be longer than asked by less than
// one line. With 0 it is the header alone.
std::string commentLines(std::size_t bytes) {
    std::string out = "# vantor settings 1\n";
    while (out.size() < bytes) out += "# a note someone left in the file, one of very many\n";
    return out;
}

struct BigFile {
    const char* name;
    std::string bytes;
    bool readWhole;  ///< false: too large to read, so left exactly as it is
};

class FileWithMuchElse : public ::testing::TestWithParam<BigFile> {};

// The same steps run for both outcomes, and readWhole says which one is due. A file over the limit
// must count as unreadable, not as one cut short: if the store took the part it had read for the
// whole, the next save would drop the unlocks behind it.
TEST_P(FileWithMuchElse, NeverLosesTheEarnedKeysAfterIt) {
    const BigFile& f = GetParam();
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    writeFile(path, f.bytes);
    LogCapture log;
    SettingsStore store(std::make_unique<FileSettingsStorage>(path), debugLog);
    if (f.readWhole) {
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        for (const char* key : kEarnedKeys) EXPECT_EQ(store.getInt(key), 1) << key;
        EXPECT_EQ(store.getInt("skinSelected"), 2);
    } else {
        // Loading logs this first line. The two refused saves further down add one more between
        // them, which makes the two lines expected at the end.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("larger than"), std::string::npos) << log.lines[0];
    }
    // The player changes the volume and presses Back, twice.
    store.setInt("musicVolume", 3);
    EXPECT_EQ(store.save(), f.readWhole);
    store.setInt("musicVolume", 5);
    EXPECT_EQ(store.save(), f.readWhole);
    if (f.readWhole) {
        auto parsed = SettingsStore::parse(readFile(path));
        for (const char* key : kEarnedKeys) EXPECT_EQ(parsed.values[key], 1) << key;
        EXPECT_EQ(parsed.values["skinSelected"], 2);
        EXPECT_EQ(parsed.values["musicVolume"], 5);
    } else {
        EXPECT_EQ(readFile(path), f.bytes) << "a file that was not read was written over";
        EXPECT_EQ(log.lines.size(), 2u) << "the refused saves are logged once";
        EXPECT_TRUE(store.hasPendingChanges());
    }
}

// The unlocks stand behind the filler except in the third row, where they come first. In the last
// row the filler alone already reaches the limit, so the unlocks after it push the file over.
INSTANTIATE_TEST_SUITE_P(
    Table, FileWithMuchElse,
    ::testing::Values(
        // 100,000 comment lines before the unlocks: about 5 MB.
        BigFile{"hundredThousandCommentLines", commentLines(0) + [] {
                    std::string c;
                    for (int i = 0; i < 100000; ++i) c += "# a note someone left in the file\n";
                    return c;
                }() + kEveryEarnedKey, true},
        BigFile{"justOverTheOldCut", commentLines(64 * 1024 + 1) + kEveryEarnedKey, true},
        BigFile{"earnedKeysFirstThenMuchElse", kEveryEarnedKey + commentLines(3 * 1024 * 1024), true},
        BigFile{"tooLargeToRead", commentLines(FileSettingsStorage::kMaxFileBytes) + kEveryEarnedKey, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

// ---------------------------------------------------------------------------------------------
// The store taken away while the game runs.

// Browser storage as a tab sees it: another tab, or the player clearing the site's data, may empty it
// at any time.
struct PageStorage : SettingsStorage {
    // No value means that nothing is stored. The read below never sets an error, so to the store
    // cleared data looks like an absent file, not a failed read.
    std::optional<std::string> text;
    std::optional<std::string> read(std::string&) override { return text; }
    bool write(std::string_view t, std::string&) override {
        text = std::string(t);
        return true;
    }
};

// An absent file is no fault, so the save goes ahead, but there is nothing on disk to merge with.
// The store has to write everything it knows: sensitivity was never set in this run, and its 20
// can only come from what was loaded at the start.
TEST(SettingsStore, AFileDeletedWhileTheGameRunsIsWrittenBackWhole) {
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    writeFile(path, kEarned);
    SettingsStore store(std::make_unique<FileSettingsStorage>(path), debugLog);
    store.setInt("farmingUnlocked", 1);  // earned in this run, not saved yet
    fs::remove(path);
    store.setInt("musicVolume", 6);
    ASSERT_TRUE(store.save());
    SettingsStore after(std::make_unique<FileSettingsStorage>(path));
    for (const char* key : {"desertUnlocked", "removeADS", "farmingUnlocked"}) EXPECT_EQ(after.getInt(key), 1) << key;
    EXPECT_EQ(after.getInt("sensitivity"), 20);
    EXPECT_EQ(after.getInt("musicVolume"), 6);
    // Deleted again after that save: the next one brings back everything, not only its own change.
    fs::remove(path);
    store.setInt("musicVolume", 2);
    ASSERT_TRUE(store.save());
    auto parsed = SettingsStore::parse(readFile(path));
    for (const char* key : {"desertUnlocked", "removeADS", "farmingUnlocked"}) EXPECT_EQ(parsed.values[key], 1) << key;
    EXPECT_EQ(parsed.values["musicVolume"], 2);
}

TEST(SettingsStore, StorageClearedUnderARunningTabIsWrittenBackWholeAndANewerValueStillWins) {
    auto storage = std::make_unique<PageStorage>();
    auto* raw = storage.get();
    raw->text = kEarned;
    SettingsStore tab(std::move(storage));
    raw->text.reset();  // the site's data cleared
    tab.setInt("sensitivity", 5);
    ASSERT_TRUE(tab.save());
    auto parsed = SettingsStore::parse(*raw->text);
    EXPECT_EQ(parsed.values["desertUnlocked"], 1);
    EXPECT_EQ(parsed.values["removeADS"], 1);
    EXPECT_EQ(parsed.values["sensitivity"], 5);
    // Another tab saved a newer value of a key this one only read: the newer one stays.
    raw->text = "# vantor settings 1\ndesertUnlocked=1\nremoveADS=1\nsensitivity=5\ngraphics=0\n";
    // The stored text now has graphics=0, which this tab never set, so the merge has to take it
    // over from the storage.
    tab.setInt("musicVolume", 9);
    ASSERT_TRUE(tab.save());
    parsed = SettingsStore::parse(*raw->text);
    EXPECT_EQ(parsed.values["graphics"], 0);
    EXPECT_EQ(parsed.values["musicVolume"], 9);
    // A key this run deleted stays deleted, though it knew it at start.
    tab.deleteKey("sensitivity");
    // The stored text still holds sensitivity=5 at this point, so the delete has to be applied to
    // what the save reads back.
    ASSERT_TRUE(tab.save());
    EXPECT_EQ(SettingsStore::parse(*raw->text).values.count("sensitivity"), 0u);
}

// ---------------------------------------------------------------------------------------------
// A fault that stays is told once, by its real cause.

// Runs `body` in a child process as a player would (not as root, whom no permission stops) and hands
// back the debug-log lines it wrote.
std::vector<std::string> logAsAPlayer(const std::function<void()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return {"pipe failed"};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The group has to change before the user: once the user is no longer root, the process
        // may not change its group. When the tests do not run as root, nothing needs to be
        // dropped.
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(3);
        }
        std::string out;
        setLogSink([](std::string_view l, void* u) { *static_cast<std::string*>(u) += std::string(l) + "\n"; }, &out);
        body();
        setLogSink(nullptr, nullptr);
        // The child leaves through _exit, so it runs none of the exit handlers and flushes none of
        // the buffers it copied from the test process. A short write ends in code 4, so cut-off
        // output is not taken for the full log.
        ssize_t n = ::write(fds[1], out.data(), out.size());
        ::_exit(n == static_cast<ssize_t>(out.size()) ? 0 : 4);
    }
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    // Reading ends only when no write end is open, which is why the parent closes its own first.
    // It also reads before it waits: a child with more output than the pipe holds would otherwise
    // block forever.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The number shown is the raw wait status, not the exit code: on Linux, exit code 3 appears as
    // 768.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {"the player's process failed: " + std::to_string(status)};
    std::vector<std::string> lines;
    // Takes the text between line breaks, so "a\nb\n" gives "a" and "b". Anything after the last
    // break would be left out, but the child ends each line with one.
    for (std::size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(text.substr(at, nl - at));
    return lines;
}

struct ReadOnlyFolder {
    const char* name;
    bool lockFileThere;  ///< an earlier run, before the folder became read-only, left its lock file
};

class ReadOnlySettingsFolder : public ::testing::TestWithParam<ReadOnlyFolder> {};

TEST_P(ReadOnlySettingsFolder, SavesAreRefusedWithTheRealCauseLoggedOnce) {
    vtest::TempDir dir;
    const auto folder = dir.path() / "Vantor";
    fs::create_directories(folder);
    const auto path = (folder / "settings.txt").string();
    writeFile(path, kEarned);
    if (GetParam().lockFileThere) writeFile(FileSettingsStorage(path).lockPath(), "");
    // Read and search permission without write: settings.txt can still be opened, but nothing can
    // be created, renamed or removed in the folder.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const auto lines = logAsAPlayer([&] {
        SettingsStore store(std::make_unique<FileSettingsStorage>(path), debugLog);
        // An unexpected result is reported as an extra log line, which then breaks the check for
        // exactly one line in the parent.
        if (store.getInt("desertUnlocked") != 1) debugLog("the unlock was not read");
        // Back from the options, a match's pause, the quit: three saves, one fault.
        for (int i = 0; i < 3; ++i) {
            store.setInt("musicVolume", i);
            if (store.save()) debugLog("a save into a read-only folder succeeded");
        }
    });
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find(std::strerror(EACCES)), std::string::npos) << lines[0];
    // ENOENT would blame something missing, while the folder is there and refuses to be written.
    EXPECT_EQ(lines[0].find(std::strerror(ENOENT)), std::string::npos) << lines[0];
    EXPECT_EQ(readFile(path), kEarned);
    // Without write permission a user other than root could not remove the files in the folder
    // afterwards.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
}

INSTANTIATE_TEST_SUITE_P(Both, ReadOnlySettingsFolder,
                         ::testing::Values(ReadOnlyFolder{"noLockFile", false}, ReadOnlyFolder{"lockFileLeft", true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

class FullDisk : public ::testing::TestWithParam<FileSettingsStorage::Step> {};

TEST_P(FullDisk, IsLoggedOnceWhateverTheTemporaryFileIsCalled) {
    vtest::TempDir dir;
    const auto path = dir.file("settings.txt");
    writeFile(path, kEarned);
    auto storage = std::make_unique<FileSettingsStorage>(path);
    auto* raw = storage.get();
    // The hook returns an errno for the chosen step and 0 for the others, so the steps before it
    // really run and may leave a temporary file to clean up.
    raw->failWrite = [&](FileSettingsStorage::Step s) { return s == GetParam() ? ENOSPC : 0; };
    SettingsStore store(std::move(storage), debugLog);
    LogCapture log;
    // Each round sets a new value, so every save has something to write. Nothing that differs
    // between the attempts may make the same fault count as a new one.
    for (int i = 0; i < 4; ++i) {
        store.setInt("musicVolume", i);
        EXPECT_FALSE(store.save());
    }
    ASSERT_EQ(log.lines.size(), 1u) << ::testing::PrintToString(log.lines);
    EXPECT_NE(log.lines[0].find(std::strerror(ENOSPC)), std::string::npos) << log.lines[0];
    EXPECT_EQ(readFile(path), kEarned);
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(e.path().filename() == "settings.txt" || e.path().filename() == "settings.txt.lock") << e.path();
    // Room again: the pending change lands on top of the unlocks.
    raw->failWrite = nullptr;
    EXPECT_TRUE(store.save());
    // The last round of the loop set 3, so the pending value is the newest one and not the first
    // that failed.
    EXPECT_EQ(SettingsStore(std::make_unique<FileSettingsStorage>(path), debugLog).getInt("musicVolume"), 3);
    EXPECT_EQ(SettingsStore(std::make_unique<FileSettingsStorage>(path), debugLog).getInt("desertUnlocked"), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryWriteStep, FullDisk,
                         ::testing::Values(FileSettingsStorage::Step::OpenTemp, FileSettingsStorage::Step::Write,
                                           FileSettingsStorage::Step::Flush));

}  // namespace
