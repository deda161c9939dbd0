/*
 * Lets tests see the style sheet warnings Qt emits and the state a process dialog ends in. Qt's
 * message handler is a plain function, so the recorder keeps its list and the previous handler in
 * file-level variables.
 */
#include "KitTestSupport.h"

#include "TShowProgressDlg.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTextEdit>

namespace kittest {

namespace {

QStringList g_styleWarnings;
QtMessageHandler g_previous = nullptr;

void RecordStyleWarning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains("Could not parse") && text.contains("stylesheet", Qt::CaseInsensitive)) {
    g_styleWarnings << text;
  }
  if (g_previous) g_previous(type, context, text);
}

}  // namespace

// Keep one recorder alive at a time: a nested one would clear the shared list and make the handler
// forward to itself.
StyleSheetWarnings::StyleSheetWarnings() : previous_(qInstallMessageHandler(RecordStyleWarning)) {
  g_previous = previous_;
  g_styleWarnings.clear();
}

StyleSheetWarnings::~StyleSheetWarnings() {
  qInstallMessageHandler(previous_);
  g_previous = nullptr;
}

const QStringList& StyleSheetWarnings::Warnings() const { return g_styleWarnings; }

// A null receiver covers the objects of the whole thread.
void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The signals are connected before startProcess, so an early emission still counts. Either outcome
// ends the wait, and a failed start skips it.
DialogRun RunDialog(const QString& program, const QStringList& arguments) {
  vltest::App();
  DialogRun run;
  TShowProgressDlg dialog(program, arguments);
  QObject::connect(&dialog, &TShowProgressDlg::finishedImport, [&run] { ++run.finished; });
  QObject::connect(&dialog, &TShowProgressDlg::processFailed, [&run](const QString& reason) {
    ++run.failed;
    run.reason = reason;
  });
  dialog.setWindowTitle("Running");
  dialog.show();
  run.started = dialog.startProcess(true);
  if (run.started) vltest::ProcessUntil([&run] { return run.finished + run.failed > 0; }, 10000);
  run.output = dialog.GetOutput()->toPlainText();
  run.visible = dialog.isVisible();
  run.result = dialog.result();
  return run;
}

}  // namespace kittest
