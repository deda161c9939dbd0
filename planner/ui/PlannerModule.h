#pragma once
// The planner's entry points of the planner-module function table (volume/PlannerModuleTable.h)
// and the host callbacks the planner keeps.
//
// A planner run, as the host drives it: xCreate opens the settings (options.ini in the program's
// folder with flag 0x01, else in the per-user data folder), starts the planner log log.txt and
// builds the main window TfrmMainForm with its volume; xShowForTheFirstTime gives it the patient,
// study and series texts and shows it; the setters register the host callbacks; xExec shows the
// main window and runs events until it is hidden, then deletes it.  In a create-STL run (flag
// 0x20, the text is the output path) xExec writes the bone surface to that path as soon as the
// window shows and closes the window.  Exceptions never leave an
// entry point: they are reported (CatchException) and the entry answers as failed.
//
// Test seam: when the environment variable VARNOLITH_TEST_AUTOCLOSE_MS holds a number of
// milliseconds, xExec closes the main window after that time, so a test (or a scripted run of the
// program) can go through a whole planner run without a user.

#include "PlannerModuleTable.h"

#include <QString>

class QWidget;

// Fills every slot with the planner's entry points (slot 6 stays empty).
void FillPlannerModuleTable(PlannerModuleTable& table);

// Slot 0.  Answers 1, or 0 after showing the planner's reason ("Series must contain more then
// one image!", "Position vector missing!", ...) with "Finish xCreate with Error: result 0" in the
// planner log.  Calls release(0) once the voxels are the planner's own.
int xCreate(const void* volume, const int* dims, const double* spacing, const double* direction,
            const double* positions, int windowLevel, int windowWidth, const char* text,
            PlannerReleaseCallback release, int flags, QWidget* host);
// Slot 1.
void xExec();
// Slot 2.
void xClose();
// Slot 3.
void xSetGeometry(int x, int y, int width, int height);
// Slot 4: stores the texts with the volume, sets the window title and shows the main window.
void xShowForTheFirstTime(const char16_t* patient, const char16_t* study, const char16_t* targetFolder,
                          const char16_t* patientRecord, const char16_t* projectPath);
// Slot 5: the main window opens the project handed over at the first show (LoadProjectFile);
// answers 1.
int xOpenProjectFile(const char* path, int flag);
// Slot 7: answers 0.
int xReserved();
// Slots 8 to 11: store the function and answer 1.
int xSetHostContext(PlannerHostFunction function);
int xSetSeriesExportCallback(PlannerSeriesExportCallback callback);
int xSetImageCallback(PlannerTextCallback callback);
int xSetSendProjectCallback(PlannerTextCallback callback);

// The registered host callbacks (null until registered).
PlannerTextCallback RegisteredImageCallback();
PlannerTextCallback RegisteredSendProjectCallback();
PlannerSeriesExportCallback RegisteredSeriesExportCallback();

// Tells the host that an image was saved: the three parts joined by kPlannerTextSeparator as
// 8-bit text.  Answers what the host's callback answers, 0 without one.
int NotifyImageSaved(const QString& imageFile, const QString& targetFolder, const QString& studyKey);

// The test seam's environment variable (see above).
constexpr const char* kAutoCloseVariable = "VARNOLITH_TEST_AUTOCLOSE_MS";
