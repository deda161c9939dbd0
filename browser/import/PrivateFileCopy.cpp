/*
 * Copies a regular file into a newly created one that only its owner can read and write.
 * CopyFileOwnerOnly opens both ends, CopyContent moves the bytes through the kernel or a buffer,
 * and a failed copy is removed again.
 */
#include "PrivateFileCopy.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    // Cleared first so the destructor doesn't close the descriptor again; unlike it, this reports
    // a close that fails, which can be a late write error.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const char* data, ssize_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= n;
  }
  return true;
}

// The kernel copies where it can (copy_file_range); otherwise a plain read and write loop.
bool CopyContent(int in, int out, off_t size) {
  off_t left = size;
  while (left > 0) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
    if (n > 0) {
      left -= n;
      continue;
    }
    if (n == 0) break;  // the source became shorter
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
    break;
  }
  // Resumes after what the kernel copied: size 100 with 40 left seeks to 60. The loop then reads
  // to the end, so bytes added since the size was taken are copied too.
  if (::lseek(in, size - left, SEEK_SET) < 0) return false;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(out, buffer, n)) return false;
  }
}

}  // namespace

PrivateCopyResult CopyFileOwnerOnly(const QString& source, const QString& target) {
  const QByteArray from = QFile::encodeName(source);
  const QByteArray to = QFile::encodeName(target);
  Descriptor in(::open(from.constData(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return PrivateCopyResult::Failed;
  struct stat info {};
  if (::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) return PrivateCopyResult::Failed;
  // O_EXCL leaves an existing target untouched, and the mode applies from creation, so the copy
  // doesn't start out open to others.
  Descriptor out(::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
  if (out.get() < 0) return errno == EEXIST ? PrivateCopyResult::TargetExists : PrivateCopyResult::Failed;
  // A partial target left behind would make a later attempt answer TargetExists.
  if (!CopyContent(in.get(), out.get(), info.st_size) || !out.Close()) {
    ::unlink(to.constData());
    return PrivateCopyResult::Failed;
  }
  return PrivateCopyResult::Copied;
}
