#pragma once
// The browser's side of the planner-module function table: one planner run on the volume the
// loader (TLoader) has read.
//
// StartViewer hands the loader's voxels and geometry to the planner's create entry, gives it the
// patient, study and series texts at the first show, registers the host callbacks, runs the
// planner until its main window closes and then gives the browser its window back (150 ms later,
// with its old geometry).  The browser window is hidden during the run; the planner runs its own
// nested event loop inside StartViewer.
//
// The planner calls back through plain functions; they reach the TDllLoader whose StartViewer is
// running (and do nothing when none is), so a callback that stays registered in the planner after
// a run is harmless.  The planner works on the loader's voxels during its run; when it releases
// them early (its volume moved to memory of its own) they are freed for good, not kept for the
// next load beside the planner's volume; after the run they are kept.
//
// The create call's text (the data folder, or a create-STL run's output path) travels in a
// buffer of kPlannerTextBufferSize bytes; a longer text is never cut into a wrong path: the run
// is refused with a message, the volume released and the browser left as it was.
//
// Once the planner's window shows, plannerShown is emitted: the load's progress splash goes then.
//
// @warning One planner run at a time, on the GUI thread.

#include "PlannerModuleTable.h"

#include <QObject>
#include <QString>

#include <array>

class QEvent;
class QRect;
class QTimerEvent;
class QWidget;
class TLoader;

class TDllLoader : public QObject {
  Q_OBJECT
 public:
  // The table filled with the planner's entry points.
  TDllLoader(TLoader& loader, QObject* parent = nullptr);
  // The table given (tests, other planners).
  TDllLoader(TLoader& loader, const PlannerModuleTable& table, QObject* parent = nullptr);
  ~TDllLoader() override;

  // One planner run; the third argument is not used.
  void StartViewer(QWidget* hostWindow, int flags, int unused = 0);

  // Frees the loader's current voxel buffer, clears the volume slot of the loader's mode and its
  // busy flag.  A second call finds nothing to free.
  void ReleaseVolumeBuffer(int unused = 0);
  // A saved image: "<file>\x1f<target folder>\x1f<study key>" (or the older comma-separated form,
  // whose file part may itself hold commas: the folder and key are its last two parts).  From a
  // command-line run the image is copied into the target folder as 0<name>, 1<name>, ...; from
  // the browser it goes into the study.  A null or shorter text changes nothing.  Answers 1.
  int OnImagesSaved(const char* text);
  // The planner asks the browser to open a project (8-bit path).  Answers 1.
  int OnOpenProjectRequest(const char* path);

  bool eventFilter(QObject* watched, QEvent* event) override;

  PlannerModuleTable& Table() { return table_; }
  const PlannerModuleTable& Table() const { return table_; }

  // The texts of the first show, built from the loader's fields.
  QString PatientText() const;
  QString StudyText() const;
  QString PatientRecord() const;

  // The 8-bit text handed to the create call: the data folder, or the output path of a
  // create-STL run.
  const char* CreateText() const { return textBuffer_.data(); }

  // The study key of the browser's database: patient name and date text joined by "_".
  static QString MakeStudyKey(const QString& patientName, const QString& dateText);
  // The first free path folder + "/" + n + name, n = 0, 1, ...; empty when none is found.
  static QString NumberedCopyPath(const QString& folder, const QString& name);

 signals:
  // The planner's window has been shown (right after the first show); the loading is over for
  // whatever showed its progress.
  void plannerShown();

 protected:
  // Closes the planner (slot 2) and stops the timer; an empty close slot is reported.
  void timerEvent(QTimerEvent* event) override;

 private:
  // Puts text into the create buffer; false (buffer emptied) when it does not fit.
  bool SetCreateText(const QString& text);
  void RefuseTooLongText(const QString& what, const QString& text);
  void ShowHostAgain(QWidget* host, const QRect& geometry);

  // Plain-function trampolines for the planner.
  static void HostReleaseVolume(int value);
  static int HostImagesSaved(const char* text);
  static int HostOpenProject(const char* path);
  static int HostContext();

  TLoader& loader_;
  PlannerModuleTable table_;
  std::array<char, kPlannerTextBufferSize> textBuffer_{};
};
