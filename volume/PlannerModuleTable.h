#pragma once
// The planner-module function table: the only door between the study browser and the planner.
//
// Both sides are linked into one executable, but they meet only through these twelve plain
// function pointers (the slot number is the member's position), so the browser needs nothing of
// the planner's classes and the planner nothing of the browser's.  Only plain functions, plain
// values and texts cross: 8-bit texts are NUL-terminated UTF-8 (the local 8-bit encoding here),
// UTF-16 texts are NUL-terminated.  The planner fills a table with FillPlannerModuleTable
// (planner/ui/mainwindow/PlannerModule.h); the browser's TDllLoader drives one planner run through it.
//
// The planner calls back into the host through three plain functions it is given: the release of
// the host's voxel buffer (with the create call), the images-saved callback and the
// open-project callback (through the setters of slots 10 and 11).

class QWidget;

// The host's voxel buffer is no longer needed by the planner (called with 0).
using PlannerReleaseCallback = void (*)(int);
// An 8-bit text from the planner: a saved image ("<file>\x1f<target folder>\x1f<study key>") or a
// project path.  Answers 1.
using PlannerTextCallback = int (*)(const char* text);
// The host context: stored by the planner and never called.
using PlannerHostFunction = int (*)();
// The series export's host callback: called with the path (8-bit text) of each image file the
// export wrote; answering 0 refuses the image and stops the export.  Our browser registers none.
using PlannerSeriesExportCallback = int (*)(const char* text);

// Flag bits of the create call.
constexpr int kPlannerFlagProgramFolderSettings = 0x01;  // options.ini in the program's folder
constexpr int kPlannerFlagStartInDentalWizard = 0x10;
constexpr int kPlannerFlagCreateStl = 0x20;  // the text is the STL output path

// Size of the create call's 8-bit text buffer, the terminating NUL included.
constexpr int kPlannerTextBufferSize = 1024;

// The separator of the three parts of the images-saved text.  A control character (ASCII unit
// separator) that no path or study key holds, so paths with commas survive the split.
constexpr char kPlannerTextSeparator = '\x1f';

struct PlannerModuleTable {
  // 0: builds the planner on a volume.  volume: dims[0] * dims[1] * dims[2] signed 16-bit voxels
  // (x fastest), or, with dims 1 x 1 x 1 (a run without a volume), the object file's path as
  // UTF-8 text;
  // dims: 3 ints; spacing: 3 doubles (mm); direction: row, column and slice-stack direction,
  // 3 doubles each, or null for {1, 0, 0, 0, 1, 0, 0, 0, -1}; positions: the per-slice
  // positions, all x, then all y, then all z (never null);
  // text: read only in a create-STL run (flag 0x20), where it is the output path, at most
  // kPlannerTextBufferSize - 1 bytes; release: called once the planner no longer needs the
  // voxels (until then it works on them in place and may change them; without a call the host
  // frees them after the run); host: the window the host hides during the run.  Answers 1 on success, 0 on failure
  // (after the planner has shown its reason).
  int (*fCreate)(const void* volume, const int* dims, const double* spacing, const double* direction,
                 const double* positions, int windowLevel, int windowWidth, const char* text,
                 PlannerReleaseCallback release, int flags, QWidget* host) = nullptr;
  // 1: shows the planner and runs its events until its main window is hidden, then deletes it.
  // Answers 1, also after a reported failure.
  int (*fExec)() = nullptr;
  // 2: closes the planner's main window (its close handling may keep it open).  Answers 1, or 0
  // after a reported failure.
  int (*fHide)() = nullptr;
  // 3: x, y, width, height of the planner's main window.  Answers 1, or 0 after a reported failure.
  int (*fSetGeometry)(int x, int y, int width, int height) = nullptr;
  // 4: the first show: patient text, study text, projects folder, DICOM text (eleven key=value
  // lines), project path (empty for a plain series).  Answers 1.
  int (*fShowForTheFirstTime)(const char16_t* patient, const char16_t* study, const char16_t* projectsFolder,
                              const char16_t* dicomText, const char16_t* projectPath) = nullptr;
  // 5: tells the planner the project path the host opened with (8-bit path, flag: the file
  // exists); answers 1 and does nothing else.
  int (*fNotifyProjectPath)(const char* path, int flag) = nullptr;
  // 6: never used.
  void (*fReserved1)() = nullptr;
  // 7: never called; answers 0.
  int (*fReserved2)() = nullptr;
  // 8 to 11: store the function they are given and answer 1.
  int (*fSetHostContext)(PlannerHostFunction function) = nullptr;
  int (*fSetSeriesExportCallback)(PlannerSeriesExportCallback callback) = nullptr;
  int (*fSetImageCallback)(PlannerTextCallback callback) = nullptr;
  int (*fSetSendProjectCallback)(PlannerTextCallback callback) = nullptr;
};
