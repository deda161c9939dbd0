#pragma once
// TShowProgressDlg: runs one external program (the archiver of the library imports, the DICOM and
// CD tools of the study browser) and shows what it writes, line by line, in a black text area
// while it runs.  The caller shows the dialog, sets its title, connects finishedImport() to its
// continuation and calls startProcess().
//
// The program and its arguments are given apart and reach the program unchanged: no shell and no
// splitting at blanks, so a file name such as "a b.stl" stays one argument.
//
// Only a normal exit with code 0 counts as done: then finishedImport() is emitted and the dialog
// is accepted (hidden; the owner deletes it).  A program that cannot be started, crashes or ends
// with another code is a failure: the dialog stays open with the reason and the program's
// standard error under its output, processFailed(reason) is emitted, and finishedImport() is not.
// Standard error is shown as it arrives, in a colour of its own, so nothing the program says is
// lost.
//
// GUI thread only; the process is a child of the dialog and is killed with it.

#include <QDialog>
#include <QProcess>
#include <QString>
#include <QStringList>

class QTextEdit;

class TShowProgressDlg : public QDialog {
  Q_OBJECT
 public:
  TShowProgressDlg(const QString& program, const QStringList& arguments, QWidget* parent = nullptr);
  ~TShowProgressDlg() override;

  QTextEdit* GetOutput() const { return output; }
  QString GetProgram() const { return program; }
  QStringList GetArguments() const { return arguments; }
  // Empty until the run failed; then what went wrong, with the program's standard error.
  QString GetFailure() const { return failure; }
  // The program's standard error collected so far.
  QString GetErrorOutput() const { return errorOutput; }
  bool IsRunning() const;

 signals:
  void finishedImport();
  void processFailed(const QString& reason);

 public slots:
  // Starts the program and waits until it runs.  False when it cannot be started: the reason is
  // shown and reported through processFailed.  The argument is kept for callers and not used.
  bool startProcess(bool endIt = false);
  // Appends what the program wrote to its standard output as a new paragraph.
  void readProcess();
  void endedProcess(int exitCode, QProcess::ExitStatus status);

 private slots:
  void readErrors();

 private:
  // Appends one chunk as a paragraph in the colour; a chunk's final line break is dropped.
  void AppendChunk(const QByteArray& bytes, const QColor& color);
  void Fail(const QString& reason);

  QTextEdit* output = nullptr;
  QString program;
  QStringList arguments;
  QProcess* process = nullptr;
  QString errorOutput;
  QString failure;
};
