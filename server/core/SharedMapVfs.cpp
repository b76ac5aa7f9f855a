#include "core/SharedMapVfs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace {

// One mapping of a file, shared by all its connections, removed with the last of them.
struct Mapping
{
    char *base = nullptr;
    sqlite3_int64 size = 0;
    int users = 0;
};

using FileId = std::pair<dev_t, ino_t>;

std::mutex gMappingsMutex;
std::map<FileId, Mapping> gMappings; // guarded by gMappingsMutex

sqlite3_vfs *gDefault = nullptr;

// Our part of an open file; SQLite's own file follows it in the same memory.
struct File
{
    sqlite3_file base;
    Mapping *mapping; // of the main database file; null for the others and when mapping failed
    FileId id;
    // Bytes of the mapping this connection hands out: the file may have been cut shorter since
    // it was mapped (SQLite tells each connection of every change of the file, see Unfetch).
    sqlite3_int64 limit;
};

sqlite3_file *Real(sqlite3_file *f)
{
    return reinterpret_cast<sqlite3_file *>(reinterpret_cast<File *>(f) + 1);
}

Mapping *Acquire(const char *path, FileId &id)
{
    struct stat st;
    if (!path || stat(path, &st) != 0 || st.st_size <= 0)
        return nullptr;
    id = {st.st_dev, st.st_ino};
    std::lock_guard lock(gMappingsMutex);
    Mapping &m = gMappings[id];
    if (!m.base) {
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            gMappings.erase(id);
            return nullptr;
        }
        void *base = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        close(fd);
        if (base == MAP_FAILED) {
            gMappings.erase(id);
            return nullptr;
        }
        m.base = static_cast<char *>(base);
        m.size = st.st_size;
    }
    ++m.users;
    return &m;
}

void Release(Mapping *m, const FileId &id)
{
    std::lock_guard lock(gMappingsMutex);
    if (--m->users == 0) {
        munmap(m->base, size_t(m->size));
        gMappings.erase(id);
    }
}

int Close(sqlite3_file *f)
{
    File *file = reinterpret_cast<File *>(f);
    const int rc = Real(f)->pMethods->xClose(Real(f));
    if (file->mapping)
        Release(file->mapping, file->id);
    file->mapping = nullptr;
    return rc;
}

int Fetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
{
    const File *file = reinterpret_cast<File *>(f);
    *out = file->mapping && offset >= 0 && offset + amount <= file->limit
                   ? file->mapping->base + offset
                   : nullptr;
    return SQLITE_OK;
}

int Unfetch(sqlite3_file *f, sqlite3_int64 offset, void *page)
{
    // A null page at offset 0 is SQLite's sign that another connection changed the file: the
    // mapping stays, only its length is checked against the file's.
    File *file = reinterpret_cast<File *>(f);
    if (!page && offset == 0 && file->mapping) {
        sqlite3_int64 size = 0;
        if (Real(f)->pMethods->xFileSize(Real(f), &size) != SQLITE_OK)
            size = 0;
        file->limit = std::min(size, file->mapping->size);
    }
    return SQLITE_OK;
}

// Everything else goes to SQLite's own file.
int Read(sqlite3_file *f, void *buf, int amount, sqlite3_int64 offset)
{
    return Real(f)->pMethods->xRead(Real(f), buf, amount, offset);
}
int Write(sqlite3_file *f, const void *buf, int amount, sqlite3_int64 offset)
{
    return Real(f)->pMethods->xWrite(Real(f), buf, amount, offset);
}
int Truncate(sqlite3_file *f, sqlite3_int64 size)
{
    File *file = reinterpret_cast<File *>(f);
    file->limit = std::min(file->limit, size);
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file *f, int flags)
{
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file *f, int level)
{
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file *f, int level)
{
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file *f, int *out)
{
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file *f, int op, void *arg)
{
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file *f)
{
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file *f)
{
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file *f)
{
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

const sqlite3_io_methods kMethods = {
        3,
        Close,
        Read,
        Write,
        Truncate,
        Sync,
        FileSize,
        Lock,
        Unlock,
        CheckReservedLock,
        FileControl,
        SectorSize,
        DeviceCharacteristics,
        ShmMap,
        ShmLock,
        ShmBarrier,
        ShmUnmap,
        Fetch,
        Unfetch,
};

int Open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    File *file = reinterpret_cast<File *>(f);
    file->base.pMethods = nullptr;
    file->mapping = nullptr;
    file->limit = 0;
    const int rc = gDefault->xOpen(gDefault, name, Real(f), flags, outFlags);
    if (rc != SQLITE_OK || !Real(f)->pMethods)
        return rc;
    // The real file's methods must be of the version that maps, or it has none to forward.
    if (Real(f)->pMethods->iVersion < 3) {
        Real(f)->pMethods->xClose(Real(f));
        return SQLITE_CANTOPEN;
    }
    if (flags & SQLITE_OPEN_MAIN_DB) {
        file->mapping = Acquire(name, file->id);
        if (file->mapping)
            file->limit = file->mapping->size;
    }
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}

sqlite3_vfs gVfs;

} // namespace

namespace SharedMapVfs {

const char *Name()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gDefault = sqlite3_vfs_find(nullptr);
        if (!gDefault)
            return;
        gVfs = *gDefault;
        gVfs.pNext = nullptr;
        gVfs.szOsFile = int(sizeof(File)) + gDefault->szOsFile;
        gVfs.zName = "velkora-shared-map";
        gVfs.xOpen = Open;
        if (sqlite3_vfs_register(&gVfs, 0) != SQLITE_OK)
            gDefault = nullptr;
    });
    return gDefault ? gVfs.zName : nullptr;
}

} // namespace SharedMapVfs
