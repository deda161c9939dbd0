// Qt's lupdate over the slider row's form and the pano layer panels: the translators get every
// source text in the context the code translates it in.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// context -> source texts of a .ts file.
QMap<QString, QStringList> ReadTs(const QString& path) {
  QMap<QString, QStringList> texts;
  QFile file(path);
  // A file that cannot be opened gives an empty map, which shows up in the test as every expected
  // text missing.
  if (!file.open(QIODevice::ReadOnly)) return texts;
  QXmlStreamReader xml(&file);
  QString context;
  // Malformed XML also ends this loop, since atEnd() turns true on an error; the texts read until
  // then are returned.
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    // The name comes before its context's messages, so it stays the key for each source that
    // follows until the next name. readElementText() leaves the reader on the closing tag, still
    // called "name", so the check below does not match.
    if (xml.name() == QLatin1String("name")) context = xml.readElementText();
    if (xml.name() == QLatin1String("source")) texts[context] << xml.readElementText();
  }
  return texts;
}

TEST(FormTextsPeer, LupdateFindsTheRowAndPanelTextsInTheirContexts) {
  vltest::App();
  QTemporaryDir dir;
  const QString ts = dir.filePath(QStringLiteral("texts.ts"));
  const QString kit = QStringLiteral(VL_KIT_SOURCE_DIR);
  QProcess lupdate;
  lupdate.start(QStringLiteral("lupdate"), {kit + QStringLiteral("/Ui_vlSettingsWidget.cpp"),
                                           kit + QStringLiteral("/../mainwindow/Ui_TfrmMainFormClassStepPanels.cpp"),
                                           QStringLiteral("-ts"), ts});
  // False after 60 seconds, and also when lupdate cannot be started, so the exit code is read only
  // from a finished run.
  ASSERT_TRUE(lupdate.waitForFinished(60000));
  ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
  const QMap<QString, QStringList> texts = ReadTs(ts);
  // value() gives an empty list for an unknown context, so a text filed elsewhere fails here under
  // its own name.
  for (const char* text : {"Form", "notset", "mm", "111"})
    EXPECT_TRUE(texts.value(QStringLiteral("vlSettingsWidget")).contains(QString::fromLatin1(text))) << text;
  for (const char* text : {"i", "Choose Pano layer", "View Option",
                           "Select the desired 3D template and adjust it using the volume options bar at the bottom.",
                           "Choose Pano layer by dragging and rotating the orange line in the Front or Side View."})
    EXPECT_TRUE(texts.value(QStringLiteral("TfrmMainFormClass")).contains(QString::fromLatin1(text))) << text;
}

}  // namespace
