#include "engine/platform/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/platform/Value.h"

namespace engine {

namespace {

// getInstance() and destroyInstance() are serialised: another thread never
// sees a store half made or half closed by them. The context's own end
// closes the store without this lock, once everything that could reach it
// from another thread (the HTTP worker, the director, the audio) has gone.
std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

// A file of the store (the database, its log or its shared index) that exists
// without its owner's write bit: the store is read-only, whoever runs it.
std::string filePathIn(const std::string& dir) { return dir + UserDefault::kFileName; }

bool markedReadOnly(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    return LazyServiceSlot<UserDefault>::instance();
}

void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    LazyServiceSlot<UserDefault>::end();
}

UserDefault::~UserDefault() { close(); }

void UserDefault::close() {
    // The log goes back into the file. Passive: another program's lock does
    // not hold the close up; the last connection's close removes the log.
    if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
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
    path_ = filePathIn(dir);

    auto fail = [&](const char* what, const char* reason) {
        std::string line = "store: " + path_ + " " + what + ": " + (reason ? reason : "out of memory");
        if (why) *why = line;
        else log("%s", line.c_str());
        close();
        return false;
    };
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return fail("cannot be opened", db_ ? sqlite3_errmsg(db_) : nullptr);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // A write-ahead log: a commit appends to the log and syncs it once
    // (synchronous=FULL), where a rollback journal takes four syncs. A store
    // that cannot take the log (read-only) stays in its own mode; its start
    // check refuses it.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";
    char* error = nullptr;
    if (sqlite3_exec(db_, setup, nullptr, nullptr, &error) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "SELECT value FROM data WHERE key=?1", -1, &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO data(key, value) VALUES(?1, ?2)", -1, &upsert_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM data WHERE key=?1", -1, &erase_, nullptr) != SQLITE_OK) {
        const std::string reason = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        return fail("is not usable", reason.c_str());
    }
    return true;
}

UserDefault::Read UserDefault::readLocked(const std::string& key, std::string& value, std::string* error) {
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    Read result = Read::Missing;
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(select_, 0));
        const int size = sqlite3_column_bytes(select_, 0);
        value.assign(text ? text : "", text ? static_cast<size_t>(size) : 0);
        result = Read::Found;
    } else if (rc != SQLITE_DONE) {
        const std::string reason = sqlite3_errmsg(db_);
        if (error) *error = reason;
        else log("store: cannot read \"%s\": %s", key.c_str(), reason.c_str());
        result = Read::Failed;
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return result;
}

UserDefault::Read UserDefault::read(const std::string& key, std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open()) return Read::Failed;
    return readLocked(key, value, nullptr);
}

bool UserDefault::lookup(const std::string& key, std::string& value) { return read(key, value) == Read::Found; }

std::vector<std::string> UserDefault::keysWithPrefix(const std::string& prefix) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> keys;
    if (!open()) return keys;
    sqlite3_stmt* stmt = nullptr;
    // substr rather than LIKE: the prefix is matched as it is, "%" and "_" included.
    if (sqlite3_prepare_v2(db_, "SELECT key FROM data WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        log("store: cannot list keys: %s", sqlite3_errmsg(db_));
        return keys;
    }
    sqlite3_bind_text(stmt, 1, prefix.data(), static_cast<int>(prefix.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        keys.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    if (rc != SQLITE_DONE) {
        log("store: cannot list keys: %s", sqlite3_errmsg(db_));
        keys.clear();
    }
    sqlite3_finalize(stmt);
    return keys;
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
    return read(key, value) == Read::Found ? value : defaultValue;
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    return write("write", key, &value);
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::string value;
    return lookup(key, value) ? Value(value).asInt() : defaultValue;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) { setStringForKey(key, Value(value).asString()); }

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    std::string value;
    return lookup(key, value) ? Value(value).asFloat() : defaultValue;
}

void UserDefault::setFloatForKey(const std::string& key, float value) { setStringForKey(key, Value(value).asString()); }

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::string value;
    return lookup(key, value) ? Value(value).asBool() : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { setStringForKey(key, Value(value).asString()); }

void UserDefault::deleteValueForKey(const std::string& key) { write("delete", key, nullptr); }

std::string UserDefault::getFilePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

bool UserDefault::isAvailable() {
    std::lock_guard<std::mutex> lock(mutex_);
    return open();
}

bool UserDefault::checkUsable(const std::string& key, std::string& why) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Before opening: opening switches the file to its log, a write.
    const std::string path = db_ ? path_ : filePathIn(FileUtils::getInstance()->getWritablePath());
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (markedReadOnly(path + suffix)) {
            why = "store: " + path + suffix + " is read-only";
            return false;
        }
    }
    if (!db_) {
        tried_ = false;  // asked on purpose: try again, quietly
        if (!open(&why)) return false;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "store: " + path_ + " is read-only";
        return false;
    }
    std::string value, error;
    if (readLocked(key, value, &error) == Read::Failed) {
        why = "store: " + path_ + " cannot be read: " + error;
        return false;
    }
    return probeWrite(key, why);
}

bool UserDefault::probeWrite(const std::string& key, std::string& why) {
    auto failed = [&](const char* what) {
        why = "store: " + path_ + " " + what + ": " + sqlite3_errmsg(db_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // The write lock first: another program holding it fails here, after the busy time-out.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed("cannot be written");
    // The same rows a save touches: the key's own, with its value (or a placeholder).
    std::string value;
    readLocked(key, value, nullptr);
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(upsert_) != SQLITE_DONE) return failed("cannot be written");
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("cannot be written");
    return true;
}

int UserDefault::failedWrites() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failedWrites_;
}

}  // namespace engine
