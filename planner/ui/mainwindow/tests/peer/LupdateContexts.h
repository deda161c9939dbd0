#pragma once
// Qt's own translation extractor run over source files: the texts lupdate finds, by context.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace vltest {

using LupdateContexts = QMap<QString, QSet<QString>>;

// The source texts of every context of a .ts file.
inline LupdateContexts ReadTsContexts(const QString& path) {
  LupdateContexts contexts;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return contexts;
  QXmlStreamReader xml(&file);
  QString context;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("name")) {
      context = xml.readElementText();
      contexts[context];
    } else if (xml.name() == QLatin1String("source")) {
      contexts[context].insert(xml.readElementText());
    }
  }
  return contexts;
}

// Runs lupdate on the sources (paths below the source tree) into a fresh .ts file.
inline LupdateContexts RunLupdate(const QStringList& sources) {
  const QString lupdate = QStandardPaths::findExecutable(QStringLiteral("lupdate"));
  if (lupdate.isEmpty()) {
    ADD_FAILURE() << "lupdate is missing (Debian package qttools5-dev-tools)";
    return {};
  }
  QTemporaryDir folder;
  const QString ts = folder.filePath(QStringLiteral("forms.ts"));
  QStringList arguments;
  for (const QString& source : sources) {
    const QString path = QDir(QStringLiteral(VL_SOURCE_DIR)).filePath(source);
    EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    arguments << path;
  }
  arguments << QStringLiteral("-silent") << QStringLiteral("-ts") << ts;
  QProcess run;
  run.start(lupdate, arguments);
  EXPECT_TRUE(run.waitForFinished(60000));
  EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
  return ReadTsContexts(ts);
}

}  // namespace vltest
