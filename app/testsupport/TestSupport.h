#pragma once
// Shared helpers of the unit tests: a lazily created QApplication (test listing needs no
// display), a private data folder per test process, and a recorder for message boxes.

#include "MessageSink.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <vector>

class QApplication;

namespace vltest {

// The one QApplication of the test process, created on first use and destroyed by the
// test environment before static destruction.
QApplication* App();

// The private data folder the test process runs in (VARNOLITH_DATA_DIR points at it).
QString DataFolder();

// A file's bytes, empty when it can not be read.
inline QByteArray ReadFileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
// Replaces a file's content by `bytes`; false when it could not be written whole.
inline bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Runs the event loop (2 ms pauses between rounds) until `done` answers true; false when it
// never does within `rounds` rounds.
bool ProcessUntil(const std::function<bool()>& done, int rounds = 2000);
// Runs the event loop for `rounds` rounds (2 ms pauses between them): lets queued paints,
// deferred renders and timers of a shown window settle.
void Settle(int rounds = 20);

// Tests that read the X screen's own pixels: CTest runs many tests at once on one shared Xvfb
// screen, where another test's window may lie over ours.  Such a test calls this first: in the
// test run CTest started it runs the current test again in a process on an X server of its own
// (1920x1080x24), checks that it passed and answers false (the caller returns); in that process
// it answers true and the test goes on.
bool OnOwnXScreen();

// The folder a test keeps its pictures in for a person to look at: `name` below
// $VL_TEST_OUTPUT_DIR, or below test-output/ in the working folder; made when missing.
QString TestOutputFolder(const QString& name);

// Points the data folder (VARNOLITH_DATA_DIR) at another folder for the life of the object.
class DataFolderOverride {
 public:
  explicit DataFolderOverride(const QString& folder);
  ~DataFolderOverride();
  DataFolderOverride(const DataFolderOverride&) = delete;
  DataFolderOverride& operator=(const DataFolderOverride&) = delete;

 private:
  QByteArray saved_;
};

// Records every message box instead of showing it; answers with `answer`.
class MessageRecorder {
 public:
  explicit MessageRecorder(int answer = 0x00000400 /* QMessageBox::Ok */);
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  const std::vector<vl::MessageRequest>& Messages() const { return messages_; }
  void Clear() { messages_.clear(); }
  void SetAnswer(int answer) { answer_ = answer; }

 private:
  std::vector<vl::MessageRequest> messages_;
  int answer_;
  vl::MessageSink previous_;
};

}  // namespace vltest
