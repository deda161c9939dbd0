#pragma once
// xProgress: a long CAD computation run as a job on a worker thread behind the progress dialog
// (RunWithProgressDialog).  Run does the work; Abort asks it to stop as soon as it can and is
// called on the GUI thread while Run executes on the worker, so it must be safe to call then.
// The job tells its progress in percent through NotifyProgressUpdate, from its own thread.
//
// Created without a parent; the dialog that runs it owns it.

#include <QObject>

class xProgress : public QObject {
  Q_OBJECT

 public:
  xProgress() = default;
  ~xProgress() override = default;

  virtual void Run() = 0;
  virtual void Abort() = 0;

 signals:
  void NotifyProgressUpdate(int percent);
};
