#include "engine/settings/SettingsStore.hpp"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>


namespace engine {
namespace {
constexpr std::string_view kHeader = "# vantor settings 1";
constexpr std::size_t kMaxLine = 160;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Storage

bool SettingsStorage::update(const Change& change, std::string& error) {
    auto text = read(error);
    if (!error.empty()) return false;
    return write(change(text), error);
}

// ---------------------------------------------------------------------------------------------
// File storage

std::optional<std::string> FileSettingsStorage::read(std::string& error) {
    auto injected = [&](ReadStep s) {
        int e = failRead ? failRead(s) : 0;
        if (e != 0) errno = e;
        return e != 0;
    };
    int fd = injected(ReadStep::Open) ? -1 : ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) error = errnoText(path_.c_str());
        return std::nullopt;
    }
    struct stat st {};
    // Only a regular file is read: a directory, a pipe or a device in its place would block or lie.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path_ + ": not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    // A file past the limit is not read at all: cut anywhere, it could hide the unlocks after the cut,
    // and a save would then write the file back without them.
    if (st.st_size > static_cast<off_t>(kMaxFileBytes)) {
        error = path_ + " is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        ::close(fd);
        return std::nullopt;
    }
    // Read to the end, one byte past the limit at most: a file that grew since its size was taken is
    // still told from one of exactly the limit.
    std::string text;
    text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (got > kMaxFileBytes) break;
            text.resize(std::min(text.size() * 2, kMaxFileBytes + 1));
        }
        ssize_t n = injected(ReadStep::Read) ? -1 : ::read(fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errnoText(path_.c_str());
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > kMaxFileBytes) {
        error = path_ + " is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return std::nullopt;
    }
    text.resize(got);
    return text;
}

namespace {
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Held for a whole save; the system drops it when the holder dies, so a crash never leaves it stuck.
class SaveLock {
public:
    SaveLock(const std::string& path, double waitSeconds, std::string& error) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // A lock file someone made read-only still locks: flock needs no write access.
        if (fd_ < 0 && errno == EACCES) {
            fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            // No lock file, in a folder that refuses a new one: the cause is the folder's permission,
            // not the missing file the second try could not find.
            if (fd_ < 0 && errno == ENOENT) errno = EACCES;
        }
        if (fd_ < 0) {
            error = errnoText(("cannot create " + path).c_str());
            return;
        }
        // Waits in short naps rather than blocking: a copy that hangs mid-save must not hang this one.
        double waited = 0;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK || waited >= waitSeconds) {
                error = errno == EWOULDBLOCK ? std::string("another copy of the game is saving its settings")
                                             : errnoText(path.c_str());
                ::close(fd_);
                fd_ = -1;
                return;
            }
            ::usleep(500);
            waited += 0.0005;
        }
    }
    ~SaveLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
}  // namespace

void FileSettingsStorage::removeStaleTemps() {
    // Only called under the lock: any temporary file left now is from a save that died half way.
    const std::string folder = folderOf(path_);
    const std::string prefix = tempPath().substr(path_.find_last_of('/') == std::string::npos ? 0 : path_.find_last_of('/') + 1);
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        if (name.substr(0, prefix.size()) != prefix) continue;
        std::string full = folder + "/" + std::string(name);
        struct stat st {};
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(full.c_str());
    }
    ::closedir(d);
}

bool FileSettingsStorage::write(std::string_view text, std::string& error) {
    return update([&](const std::optional<std::string>&) { return std::string(text); }, error);
}

bool FileSettingsStorage::update(const Change& change, std::string& error) {
    SaveLock lock(lockPath(), lockWaitSeconds, error);
    if (!lock.held()) return false;
    std::string readError;
    auto current = read(readError);
    if (!readError.empty()) {
        error = "cannot read " + readError + "; the file is left as it is";
        return false;
    }
    removeStaleTemps();
    return writeLocked(change(current), error);
}

bool FileSettingsStorage::writeLocked(std::string_view text, std::string& error) {
    auto crash = [&](Step s) { return crashBefore && !crashBefore(s); };
    // The test's fault at a step, in place of the system's answer.
    auto fault = [&](Step s) {
        int e = failWrite ? failWrite(s) : 0;
        if (e != 0) errno = e;
        return e != 0;
    };
    if (crash(Step::OpenTemp)) return false;
    // A name of this save's own: another writer, or anything left in the way, cannot share it.
    static std::atomic<unsigned> counter{0};
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = tempPath() + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    // Errors name the temporary files by what they share, not by this save's own ending: a fault that
    // stays (a full disk, a read-only folder) then reads the same at every try and is logged once.
    const std::string tmpName = tempPath() + "-*";
    if (fd >= 0 && fault(Step::OpenTemp)) {
        int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        fd = -1;
        errno = e;
    }
    if (fd < 0) {
        error = errnoText(("cannot create " + tmpName).c_str());
        return false;
    }
    auto writeAll = [&](std::string_view part) {
        while (!part.empty()) {
            ssize_t n = ::write(fd, part.data(), part.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            part.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    };
    auto fail = [&](const std::string& what, bool open) {
        error = errnoText(what.c_str());
        int saved = errno;
        if (open) ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        return false;
    };
    const std::string writing = "cannot write " + tmpName;
    std::size_t half = text.size() / 2;
    if (crash(Step::Write)) return ::close(fd), false;
    if (fault(Step::Write) || !writeAll(text.substr(0, half))) return fail(writing, true);
    if (crash(Step::Write)) return ::close(fd), false;
    if (fault(Step::Write) || !writeAll(text.substr(half))) return fail(writing, true);
    if (crash(Step::Flush)) return ::close(fd), false;
    if (fault(Step::Flush) || ::fsync(fd) != 0) return fail(writing, true);
    if (crash(Step::Close)) return ::close(fd), false;
    if (::close(fd) != 0) return fail(writing, false);
    if (crash(Step::Rename)) return false;
    if (::rename(tmp.c_str(), path_.c_str()) != 0) return fail("cannot replace " + path_, false);
    // Make the rename itself durable: sync the folder that holds the file.
    int dfd = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The store

SettingsStore::SettingsStore(std::unique_ptr<SettingsStorage> storage, LogLine log)
    : storage_(std::move(storage)), log_(std::move(log)) {
    if (!log_)
        log_ = [](std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); };
    reload();
}

void SettingsStore::reload() {
    values_.clear();
    changes_.clear();
    rewrite_ = false;
    unreadable_ = false;
    noteDirty();
    if (!storage_) return;
    std::string error;
    auto text = storage_->read(error);
    if (!error.empty()) {
        // Starting empty and saving later would write only this run's changes over the player's unlocks.
        unreadable_ = true;
        log_("Settings: cannot read the store (" + error +
                 "); starting from defaults, and it is not written over until it can be read");
        return;
    }
    if (!text) return;
    ParseResult r = parse(*text);
    values_ = std::move(r.values);
    if (r.dropped > 0) {
        rewrite_ = true;
        noteDirty();
        log_("Settings: dropped " + std::to_string(r.dropped) +
                 " invalid line(s) from the store; it is written clean at the next save");
    }
}

bool SettingsStore::validKey(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

SettingsStore::ParseResult SettingsStore::parse(std::string_view text) {
    ParseResult r;
    // An editor of another system may put a byte-order mark in front: it is no part of the first key.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty()) {
        // Lines end in LF, CRLF or a lone CR (an editor of another system).
        std::size_t nl = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, nl);
        std::size_t next = nl == std::string_view::npos ? text.size() : nl + 1;
        if (nl != std::string_view::npos && text[nl] == '\r' && nl + 1 < text.size() && text[nl + 1] == '\n') ++next;
        text.remove_prefix(next);
        if (line.size() > kMaxLine) {
            ++r.dropped;
            continue;
        }
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            ++r.dropped;
            continue;
        }
        std::string_view key = trim(line.substr(0, eq));
        std::string_view num = trim(line.substr(eq + 1));
        // A leading '+' is how some tools write a positive number; it is read, once, before a digit.
        if (num.size() > 1 && num.front() == '+' && num[1] >= '0' && num[1] <= '9') num.remove_prefix(1);
        std::int32_t value = 0;
        auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), value);
        if (!validKey(key) || num.empty() || ec != std::errc() || end != num.data() + num.size()) {
            ++r.dropped;
            continue;
        }
        // A key written twice was appended to by hand or by a tool: the last one is the newest, as in
        // any such file, so "desertUnlocked=0" followed by "desertUnlocked=1" keeps the unlock. The file
        // is written clean at the next save.
        if (!r.values.insert_or_assign(std::string(key), value).second) ++r.dropped;
    }
    return r;
}

std::string SettingsStore::serialize(const std::map<std::string, std::int32_t, std::less<>>& values) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [k, v] : values) {
        out += k;
        out += '=';
        out += std::to_string(v);
        out += '\n';
    }
    return out;
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::int32_t SettingsStore::getInt(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
    if (!validKey(key)) {
        log_("Settings: refused a write to an invalid key");
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_.insert_or_assign(std::string(key), value);
    changes_.insert_or_assign(std::string(key), value);
    noteDirty();
}

void SettingsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    changes_.insert_or_assign(std::string(key), std::nullopt);
    noteDirty();
}

bool SettingsStore::save() {
    if (!dirty_) return true;
    if (!storage_) return false;
    std::string error;
    std::map<std::string, std::int32_t, std::less<>> merged;
    // What is stored now wins over what this run read earlier (another copy of the game may have saved
    // since, and a store unreadable at start may have come back), and this run's changes win over both.
    // What this run knows and the store no longer holds is written back: a file deleted, or browser
    // storage cleared, while the game runs comes back whole rather than with only this run's changes.
    bool ok = storage_->update(
        [&](const std::optional<std::string>& current) {
            merged = current ? parse(*current).values : decltype(merged){};
            for (const auto& [k, v] : values_)
                if (changes_.count(k) != 0 || merged.count(k) == 0) merged.insert_or_assign(k, v);
            for (const auto& [k, v] : changes_)
                if (!v) merged.erase(k);
            return serialize(merged);
        },
        error);
    if (!ok) {
        if (error.empty()) error = "interrupted";
        if (error != lastSaveError_)
            log_("Settings: save failed (" + error + "); changes kept for the next save");
        lastSaveError_ = error;
        return false;
    }
    lastSaveError_.clear();
    values_ = std::move(merged);
    changes_.clear();
    rewrite_ = false;
    unreadable_ = false;
    noteDirty();
    return true;
}

}  // namespace engine
