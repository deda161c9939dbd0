#pragma once
// What an import analysis found already in the browser's storage, one line per item
// ("<study key> <series key> series" or "<study key> <series key> <project base name>"), kept in
// first-seen order without repeats and written as "existingfiles.txt".

#include <QSet>
#include <QString>
#include <QStringList>

class ExistingItems {
 public:
  void AddSeries(const QString& studyKey, const QString& seriesKey) { Add(studyKey + " " + seriesKey + " series"); }
  void AddProject(const QString& studyKey, const QString& seriesKey, const QString& baseName) {
    Add(studyKey + " " + seriesKey + " " + baseName);
  }
  const QStringList& Lines() const { return lines_; }
  // Replaces the file; each line ends with a line feed, UTF-8.  False when it can't be written.
  bool Write(const QString& path) const;

 private:
  void Add(const QString& line) {
    if (!seen_.contains(line)) {
      seen_.insert(line);
      lines_ << line;
    }
  }
  QStringList lines_;
  QSet<QString> seen_;
};
