// The key-value store: text values by text key, kept in an SQLite file
// ("UserDefault.sqlite") in the writable folder.
//
// Every set or delete is one committed transaction with synchronous=FULL:
// when the call returns the value is on disk, and a crash or kill at any
// moment leaves either the old or the new value, never part of one. The file
// is opened on first use. When it cannot be opened (or is not a database),
// one line is logged, reads give their defaults and writes are dropped; the
// file itself is never deleted or rewritten. Game thread use is expected,
// but calls are serialised so another thread cannot corrupt the state.
#pragma once
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.sqlite";

    static UserDefault* getInstance();
    // Closes the file and forgets the instance; the next getInstance opens
    // the store again (under the writable folder as it is then). For tests
    // and for switching data folders. Pointers taken before are then dangling.
    static void destroyInstance();

    // The stored text, or `defaultValue` when the key has no value.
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
    void deleteValueForKey(const std::string& key);
    // Every write is already committed; kept so callers may ask for it.
    void flush() {}

    // The file's full path ("" before the first use).
    std::string getFilePath() const;
    // False when the file could not be opened as a store.
    bool isAvailable();
    // The same check for a start-up: instead of the log line, `why` gets the reason.
    bool checkAvailable(std::string& why);
    // Sets and deletes that failed since this instance was made (each logged once).
    int failedWrites() const;

    ~UserDefault();

private:
    UserDefault() = default;
    // With mutex_ held; a failure is logged, or put in `why` when it is given.
    bool open(std::string* why = nullptr);
    void close();
    bool write(const char* sql, const std::string& key, const std::string* value);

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
