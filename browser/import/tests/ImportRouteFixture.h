/*
 * Drives import routes without a user: a test fills in the answers, starts an import through the
 * window, then compares what was stored. The window's seams read the chosen paths and the wizard's
 * answer from public fields and write back what they were asked, so those fields have to be set
 * before the import starts. The free functions supply the input series and order-independent lists
 * of files and digests. The final check compares the lists saved on disk, not those in memory,
 * with the files found.
 */
#pragma once
// The browser window on a private database with its import dialogs and the wizard's review stood
// in for, generated CBCT series (tools/dicomgen) to import, and the checks the import and delete
// tests share: stored files by sha256, and `find` over the storage against the image rows.

#include "../../tests/GeneratedSeries.h"
#include "../../tests/PrivateDatabase.h"
#include "TImportWizard.h"
#include "TKelmoViewImpl.h"
#include "TXmlDatabase.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

namespace vltest::import {

// The digests are sorted, so two sets of files compare equal whatever their names and order, and
// duplicates still count. A file that cannot be opened adds an entry that matches no digest, so it
// shows up as a difference.
inline QStringList Sha256Of(const QStringList& files) {
  QStringList digests;
  for (const QString& path : files) {
    QFile file(path);
    digests << (file.open(QIODevice::ReadOnly)
                    ? QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex())
                    : QStringLiteral("unreadable ") + path);
  }
  std::sort(digests.begin(), digests.end());
  return digests;
}

inline QStringList FilesBelow(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  // QDirIterator promises no order, so sorting makes the result comparable.
  std::sort(files.begin(), files.end());
  return files;
}

// Generated series of one study: `count` series of 12 slices each.
inline std::vector<std::unique_ptr<vltest::browser::GeneratedSeries>> StudySeries(int count, const std::string& study,
                                                                                 const std::string& patient) {
  std::vector<std::unique_ptr<vltest::browser::GeneratedSeries>> all;
  for (int i = 0; i < count; ++i) {
    auto options = vltest::browser::SmallSeries();
    options.studyInstanceUid = study;
    // Study "1.2" with a count of 2 gives the series UIDs "1.2.1" and "1.2.2", numbered 1 and 2.
    options.seriesInstanceUid = study + "." + std::to_string(i + 1);
    options.seriesNumber = i + 1;
    options.seriesDescription = "Series " + std::to_string(i + 1);
    options.patientName = patient;
    options.seed = uint32_t(i + 1);
    all.push_back(std::make_unique<vltest::browser::GeneratedSeries>(options));
  }
  return all;
}

class RouteWindow {
 public:
  // Both seams capture this, so the object has to stay where it was built.
  RouteWindow() : window_(nullptr, 0) {
    window_.seams.importChooser = [this](const QString& caption) {
      captions << caption;
      return chosen;
    };
    window_.seams.importWizardRun = [this](TImportWizard& wizard, TXmlDatabase* db) {
      ++wizardRuns;
      wizardFolder = wizard.tempFolder;
      QStringList files;
      // Without a database the list stays empty and wizardImages becomes 0, which differs from the
      // -1 of a wizard that never ran.
      if (db) db->ListImageFiles("*", "*", files, QString());
      wizardImages = files.size();
      return wizardAnswer;
    };
  }
  KelmoOpen& Window() { return window_; }
  TXmlDatabase& Db() { return *window_.XmlDatabase(); }
  QString Root() const { return database_.Path(); }

  int ImageRows() {
    QStringList files;
    Db().ListImageFiles("*", "*", files, QString());
    return files.size();
  }
  // The messages of one title.
  std::vector<vl::MessageRequest> Boxes(const QString& title) const {
    std::vector<vl::MessageRequest> found;
    for (const auto& m : boxes.Messages()) {
      if (m.title == title) found.push_back(m);
    }
    return found;
  }
  // What `find` sees under Storage/ against the image rows of the saved lists: one path each.
  ::testing::AssertionResult FindAgreesWithLists() {
    // A second database read from disk sees just what was saved; rows held in the window's memory
    // alone do not count here.
    TXmlDatabase saved;
    if (!saved.Load(Root())) return ::testing::AssertionFailure() << "lists do not load";
    QList<SeriesRecord> series;
    saved.ListSeries("*", "*", series);
    QStringList listed;
    for (const SeriesRecord& s : series) {
      const QString study = s.value("study_instance_UID");
      const QString key = s.value("series_instance_UID");
      QStringList files;
      // The prefix gives each row the relative form that find prints, such as
      // Storage/study/series/file.
      saved.ListImageFiles(study, key, files, "Storage/" + study + "/" + key + "/");
      listed << files;
    }
    QStringList found;
    // With no Storage folder nothing is found, which agrees only with lists that hold no images.
    if (QFileInfo::exists(Root() + "Storage")) {
      QProcess find;
      find.setWorkingDirectory(Root());
      find.start(QStandardPaths::findExecutable("find"), {"Storage", "-type", "f"});
      // This is also false when find could not be started.
      if (!find.waitForFinished(30000)) return ::testing::AssertionFailure() << "find did not finish";
      found = QString::fromLocal8Bit(find.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    std::sort(listed.begin(), listed.end());
    std::sort(found.begin(), found.end());
    // Whole sorted lists are compared, so a path listed twice for one file is a mismatch too.
    if (listed == found) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "listed:\n"
                                         << listed.join('\n').toStdString() << "\nfound:\n"
                                         << found.join('\n').toStdString();
  }

  vltest::MessageRecorder boxes;
  QStringList chosen;
  QStringList captions;
  int wizardAnswer = 1;
  int wizardRuns = 0;
  int wizardImages = -1;
  QString wizardFolder;

 private:
  // Declared before the window, the database folder is there before the window is built and goes
  // away after it.
  vltest::browser::PrivateDatabase database_;
  TKelmoViewImpl window_;
};

}  // namespace vltest::import
