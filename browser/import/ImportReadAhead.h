#pragma once
// Reads the DICOM headers of one folder's files on a few threads while the import files them one
// by one: the reading runs ahead of the filing, which stays in order on the calling thread and
// waits only for the file it is at.

#include "ImportRecords.h"

#include <QHash>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class ImportReadAhead {
 public:
  ImportReadAhead() = default;
  // Stops the reading of files not yet started and waits for the rest.
  ~ImportReadAhead();
  ImportReadAhead(const ImportReadAhead&) = delete;
  ImportReadAhead& operator=(const ImportReadAhead&) = delete;

  // Starts reading every file as ReadImportRecordsFromFile does without the axial filter, in the
  // order given, and returns at once.  What an earlier call read and was not taken is dropped.
  void Read(const QStringList& files, int provisionalCounter);
  // The records of a file given to Read, waiting until it is read (false when it was not given
  // there); `read` is false for a file that is no DICOM file.  Each file is handed out once.
  bool Take(const QString& path, ImportRecords& records, bool& read);

 private:
  struct Entry {
    bool read = false;
    ImportRecords records;
  };
  void Stop();

  QStringList files_;
  QHash<QString, int> index_;  // files not yet taken
  std::vector<Entry> entries_;
  std::vector<char> ready_;  // under mutex_
  std::atomic<int> next_{0};
  std::mutex mutex_;
  std::condition_variable readOne_;
  std::vector<std::thread> threads_;
};
