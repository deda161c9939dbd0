#pragma once
// Helpers of the kit tests: a style-sheet parse warning fails the test, a fixed screen size, and
// small picture files of one colour.

#include "ScaleToScreen.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace kittest {

// While alive, Qt's "Could not parse ... stylesheet" warnings fail the running test.
class StyleSheetWarningsFail {
 public:
  StyleSheetWarningsFail() { previous_ = qInstallMessageHandler(&Handler); }
  ~StyleSheetWarningsFail() { qInstallMessageHandler(previous_); }
  StyleSheetWarningsFail(const StyleSheetWarningsFail&) = delete;
  StyleSheetWarningsFail& operator=(const StyleSheetWarningsFail&) = delete;

 private:
  static void Handler(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (text.contains(QLatin1String("Could not parse"))) ADD_FAILURE() << text.toStdString();
  }
  QtMessageHandler previous_ = nullptr;
};

// Makes ScaleToScreen and the kit sizes see a screen of that size while alive.
class ScreenSize {
 public:
  explicit ScreenSize(const QSize& size) { SetPrimaryScreenSizeOverride(size); }
  ~ScreenSize() { SetPrimaryScreenSizeOverride(QSize()); }
  ScreenSize(const ScreenSize&) = delete;
  ScreenSize& operator=(const ScreenSize&) = delete;
};

// A PNG of one colour in the folder; returns its path.
inline QString SolidPng(const QTemporaryDir& dir, const QString& name, const QColor& colour, QSize size = {20, 20}) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(colour);
  const QString path = dir.filePath(name);
  image.save(path);
  return path;
}

}  // namespace kittest
