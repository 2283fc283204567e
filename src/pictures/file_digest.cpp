#include "pictures/file_digest.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace wavebench {

std::string fileSha256(const std::string& path) {
    // By the name's bytes: Qt's file classes name a file by text, which not every name has.
    // O_NONBLOCK: a pipe put in the file's place must not hold the sweep up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char block[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return {};
        }
        if (got == 0) break;
        hash.addData(QByteArrayView(block, got));
    }
    ::close(fd);
    return hash.result().toHex().toStdString();
}

}  // namespace wavebench
