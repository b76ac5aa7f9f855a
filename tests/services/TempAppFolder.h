#pragma once

#include "services/AppFolder.h"
#include "services/SecretKeyStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

// A home folder of its own for one test: the program's folder "VelkoraMobile" is made inside a
// fresh temporary folder and the base goes back to the real home at the end.
class TempAppFolder
{
public:
    TempAppFolder() { AppFolder::SetBaseFolder(fhome.path()); }
    ~TempAppFolder() { AppFolder::SetBaseFolder(QString()); }
    QString Home() const { return fhome.path(); }
    QString File(const QString &name) const { return fhome.path() + "/VelkoraMobile/" + name; }

private:
    QTemporaryDir fhome;
};

// The permission bits of a file or folder (0600, 0700, ...).
inline int FileMode(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A credential store in memory; `available` false plays a device without one.
class MemoryKeyStore : public ISecretKeyStore
{
public:
    bool available = true;
    bool hasKey = false;
    QByteArray key;
    int reads = 0;

    TReadResult ReadKey() override
    {
        ++reads;
        if (!available)
            return {TReadStatus::Unavailable, {}};
        return hasKey ? TReadResult{TReadStatus::Found, key}
                      : TReadResult{TReadStatus::NotFound, {}};
    }
    bool WriteKey(const QByteArray &k) override
    {
        if (!available)
            return false;
        key = k;
        hasKey = true;
        return true;
    }
};
