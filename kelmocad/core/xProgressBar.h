#pragma once
// xProgressBar: the small modal dialog a progress job runs behind.  The job starts on the Qt
// global thread pool when the dialog is first shown, and the dialog accepts itself when the job
// has finished, never earlier: closing the window, Escape and Cancel only ask the job to stop
// (the caller's flag is set and the job's Abort called), since the job dies with the dialog.
//
// A job that throws ends like one that returns; the dialog logs the exception and Failed()
// answers true afterwards.
//
// The form "ProgressBar": the label "lblLabel", the bar "pbarProgress" (indeterminate when busy)
// and the button "pbCancel" (hidden unless asked for), coloured with the CAD defaults' progress
// colours.
//
// @warning GUI thread only.

#include <QDialog>
#include <QFutureWatcher>

#include <memory>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class xProgress;

class xProgressBar : public QDialog {
  Q_OBJECT

 public:
  xProgressBar(std::unique_ptr<xProgress> job, bool* cancelled, const QString& text, bool showCancel,
               bool busy, QWidget* parent);
  ~xProgressBar() override;

  // True once the job has finished by an exception.
  bool Failed() const { return failed; }
  // True from the show until the job has finished.
  bool IsRunning() const { return running; }

  // Escape lands here: while the job runs it is a cancel request, not an end.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void RequestCancel();
  void OnFinished();

  std::unique_ptr<xProgress> job;
  QFutureWatcher<void> watcher;
  bool* cancelled;
  QLabel* label = nullptr;
  QProgressBar* bar = nullptr;
  QPushButton* cancelButton = nullptr;
  bool started = false;
  bool running = false;
  bool failed = false;
  // Written on the worker before the future finishes, read on the GUI thread after.
  std::string failure;
};
