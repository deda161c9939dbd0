#pragma once
// Shared pieces of the export writer tests: a main window stand-in that answers the layout
// manager's scan registration, independent readers of the files (VTK's readers, admesh, assimp)
// and a decimal-comma locale made for the test.

#include "Item3DCollectionTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>

#include <array>
#include <clocale>
#include <string>

namespace exporttest {

class Services : public item3dtest::Services {
 public:
  vtkNew<vtkMatrix4x4> userMatrix;
  vtkNew<vtkMatrix4x4> actorMatrix;
  double stlOffset[3] = {0, 0, 0};
  bool GetScanRegistration(vtkMatrix4x4* user, vtkMatrix4x4* actor, double offset[3]) override {
    user->DeepCopy(userMatrix);
    actor->DeepCopy(actorMatrix);
    for (int i = 0; i < 3; ++i) offset[i] = stlOffset[i];
    return true;
  }
};

struct StlRead {
  vtkIdType triangles = -1;
  std::array<double, 6> bounds{};
};

inline StlRead ReadStl(const QString& path) {
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName(QFile::encodeName(path).constData());
  reader->MergingOff();
  reader->Update();
  StlRead read;
  read.triangles = reader->GetOutput()->GetNumberOfPolys();
  reader->GetOutput()->GetBounds(read.bounds.data());
  return read;
}

// admesh's facet count, -1 when admesh is missing or fails.
inline int AdmeshFacets(const QString& path) {
  QProcess admesh;
  admesh.start("admesh", {path});
  if (!admesh.waitForFinished(30000) || admesh.exitCode() != 0) return -1;
  const QString out = QString::fromLocal8Bit(admesh.readAllStandardOutput());
  const auto match = QRegularExpression(R"(Number of facets\s*:\s*(\d+))").match(out);
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

inline QString ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromLocal8Bit(file.readAll());
}

// de_DE.UTF-8 built into a private folder and switched on for the scope (numbers printed with
// printf then get a decimal comma); Active is false when the machine cannot build it.
class CommaLocale {
 public:
  CommaLocale() : previous(std::setlocale(LC_ALL, nullptr)) {
    QProcess localedef;
    localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", folder.filePath("de_DE.UTF-8")});
    if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit ||
        localedef.exitCode() != 0) {
      return;
    }
    qputenv("LOCPATH", folder.path().toUtf8());
    active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  ~CommaLocale() {
    std::setlocale(LC_ALL, previous.c_str());
    qunsetenv("LOCPATH");
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;
  bool Active() const { return active; }

 private:
  QTemporaryDir folder;
  std::string previous;
  bool active = false;
};

}  // namespace exporttest
