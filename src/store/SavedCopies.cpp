// A database saved as a byte-for-byte copy under another name, written atomically.

#include "store/DataFiles.h"
#include "store/Questionnaire.h"
#include "store/StoreInternal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace tabulon::store {

using namespace internal;

namespace {

QString systemError() {
    return QString::fromLocal8Bit(strerror(errno));
}

bool copyBytes(int from, int to) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buffer.data() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += w;
        }
    }
}

// Closes a descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// The temporaries a save to `target` leaves when it is killed: ".<name>.saving-XXXXXX" beside
// it. A save holds a lock on its own temporary while it writes, so only the leftovers of saves
// that ended are removed.
void removeLeftoverTemporaries(const QFileInfo& target) {
    const QString prefix = QStringLiteral(".%1.saving-").arg(target.fileName());
    const QDir folder(target.absolutePath());
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        Descriptor leftover{::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
        struct stat st {};
        if (leftover.fd >= 0 && ::fstat(leftover.fd, &st) == 0 && S_ISREG(st.st_mode) &&
            ::flock(leftover.fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
    }
}

} // namespace

bool isProgramFile(const QString& path) {
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const bool inWorkingFolder =
        !folder.isEmpty() && folder == QFileInfo(workingFolder()).canonicalFilePath();
    for (const QString& own : programFilePaths()) {
        if (sameFile(path, own))
            return true;
        if (inWorkingFolder &&
            info.fileName().compare(QFileInfo(own).fileName(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isReadOnlyFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return false;
    return (st.st_mode & 0222) == 0 || ::access(name.constData(), W_OK) != 0;
}

bool saveCopy(const QString& name, const QString& targetPath) {
    const QString sourcePath = QFileInfo(filePathOf(name)).absoluteFilePath();
    const QString target = QFileInfo(targetPath).absoluteFilePath();
    if (sameFile(sourcePath, target) || isProgramFile(target))
        return failWith(QStringLiteral("%1 is one of the program's own files").arg(target));
    if (isReadOnlyFile(target))
        return failWith(QStringLiteral("%1 is read-only").arg(target));

    // A read transaction on the database keeps every writer out while its bytes are copied.
    Connection reader(sourcePath);
    if (reader.openReading(SQLITE_OPEN_READONLY) != SQLITE_OK)
        return false;

    Descriptor from{::open(QFile::encodeName(sourcePath).constData(), O_RDONLY | O_CLOEXEC)};
    if (from.fd < 0)
        return failWith(systemError());
    const QFileInfo info(target);
    removeLeftoverTemporaries(info);
    QByteArray temp =
        QFile::encodeName(QDir(info.absolutePath())
                              .filePath(QStringLiteral(".%1.saving-XXXXXX").arg(info.fileName())));
    Descriptor to{::mkstemp(temp.data())};
    if (to.fd < 0)
        return failWith(systemError());
    ::flock(to.fd, LOCK_EX); // marks it as in use until it is closed
    // An existing target keeps its permissions; a new one gets those of a new file.
    mode_t mode = 0666;
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    bool ok = copyBytes(from.fd, to.fd) && ::fchmod(to.fd, mode) == 0 && ::fsync(to.fd) == 0;
    QString why = ok ? QString() : systemError();
    const int closed = ::close(to.fd);
    to.fd = -1;
    if (ok && closed != 0)
        ok = false, why = systemError();
    if (ok && ::rename(temp.constData(), QFile::encodeName(target).constData()) != 0)
        ok = false, why = systemError();
    if (!ok) {
        ::unlink(temp.constData());
        return failWith(why);
    }
    Descriptor folder{::open(QFile::encodeName(info.absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd >= 0)
        ::fsync(folder.fd);
    return true;
}

} // namespace tabulon::store
