#include "PlannerModule.h"

#include "DataFolder.h"
#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "TSimpleLogger.h"
#include "TfrmMainForm.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <exception>

namespace {

// The host functions registered through slots 8 to 11.
struct HostCallbacks {
  PlannerHostFunction hostContext = nullptr;
  PlannerSeriesExportCallback seriesExport = nullptr;
  PlannerTextCallback imageSaved = nullptr;
  PlannerTextCallback sendProject = nullptr;
};

HostCallbacks& Callbacks() {
  static HostCallbacks callbacks;
  return callbacks;
}

void ReportException(const char* message, const std::exception* error) { CatchException(message, error); }

// The test seam: close the main window after VARNOLITH_TEST_AUTOCLOSE_MS milliseconds.
void StartAutoClose(TfrmMainForm& window) {
  bool ok = false;
  const int ms = qEnvironmentVariable(kAutoCloseVariable).toInt(&ok);
  if (!ok || ms < 0) return;
  GlobalLog(QString("xExec: closing the planner after %1 ms (%2)").arg(ms).arg(kAutoCloseVariable));
  QTimer::singleShot(ms, &window, &QWidget::close);
}

// A create-STL run has nobody to choose a threshold: once the window shows, the bone surface at
// the volume's bone value (with the remembered quality, as the Volume menu's "Generate Surface"
// makes it) is written to the run's output path, and the window closes, so the process that
// started this one finds the file when this one ends.  A surface that cannot be made has shown
// its reason; the window closes all the same and no file is left.
void StartSurfaceExport(TfrmMainForm& window) {
  if ((window.StartFlags() & kPlannerFlagCreateStl) == 0) return;
  QTimer::singleShot(0, &window, [&window] {
    GlobalLog("xExec: writing the bone surface to " + window.DataFolderText());
    window.GenerateSurface(TfrmMainForm::SurfacePreset::Bone, ReadSettingInt("Generate_Surface", "Quality", 1));
    window.close();
  });
}

}  // namespace

void FillPlannerModuleTable(PlannerModuleTable& table) {
  table.fCreate = &xCreate;
  table.fExec = &xExec;
  table.fHide = &xClose;
  table.fSetGeometry = &xSetGeometry;
  table.fShowForTheFirstTime = &xShowForTheFirstTime;
  table.fOpenProjectFile = &xOpenProjectFile;
  table.fReserved1 = nullptr;
  table.fReserved2 = &xReserved;
  table.fSetHostContext = &xSetHostContext;
  table.fSetSeriesExportCallback = &xSetSeriesExportCallback;
  table.fSetImageCallback = &xSetImageCallback;
  table.fSetSendProjectCallback = &xSetSendProjectCallback;
}

int xCreate(const void* volume, const int* dims, const double* spacing, const double* direction,
            const double* positions, int windowLevel, int windowWidth, const char* text,
            PlannerReleaseCallback release, int flags, QWidget* /*host*/) {
  int result = 0;
  try {
    const bool programFolder = (flags & kPlannerFlagProgramFolderSettings) != 0;
    SetApplicationFolder(programFolder ? QCoreApplication::applicationDirPath() + '/' : AppDataFolder());
    GlobalSettingsOpen();
    CreateGlobalLogger("log.txt");
    GlobalLog(QString("Start xCreate, flags %1").arg(flags));
    // A window left by a run that never executed goes first (its destructor closes the settings,
    // so they are opened again after it).
    if (frmmainform) {
      delete frmmainform;
      GlobalSettingsOpen();
    }
    frmmainform = new TfrmMainForm();
    frmmainform->SetCreateText(QString::fromUtf8(text ? text : ""), flags);
    result = frmmainform->LoadRawData(volume, dims, spacing, direction, positions, windowLevel, windowWidth, release);
  } catch (const std::exception& e) {
    ReportException("Error in xCreate!", &e);
    result = 0;
  } catch (...) {
    ReportException("Error in xCreate!", nullptr);
    result = 0;
  }
  if (result == 0) {
    GlobalLog("Finish xCreate with Error: result 0");
    delete frmmainform;  // closes the settings it opened
  } else {
    GlobalLog("Finish xCreate");
  }
  return result;
}

void xExec() {
  try {
    if (!frmmainform) return;
    GlobalLog("xExec Start");
    frmmainform->show();
    StartSurfaceExport(*frmmainform);
    StartAutoClose(*frmmainform);
    while (frmmainform && frmmainform->isVisible()) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    delete frmmainform;
    GlobalLog("xExec End");
  } catch (const std::exception& e) {
    ReportException("Error in xExec!", &e);
  } catch (...) {
    ReportException("Error in xExec!", nullptr);
  }
}

void xClose() {
  try {
    if (frmmainform) frmmainform->close();
  } catch (const std::exception& e) {
    ReportException("Error closing the 3D library!", &e);
  } catch (...) {
    ReportException("Error closing the 3D library!", nullptr);
  }
}

void xSetGeometry(int x, int y, int width, int height) {
  try {
    if (frmmainform) frmmainform->setGeometry(x, y, width, height);
  } catch (const std::exception& e) {
    ReportException("Error resizing the 3D window!", &e);
  } catch (...) {
    ReportException("Error resizing the 3D window!", nullptr);
  }
}

void xShowForTheFirstTime(const char16_t* patient, const char16_t* study, const char16_t* targetFolder,
                          const char16_t* patientRecord, const char16_t* projectPath) {
  try {
    if (!frmmainform) return;
    frmmainform->SetFirstShowTexts(QString::fromUtf16(patient), QString::fromUtf16(study),
                                   QString::fromUtf16(targetFolder), QString::fromUtf16(patientRecord),
                                   QString::fromUtf16(projectPath));
    frmmainform->show();
  } catch (const std::exception& e) {
    ReportException("Error in xShowForTheFirstTime!", &e);
  } catch (...) {
    ReportException("Error in xShowForTheFirstTime!", nullptr);
  }
}

// The host names the project it handed over at the first show; the window opens it (once, however
// many times it is asked).
int xOpenProjectFile(const char* /*path*/, int /*flag*/) {
  try {
    if (frmmainform) frmmainform->LoadProjectFile();
  } catch (const std::exception& e) {
    ReportException("Error opening the project!", &e);
  } catch (...) {
    ReportException("Error opening the project!", nullptr);
  }
  return 1;
}

int xReserved() { return 0; }

int xSetHostContext(PlannerHostFunction function) {
  Callbacks().hostContext = function;
  return 1;
}

int xSetSeriesExportCallback(PlannerSeriesExportCallback callback) {
  Callbacks().seriesExport = callback;
  return 1;
}

int xSetImageCallback(PlannerTextCallback callback) {
  Callbacks().imageSaved = callback;
  return 1;
}

int xSetSendProjectCallback(PlannerTextCallback callback) {
  Callbacks().sendProject = callback;
  return 1;
}

PlannerTextCallback RegisteredImageCallback() { return Callbacks().imageSaved; }

PlannerTextCallback RegisteredSendProjectCallback() { return Callbacks().sendProject; }

PlannerSeriesExportCallback RegisteredSeriesExportCallback() { return Callbacks().seriesExport; }

int NotifyImageSaved(const QString& imageFile, const QString& targetFolder, const QString& studyKey) {
  const PlannerTextCallback callback = Callbacks().imageSaved;
  if (!callback) return 0;
  const QByteArray text = imageFile.toUtf8() + kPlannerTextSeparator + targetFolder.toUtf8() +
                          kPlannerTextSeparator + studyKey.toUtf8();
  return callback(text.constData());
}
