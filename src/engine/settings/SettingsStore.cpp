#include "engine/settings/SettingsStore.hpp"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.hpp"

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
// File storage

std::optional<std::string> FileSettingsStorage::read(std::string& error) {
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
    std::string text;
    text.resize(kMaxFileBytes);
    std::size_t got = 0;
    while (got < kMaxFileBytes) {
        ssize_t n = ::read(fd, text.data() + got, kMaxFileBytes - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errnoText(path_.c_str());
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    if (got == kMaxFileBytes) {
        // Cut mid-line by the size limit: the tail of that line could read as a different number.
        std::size_t lastNewline = text.rfind('\n');
        text.resize(lastNewline == std::string::npos ? 0 : lastNewline + 1);
    }
    return text;
}

bool FileSettingsStorage::write(std::string_view text, std::string& error) {
    auto crash = [&](Step s) { return crashBefore && !crashBefore(s); };
    const std::string tmp = tempPath();
    if (crash(Step::OpenTemp)) return false;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errnoText(tmp.c_str());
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
    std::size_t half = text.size() / 2;
    if (crash(Step::Write)) return false;
    if (!writeAll(text.substr(0, half))) {
        error = errnoText(tmp.c_str());
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (crash(Step::Write)) return false;
    if (!writeAll(text.substr(half))) {
        error = errnoText(tmp.c_str());
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (crash(Step::Flush)) return false;
    if (::fsync(fd) != 0) {
        error = errnoText(tmp.c_str());
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (crash(Step::Close)) return false;
    if (::close(fd) != 0) {
        error = errnoText(tmp.c_str());
        ::unlink(tmp.c_str());
        return false;
    }
    if (crash(Step::Rename)) return false;
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        error = errnoText(path_.c_str());
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable: sync the folder that holds the file.
    std::string dir = path_.substr(0, path_.find_last_of('/') == std::string::npos ? 0 : path_.find_last_of('/'));
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The store

SettingsStore::SettingsStore(std::unique_ptr<SettingsStorage> storage) : storage_(std::move(storage)) { reload(); }

void SettingsStore::reload() {
    values_.clear();
    dirty_ = false;
    if (!storage_) return;
    std::string error;
    auto text = storage_->read(error);
    if (!error.empty()) debugLog("Settings: cannot read the store (" + error + "); starting from defaults");
    if (!text) return;
    ParseResult r = parse(*text);
    values_ = std::move(r.values);
    if (r.dropped > 0)
        debugLog("Settings: dropped " + std::to_string(r.dropped) + " invalid line(s) from the store");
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
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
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
        std::int32_t value = 0;
        auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), value);
        if (!validKey(key) || num.empty() || ec != std::errc() || end != num.data() + num.size()) {
            ++r.dropped;
            continue;
        }
        // A key written twice means the file was tampered with or damaged: the first one stands.
        if (!r.values.emplace(std::string(key), value).second) ++r.dropped;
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
        debugLog("Settings: refused a write to an invalid key");
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void SettingsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

bool SettingsStore::save() {
    if (!dirty_) return true;
    if (!storage_) return false;
    std::string error;
    if (!storage_->write(serialize(values_), error)) {
        debugLog("Settings: save failed (" + (error.empty() ? std::string("interrupted") : error) +
                 "); changes kept for the next save");
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
