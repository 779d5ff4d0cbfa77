#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// @brief Where the settings text lives: a file, the browser's local storage, memory in tests.
class SettingsStorage {
public:
    virtual ~SettingsStorage() = default;
    /// @brief The stored text, or nullopt when there is none or it cannot be read (reason in `error`).
    virtual std::optional<std::string> read(std::string& error) = 0;
    /// @brief Replaces the stored text as a whole: afterwards the old text or the new one is there,
    /// never a mix. False (reason in `error`) when it could not be written.
    virtual bool write(std::string_view text, std::string& error) = 0;
    /// @brief Reads the stored text and replaces it with `change(text)`, keeping other writers out in
    /// between where the storage can. When the text cannot be read (anything but "there is none") nothing
    /// is written: false, with the reason in `error`.
    using Change = std::function<std::string(const std::optional<std::string>& current)>;
    virtual bool update(const Change& change, std::string& error);
};

/// @brief Keeps the settings in one small file, saved through a temporary file and a rename.
///
/// Every save holds a lock (the file's name + ".lock") for its whole read, merge and rename, and writes a
/// temporary file of its own, so two copies of the game saving at once never tear the file.
class FileSettingsStorage : public SettingsStorage {
public:
    /// @brief The steps of a save, in order; a test can stop a save at any of them.
    enum class Step { OpenTemp, Write, Flush, Close, Rename };
    /// @brief The steps of a read, where a test can make the system fail.
    enum class ReadStep { Open, Read };
    explicit FileSettingsStorage(std::string path) : path_(std::move(path)) {}

    std::optional<std::string> read(std::string& error) override;
    bool write(std::string_view text, std::string& error) override;
    bool update(const Change& change, std::string& error) override;

    /// @brief Test hook: called before each step; returning false stops the save there, as a crash would
    /// (nothing is cleaned up but the lock, which the system drops with a dead process). Write is split in
    /// two halves, so a stop there leaves half a temp file.
    std::function<bool(Step)> crashBefore;
    /// @brief Test hook: an errno value makes that read step fail as the system would (0: no fault).
    std::function<int(ReadStep)> failRead;
    /// @brief Test hook: an errno value makes that step of a save fail as the system would (a full disk
    /// fails OpenTemp, Write or Flush with ENOSPC); 0: no fault. Close and Rename are not faulted.
    std::function<int(Step)> failWrite;
    /// @brief How long a save waits for another copy's save to finish before giving up (kept pending).
    double lockWaitSeconds = 2.0;

    const std::string& path() const { return path_; }
    /// @brief What every temporary file's name starts with; each save adds its own unique ending.
    std::string tempPath() const { return path_ + ".tmp"; }
    std::string lockPath() const { return path_ + ".lock"; }

    /// @brief Largest file that is read. A valid file is a few hundred bytes, but whatever else a player
    /// or a tool left in it (comments, junk) must not hide the unlocks after it, so a file up to this is
    /// read whole; a larger one is not read, and not written over either (the game says so once).
    static constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;

private:
    bool writeLocked(std::string_view text, std::string& error);
    void removeStaleTemps();
    std::string path_;
};

/// @brief Settings kept in memory only: tests, and a device with nowhere to write (they last one run).
class MemorySettingsStorage : public SettingsStorage {
public:
    std::optional<std::string> read(std::string&) override {
        if (text_.empty()) return std::nullopt;
        return text_;
    }
    bool write(std::string_view text, std::string&) override {
        text_ = std::string(text);
        return true;
    }

private:
    std::string text_;
};

/// @brief The per-device store of integers under string keys.
///
/// Writes stay pending until save(). A file that is corrupt, truncated or hostile loads what is valid
/// and drops the rest with one debug-log line; the next save writes it clean. A store that cannot be read
/// (anything but "there is none") is never written over: changes stay in memory and pending.
/// A save merges the pending changes into what is stored at that moment, so a second copy of the game
/// keeps the first one's unlocks, and writes back what this run read that the store no longer holds.
class SettingsStore {
public:
    /// @brief Where the store says what it dropped or could not do, one line at a time. The store sits
    /// below the engine's core, so the core hands it its log (Engine does) rather than the store reaching
    /// up for it; without one, lines go to standard error.
    using LogLine = std::function<void(std::string_view line)>;
    explicit SettingsStore(std::unique_ptr<SettingsStorage> storage, LogLine log = {});

    bool hasKey(std::string_view key) const;
    /// @brief The stored integer, 0 when the key is missing.
    std::int32_t getInt(std::string_view key) const;
    void setInt(std::string_view key, std::int32_t value);
    void deleteKey(std::string_view key);
    /// @brief Writes pending changes to lasting storage. False if they could not be written (they stay
    /// pending and the next save tries again).
    bool save();
    bool hasPendingChanges() const { return dirty_; }
    /// @brief The last read failed for a reason other than "there is none": saves leave the store alone.
    bool unreadable() const { return unreadable_; }

    /// @brief Re-reads the storage, dropping pending changes (tests; a second process).
    void reload();

    /// @brief A key the store accepts: 1..64 of letters, digits, '_', '-' and '.'.
    static bool validKey(std::string_view key);

    struct ParseResult {
        std::map<std::string, std::int32_t, std::less<>> values;
        int dropped = 0;  ///< lines that were not valid entries
    };
    /// @brief Parses the settings text; never fails, keeps every valid line.
    static ParseResult parse(std::string_view text);
    static std::string serialize(const std::map<std::string, std::int32_t, std::less<>>& values);

private:
    void noteDirty() { dirty_ = rewrite_ || !changes_.empty(); }

    std::unique_ptr<SettingsStorage> storage_;
    LogLine log_;
    std::map<std::string, std::int32_t, std::less<>> values_;
    /// What this run changed since the last save: a value, or nullopt for a deleted key.
    std::map<std::string, std::optional<std::int32_t>, std::less<>> changes_;
    bool rewrite_ = false;     // the stored text had lines that were dropped: write it clean
    bool unreadable_ = false;
    bool dirty_ = false;
    std::string lastSaveError_;  // a failure is logged once, not at every try
};

}  // namespace engine
