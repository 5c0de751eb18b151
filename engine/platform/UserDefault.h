// The key-value store: text values by text key, kept in an SQLite file
// ("UserDefault.sqlite") in the writable folder.
//
// The file is a write-ahead-log database (its "-wal" and "-shm" files sit
// beside it) with synchronous=FULL: every set or delete is one committed
// transaction, on disk (one sync of the log) when the call returns, and a
// crash or kill at any moment leaves either the old or the new value, never
// part of one. The log is checkpointed into the file when the store closes.
// The file is opened on first use. When it cannot be opened (or is not a
// database), one line is logged, reads fail and writes are dropped; the file
// itself is never deleted or rewritten. A read that fails (locked by another
// program past the busy time-out, a damaged page) is reported as a failure,
// never as a missing key. Game thread use is expected, but calls are
// serialised so another thread cannot corrupt the state.
#pragma once
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.sqlite";
    // How long a read or write waits for another program's lock before it fails.
    static constexpr int kBusyTimeoutMs = 3000;

    enum class Read { Missing, Found, Failed };

    // The current context's store, opened on the first call (under the
    // writable folder as it is then); nullptr outside every context.
    static UserDefault* getInstance();
    // Closes the file and forgets the context's store; the next getInstance
    // opens it again. For tests and for switching data folders. Pointers
    // taken before are then dangling.
    static void destroyInstance();

    // Found with the raw text, Missing when the key has no value, Failed (one
    // log line) when the store could not be read.
    Read read(const std::string& key, std::string& value);

    // The stored text, or `defaultValue` when the key has no value or the read failed.
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    // True once the value is committed; false (with one log line) when it could not be written.
    bool setStringForKey(const std::string& key, const std::string& value);

    // Typed helpers over the same text: ints as decimal digits, floats in
    // fixed notation with 7 decimals, bools as "true"/"false"; reading uses the
    // conversions of the engine's value type (a leading number, "0" and
    // "false" are false).
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    void setFloatForKey(const std::string& key, float value);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);

    // True and the raw text when the key has a value (the host's store dump).
    bool lookup(const std::string& key, std::string& value);
    // The keys that begin with `prefix`, in text order (empty when the read failed).
    std::vector<std::string> keysWithPrefix(const std::string& prefix);
    void deleteValueForKey(const std::string& key);
    // Every write is already committed; kept so callers may ask for it.
    void flush() {}

    // The file's full path ("" before the first use).
    std::string getFilePath() const;
    // False when the file could not be opened as a store.
    bool isAvailable();
    // The check for a start-up: the store opens, its file is writable, the
    // value under `key` reads (or is missing), and writing it works (in a
    // transaction that is rolled back, so nothing changes). Instead of a log
    // line, `why` gets the reason.
    bool checkUsable(const std::string& key, std::string& why);
    // Sets and deletes that failed since this instance was made (each logged once).
    int failedWrites() const;

    ~UserDefault();

private:
    friend class EngineContext;
    UserDefault() = default;
    // With mutex_ held; a failure is logged, or put in `why` when it is given.
    bool open(std::string* why = nullptr);
    void close();
    bool write(const char* sql, const std::string& key, const std::string* value);
    // With mutex_ held and the file open: select_ stepped for `key`.
    Read readLocked(const std::string& key, std::string& value, std::string* error);
    // With mutex_ held and the file open: the rolled-back write of checkUsable.
    bool probeWrite(const std::string& key, std::string& why);

    mutable std::mutex mutex_;
    bool tried_ = false;
    int failedWrites_ = 0;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
};

}  // namespace engine
