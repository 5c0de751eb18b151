#include "engine/platform/UserDefault.h"

#include <sqlite3.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/Value.h"

namespace engine {

namespace {

// A plain pointer: the store is closed by destroyInstance at the
// application's end, never by a static destructor after the game has gone.
UserDefault*& instanceSlot() {
    static UserDefault* instance = nullptr;
    return instance;
}

std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& slot = instanceSlot();
    if (!slot) slot = new UserDefault();
    return slot;
}

void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    delete instanceSlot();
    instanceSlot() = nullptr;
}

UserDefault::~UserDefault() { close(); }

void UserDefault::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    select_ = upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool UserDefault::open(std::string* why) {
    if (db_) return true;
    if (tried_) return false;  // failed before: one log line is enough
    tried_ = true;

    FileUtils* files = FileUtils::getInstance();
    const std::string dir = files->getWritablePath();
    if (!files->isDirectoryExist(dir)) files->createDirectory(dir);
    path_ = dir + kFileName;

    auto fail = [&](const char* what, const char* reason) {
        std::string line = "store: " + path_ + " " + what + ": " + (reason ? reason : "out of memory");
        if (why)
            *why = line;
        else
            log("%s", line.c_str());
        close();
        return false;
    };
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return fail("cannot be opened", db_ ? sqlite3_errmsg(db_) : nullptr);
    sqlite3_busy_timeout(db_, 5000);
    const char* setup =
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";
    char* error = nullptr;
    if (sqlite3_exec(db_, setup, nullptr, nullptr, &error) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "SELECT value FROM data WHERE key=?1", -1, &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO data(key, value) VALUES(?1, ?2)", -1, &upsert_,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM data WHERE key=?1", -1, &erase_, nullptr) != SQLITE_OK) {
        const std::string reason = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        return fail("is not usable", reason.c_str());
    }
    return true;
}

bool UserDefault::lookup(const std::string& key, std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open()) return false;
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = false;
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(select_, 0));
        const int size = sqlite3_column_bytes(select_, 0);
        value.assign(text ? text : "", text ? static_cast<size_t>(size) : 0);
        found = true;
    } else if (rc != SQLITE_DONE) {
        log("store: cannot read \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return found;
}

bool UserDefault::write(const char* what, const std::string& key, const std::string* value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open()) {
        ++failedWrites_;
        return false;
    }
    sqlite3_stmt* stmt = value ? upsert_ : erase_;
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) sqlite3_bind_text(stmt, 2, value->data(), static_cast<int>(value->size()), SQLITE_TRANSIENT);
    // One statement outside an explicit transaction is its own transaction:
    // committed (and synced, synchronous=FULL) before sqlite3_step returns.
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) {
        log("store: cannot %s \"%s\": %s", what, key.c_str(), sqlite3_errmsg(db_));
        ++failedWrites_;
        return false;
    }
    return true;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::string value;
    return lookup(key, value) ? value : defaultValue;
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    return write("write", key, &value);
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::string value;
    return lookup(key, value) ? Value(value).asInt() : defaultValue;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    setStringForKey(key, Value(value).asString());
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    std::string value;
    return lookup(key, value) ? Value(value).asFloat() : defaultValue;
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    setStringForKey(key, Value(value).asString());
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::string value;
    return lookup(key, value) ? Value(value).asBool() : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setStringForKey(key, Value(value).asString());
}

void UserDefault::deleteValueForKey(const std::string& key) { write("delete", key, nullptr); }

std::string UserDefault::getFilePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

bool UserDefault::isAvailable() {
    std::lock_guard<std::mutex> lock(mutex_);
    return open();
}

bool UserDefault::checkAvailable(std::string& why) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (db_) return true;
    tried_ = false;  // asked on purpose: try again, quietly
    return open(&why);
}

int UserDefault::failedWrites() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failedWrites_;
}

}  // namespace engine
