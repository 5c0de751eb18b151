// Faults of the key-value store's file made by a test: another program's
// connection holding a lock, a damaged data page, filler rows that give the
// file its data pages. Raw SQLite on the file, never the store under test.
#pragma once
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace storefaults {

// How another program may hold the store.
enum class Lock {
    Writer,           // BEGIN IMMEDIATE: the write lock; a log store's readers go on
    Exclusive,        // BEGIN EXCLUSIVE and a pending write
    ExclusiveMode,    // locking_mode=EXCLUSIVE and a write: nobody else reads either
    RollbackJournal,  // the file switched back to a rollback journal, then BEGIN EXCLUSIVE and a write
};

inline const char* lockName(Lock lock) {
    switch (lock) {
        case Lock::Writer: return "writer";
        case Lock::Exclusive: return "exclusive";
        case Lock::ExclusiveMode: return "exclusiveLockingMode";
        case Lock::RollbackJournal: return "rollbackJournal";
    }
    return "?";
}

// A second connection that holds `lock` on the store file at `path` until it is destroyed.
class HeldLock {
public:
    HeldLock(const std::string& path, Lock lock) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path;
            return;
        }
        const char* sql = "";
        switch (lock) {
            case Lock::Writer: sql = "BEGIN IMMEDIATE;"; break;
            case Lock::Exclusive: sql = "BEGIN EXCLUSIVE; UPDATE data SET value = value WHERE 0;"; break;
            case Lock::ExclusiveMode:
                sql = "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE data SET value = value;";
                break;
            case Lock::RollbackJournal:
                sql = "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; UPDATE data SET value = value;";
                break;
        }
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) ADD_FAILURE() << "lock: " << error;
        sqlite3_free(error);
    }
    ~HeldLock() {
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    sqlite3* db_ = nullptr;
};

// Enough rows beside the record that the table spans data pages past the
// first 4 KiB. The store must be closed.
inline void addFillerRows(const std::string& path, int rows = 300) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    std::string sql = "BEGIN;";
    for (int i = 0; i < rows; ++i)
        sql +=
            "INSERT OR REPLACE INTO data VALUES('filler" + std::to_string(i) + "', '" + std::string(200, 'f') + "');";
    sql += "COMMIT;";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);  // the last connection: the log goes into the file
}

// 16 junk bytes at offset 4096: the first data page's header is gone, the file's own header is sound.
inline void damageDataPage(const std::string& path) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f.is_open()) << path;
    f.seekg(0, std::ios::end);
    ASSERT_GT(static_cast<long>(f.tellg()), 4096 + 16) << "the store has no data page at 4096";
    f.seekp(4096);
    f.write("0123456789abcdef", 16);
    ASSERT_TRUE(f.good());
}

}  // namespace storefaults
