// Every picture name the program's sources ask for names a file the build lays out beside bin/
// (Resources/ and Resources-VL/, copied and rendered): a missing one leaves a button blank, a
// handle invisible or a cursor plain, and nothing else would notice.

#include "ResourcePaths.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#ifndef VL_SOURCE_ROOT
#define VL_SOURCE_ROOT ""
#endif

namespace {

// The program's areas; tests, fuzzers, benchmarks and build tools ask for no shipped picture.
const char* const kAreas[] = {"app",  "browser",   "planner", "volume",       "stllibrary", "kelmocad",
                              "kelmoview", "geometry", "gpu", "segmentation", "cloud"};

// Picture names in the sources that are no shipped file: what the program writes (a capture, a
// screenshot's default name) or copies from the user (the liability form's logo).
const char* const kNotShipped[] = {"capture.bmp", "/untitled.png", "liabilityLogo.png"};

// Every file below the build folder's resource folders, as "Resources/..." or "Resources-VL/...".
QSet<QString> LaidOutFiles(const QString& buildFolder) {
  QSet<QString> files;
  for (const char* folder : {"Resources", "Resources-VL"}) {
    QDirIterator it(buildFolder + folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files.insert(QDir(buildFolder).relativeFilePath(it.next()));
  }
  return files;
}

bool IsLaidOut(const QSet<QString>& files, const QString& name) {
  QString path = name;
  while (path.startsWith('/') || path.startsWith("../")) path.remove(0, path.startsWith('/') ? 1 : 3);
  // A name under one of the folders must be there; a bare one (joined to a folder elsewhere) must
  // be somewhere below them.
  if (path.startsWith("Resources/") || path.startsWith("Resources-VL/")) return files.contains(path);
  for (const QString& file : files) {
    if (file.endsWith('/' + path)) return true;
  }
  return false;
}

TEST(ResourceNames, EveryPictureTheSourcesNameIsLaidOutBesideTheProgram) {
  vltest::App();
  const QString root = QStringLiteral(VL_SOURCE_ROOT);
  ASSERT_FALSE(root.isEmpty());
  const QSet<QString> files = LaidOutFiles(ProgramFolder() + "../");
  ASSERT_GT(files.size(), 200);
  const QRegularExpression literal(QStringLiteral("\"([^\"\\\\\\n]*\\.(?:png|jpe?g|svg|bmp|gif|ico))\""),
                                   QRegularExpression::CaseInsensitiveOption);
  QStringList missing;
  int names = 0;
  for (const char* area : kAreas) {
    QDirIterator it(root + "/" + area, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString source = it.next();
      if (source.contains("/tests/") || source.contains("/fuzz/")) continue;
      QFile file(source);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << source.toStdString();
      QTextStream in(&file);
      for (int line = 1; !in.atEnd(); ++line) {
        const QString text = in.readLine();
        for (auto match = literal.globalMatch(text); match.hasNext();) {
          const QString name = match.next().captured(1);
          const QString base = name.section('/', -1);
          // Pieces of names built in the code ("_off.png", "-up.png", ".png") name no file.
          if (base.isEmpty() || base.startsWith('.') || base.startsWith('-') || base.startsWith('_')) continue;
          if (std::find(std::begin(kNotShipped), std::end(kNotShipped), name) != std::end(kNotShipped)) continue;
          ++names;
          if (!IsLaidOut(files, name)) missing << QDir(root).relativeFilePath(source) + ":" + QString::number(line) + ": " + name;
        }
      }
    }
  }
  EXPECT_GT(names, 150);
  EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

}  // namespace
