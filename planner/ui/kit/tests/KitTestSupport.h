#pragma once
// Helpers of the kit's tests: a record of Qt's style-sheet parse warnings, and a real program run
// through the process-output dialog.

#include <QString>
#include <QStringList>
#include <QtGlobal>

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

}  // namespace kittest
