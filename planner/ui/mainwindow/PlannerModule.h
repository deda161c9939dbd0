#pragma once
// The planner's entry points of the planner-module function table (volume/PlannerModuleTable.h)
// and the host pointers the planner keeps.
//
// A planner run, as the host drives it: xCreate opens the settings (options.ini in the program's
// folder with flag 0x01, else in the per-user data folder), starts the planner log log.txt,
// installs the translators and builds the main window TfrmMainForm with its volume;
// xShowForTheFirstTime gives it the patient, study and DICOM texts and builds its layouts;
// xNotifyProjectPath and the setters follow; xExec shows the main window and runs events until it
// is hidden, then deletes it.  A host with nothing but an object file (no volume) passes
// dims 1 x 1 x 1 and the file's path in place of the voxels (VolumeMode 4).  In a create-STL run
// (flag 0x20, the text is the output path) xExec writes the bone surface to that path as soon as
// the window shows and closes the window.  Exceptions never leave an entry point: they are
// reported (CatchException) and the entry answers as its table slot says.
//
// Test seam: when the environment variable VARNOLITH_TEST_AUTOCLOSE_MS holds a number of
// milliseconds, xExec closes the main window after that time, so a test (or a scripted run of the
// program) can go through a whole planner run without a user.
//
// The planner's entry points (xCreate, xExec, ... in PlannerModule.h): the whole entry table; a
// create-STL run writes the bone surface itself until the surface-generation wizard exists.

#include "PlannerModuleTable.h"

#include <QString>

class QWidget;

// The folder of options.ini and of the planner's files, chosen by xCreate (the settings keep it
// as their application folder too).
extern QString dataFolder;

// Fills every slot with the planner's entry points (slot 6 stays empty).
void FillPlannerModuleTable(PlannerModuleTable& table);

// Slot 0.  Answers 1, or 0 after showing the reason ("Position vector missing!", "Series must
// contain more then one image!", "Error opening the dataset!", ...) with "Finish xCreate with
// Error: result 0" in the planner log; no main window is left then.  The volume works on the
// host's voxels in place; release(0) is called when it moves to memory of its own (at once for a
// run without a volume), else the host frees its buffer after the run.  The host window is not
// read.
int xCreate(const void* volume, const int* dims, const double* spacing, const double* direction,
            const double* positions, int windowLevel, int windowWidth, const char* text,
            PlannerReleaseCallback release, int flags, QWidget* host);
// Slot 1.  Answers 1.
int xExec();
// Slot 2.  Answers 1 (also without a window), 0 after a reported failure.
int xClose();
// Slot 3.  Answers 1, 0 after a reported failure.
int xSetGeometry(int x, int y, int width, int height);
// Slot 4: hands the texts over, builds the layouts, sets the window title.  Answers 1.
int xShowForTheFirstTime(const char16_t* patient, const char16_t* study, const char16_t* projectsFolder,
                         const char16_t* dicomText, const char16_t* projectPath);
// Slot 5: answers 1 and does nothing else (the project was opened at the first show).
int xNotifyProjectPath(const char* path, int flag);
// Slot 7: answers 0.
int xReserved();
// Slots 8 to 11: store the pointer and answer 1.
int xSetHostContext(PlannerHostFunction function);
int xSetSeriesExportCallback(PlannerSeriesExportCallback callback);
int xSetImageCallback(PlannerTextCallback callback);
int xSetSendProjectCallback(PlannerTextCallback callback);

// The stored host pointers (null until given; every xCreate clears them first).
PlannerReleaseCallback RegisteredReleaseCallback();
PlannerHostFunction RegisteredHostContext();
PlannerTextCallback RegisteredImageCallback();
PlannerTextCallback RegisteredSendProjectCallback();
PlannerSeriesExportCallback RegisteredSeriesExportCallback();

// Tells the host that an image was saved: the three parts joined by kPlannerTextSeparator as
// 8-bit text.  Answers what the host's callback answers, 0 without one.
int NotifyImageSaved(const QString& imageFile, const QString& targetFolder, const QString& studyKey);

// The window title of the first show: "3D View", two blanks, a dash, two blanks and the patient
// name in double quotation marks.
QString PlannerWindowTitle(const QString& patientName);

// The test seam's environment variable (see above).
constexpr const char* kAutoCloseVariable = "VARNOLITH_TEST_AUTOCLOSE_MS";
