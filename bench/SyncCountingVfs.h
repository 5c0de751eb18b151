// Counts the file syncs SQLite asks for, in process: a VFS registered as the
// default that wraps the default one and forwards every call, counting xSync.
// A sync of the folder that the system VFS makes inside a file's xSync (when
// a journal is created) is not a separate call and is not counted apart.
#pragma once
#include <sqlite3.h>

#include <atomic>

namespace syncvfs {

inline std::atomic<long>& syncCount() {
    static std::atomic<long> n{0};
    return n;
}

namespace detail {

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the wrapped VFS's file, right after this struct
};

inline sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
inline const sqlite3_io_methods* m(sqlite3_file* f) { return real(f)->pMethods; }

inline sqlite3_vfs*& baseVfs() {
    static sqlite3_vfs* base = nullptr;
    return base;
}

inline const sqlite3_io_methods& methods() {
    static const sqlite3_io_methods table = {
        3,
        [](sqlite3_file* f) { return m(f)->xClose(real(f)); },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return m(f)->xRead(real(f), b, n, o); },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return m(f)->xWrite(real(f), b, n, o); },
        [](sqlite3_file* f, sqlite3_int64 size) { return m(f)->xTruncate(real(f), size); },
        [](sqlite3_file* f, int flags) {
            syncCount().fetch_add(1);
            return m(f)->xSync(real(f), flags);
        },
        [](sqlite3_file* f, sqlite3_int64* size) { return m(f)->xFileSize(real(f), size); },
        [](sqlite3_file* f, int lock) { return m(f)->xLock(real(f), lock); },
        [](sqlite3_file* f, int lock) { return m(f)->xUnlock(real(f), lock); },
        [](sqlite3_file* f, int* out) { return m(f)->xCheckReservedLock(real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return m(f)->xFileControl(real(f), op, arg); },
        [](sqlite3_file* f) { return m(f)->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return m(f)->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return m(f)->iVersion >= 2 ? m(f)->xShmMap(real(f), page, size, extend, out) : SQLITE_IOERR;
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return m(f)->iVersion >= 2 ? m(f)->xShmLock(real(f), offset, n, flags) : SQLITE_IOERR;
        },
        [](sqlite3_file* f) {
            if (m(f)->iVersion >= 2) m(f)->xShmBarrier(real(f));
        },
        [](sqlite3_file* f, int del) { return m(f)->iVersion >= 2 ? m(f)->xShmUnmap(real(f), del) : SQLITE_OK; },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
            if (m(f)->iVersion >= 3) return m(f)->xFetch(real(f), o, n, out);
            *out = nullptr;
            return SQLITE_OK;
        },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return m(f)->iVersion >= 3 ? m(f)->xUnfetch(real(f), o, p) : SQLITE_OK;
        },
    };
    return table;
}

inline int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = baseVfs()->xOpen(baseVfs(), name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &methods() : nullptr;
    return rc;
}

}  // namespace detail

// Makes the counting VFS the default for connections opened from now on (once a process).
inline void install() {
    static sqlite3_vfs vfs = [] {
        sqlite3_initialize();
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        detail::baseVfs() = base;
        sqlite3_vfs v = *base;
        v.szOsFile = static_cast<int>(sizeof(detail::File)) + base->szOsFile;
        v.zName = "sync-counting";
        v.pNext = nullptr;
        v.xOpen = &detail::open;
        v.xDelete = [](sqlite3_vfs*, const char* name, int dirSync) {
            return detail::baseVfs()->xDelete(detail::baseVfs(), name, dirSync);
        };
        v.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return detail::baseVfs()->xAccess(detail::baseVfs(), name, flags, out);
        };
        v.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
            return detail::baseVfs()->xFullPathname(detail::baseVfs(), name, n, out);
        };
        return v;
    }();
    static const bool registered = sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
    (void)registered;
}

}  // namespace syncvfs
