#pragma once
// Helpers of the kit's tests: style-sheet parse warnings (recorded, or failing the test), a real
// program run through the process-output dialog, a fixed screen size, and small one-colour pictures.

#include "ScaleToScreen.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace kittest {

// Records every Qt warning that says a style sheet could not be parsed, while it lives.
class StyleSheetWarnings {
 public:
  StyleSheetWarnings();
  ~StyleSheetWarnings();
  StyleSheetWarnings(const StyleSheetWarnings&) = delete;
  StyleSheetWarnings& operator=(const StyleSheetWarnings&) = delete;

  const QStringList& Warnings() const;

 private:
  QtMessageHandler previous_;
};

// Deletes the objects whose deleteLater ran outside an event loop (the tests run none).
void FlushDeletes();

// What a run of TShowProgressDlg left behind.
struct DialogRun {
  bool started = false;
  int finished = 0;  // finishedImport() emissions
  int failed = 0;    // processFailed() emissions
  QString reason;    // the last processFailed() text
  QString output;    // the text area's plain text
  bool visible = false;
  int result = -1;
};

// Runs the program in a shown dialog until it reports done or failed (or 20 s pass).
DialogRun RunDialog(const QString& program, const QStringList& arguments);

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
