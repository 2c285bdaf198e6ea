/*
 * Works by copying the real file system's table, replacing open and delete, and registering the
 * copy as the default. Each opened file is a small header followed by the real file's own storage,
 * and its methods pass the calls on to that real file unless the current fault refuses them. The
 * fault is a plain member that a test may change while a connection is open; the refusals in open,
 * however, affect only files opened after the change.
 */
#pragma once
// A SQLite file system over the real one that fails as a full disk, a read-only
// folder or a read-only file does, so store tests need neither root nor a small
// partition. Installed as the default file system while a FaultyVfs lives.
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>

namespace vemra::store_faults {

enum class Fault { None, FullDisk, ReadOnlyFolder, ReadOnlyFile };

class FaultyVfs {
public:
    FaultyVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        // Calls that are not replaced below keep the real functions.
        vfs_ = *real_;
        vfs_.zName = "faulty";
        // SQLite allocates this many bytes for each file it opens, so the size must cover the
        // header and the real file behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.xDelete = &Delete;
        // The 1 makes it the default, so connections opened without naming a file system use it.
        sqlite3_vfs_register(&vfs_, 1);
        Self() = this;
    }
    ~FaultyVfs() {
        sqlite3_vfs_unregister(&vfs_);
        // Registering the real one again with 1 makes it the default once more.
        sqlite3_vfs_register(real_, 1);
        Self() = nullptr;
    }
    // Every connection opened under it must be closed first.
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    Fault fault = Fault::None;

private:
    // What SQLite sees as its file. The base must stay the first member, because pointers to it
    // are cast to File and back.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool main_db;
    };

    // The file methods receive only the file, not the file system, so they find the current fault
    // through this pointer. It holds one instance, so only one may live at a time.
    static FaultyVfs*& Self() {
        static FaultyVfs* self = nullptr;
        return self;
    }
    static Fault Now() { return Self() ? Self()->fault : Fault::None; }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* out_flags) {
        auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        // SQLite calls xClose after a failed open if the methods are set, so they stay null until
        // the real open succeeds.
        f->base.pMethods = nullptr;
        // The real file's storage starts directly behind the header, in the space reserved through
        // szOsFile.
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->main_db = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        struct stat st {};
        const bool exists = name && stat(name, &st) == 0;
        const Fault fault = self->fault;
        // Only creating a file fails; one that exists still opens. Temporary files without a name
        // are let through.
        if (fault == Fault::ReadOnlyFolder && !exists && (flags & SQLITE_OPEN_CREATE) && name)
            return SQLITE_CANTOPEN;
        if (fault == Fault::ReadOnlyFile && f->main_db && (flags & SQLITE_OPEN_READWRITE)) {
            // As the real one does with a file it may only read: open it read-only.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        int rc = self->real_->xOpen(self->real_, name, f->real, flags, out_flags);
        if (rc != SQLITE_OK) return rc;
        // Takes over the real file's version so that SQLite does not call methods the real file
        // lacks: shared memory needs version 2, fetching pages needs version 3.
        Methods().iVersion = f->real->pMethods->iVersion;
        f->base.pMethods = &Methods();
        return SQLITE_OK;
    }

    static int Delete(sqlite3_vfs* vfs, const char* name, int sync_dir) {
        auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
        // Removing a file changes its folder, so a read-only folder refuses that for existing
        // files too.
        if (self->fault == Fault::ReadOnlyFolder) return SQLITE_IOERR_DELETE;
        return self->real_->xDelete(self->real_, name, sync_dir);
    }

    // The table is filled once, on first use, and shared by all files. Each method hands on
    // Real(f), since the real methods expect their own file structure and not the header.
    static sqlite3_io_methods& Methods() {
        static sqlite3_io_methods m = [] {
            sqlite3_io_methods io{};
            io.iVersion = 3;
            io.xClose = [](sqlite3_file* f) {
                sqlite3_file* r = Real(f);
                int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
                f->pMethods = nullptr;
                return rc;
            };
            io.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
                return Real(f)->pMethods->xRead(Real(f), p, n, off);
            };
            io.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
                // Refused before the real file is touched, so its contents stay as they were.
                // Reads still work under this fault.
                if (Now() == Fault::FullDisk) return SQLITE_FULL;
                return Real(f)->pMethods->xWrite(Real(f), p, n, off);
            };
            io.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                if (Now() == Fault::FullDisk) return SQLITE_FULL;
                return Real(f)->pMethods->xTruncate(Real(f), size);
            };
            io.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
            io.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return Real(f)->pMethods->xFileSize(Real(f), size);
            };
            io.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
            io.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
            io.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
            };
            io.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return Real(f)->pMethods->xFileControl(Real(f), op, arg);
            };
            io.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
            io.xDeviceCharacteristics = [](sqlite3_file* f) {
                return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
            };
            // The shared-memory index needs a file of its own beside the store: a
            // full disk cannot grow it, a read-only folder cannot make it.
            io.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                if (Now() == Fault::FullDisk) return SQLITE_IOERR_SHMSIZE;
                if (Now() == Fault::ReadOnlyFolder) return SQLITE_CANTOPEN;
                return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
            };
            io.xShmLock = [](sqlite3_file* f, int off, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), off, n, flags);
            };
            io.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
            io.xShmUnmap = [](sqlite3_file* f, int del) {
                return Real(f)->pMethods->xShmUnmap(Real(f), del);
            };
            io.xFetch = [](sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
                return Real(f)->pMethods->xFetch(Real(f), off, n, out);
            };
            io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 off, void* p) {
                return Real(f)->pMethods->xUnfetch(Real(f), off, p);
            };
            return io;
        }();
        return m;
    }

    sqlite3_vfs* real_ = nullptr;
    // SQLite keeps a pointer to this member while it is registered, so the object must not move;
    // copying is deleted for that reason too.
    sqlite3_vfs vfs_{};
};

}  // namespace vemra::store_faults
