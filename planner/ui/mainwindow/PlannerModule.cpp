#include "PlannerModule.h"

#include "BusyCursor.h"
#include "DataFolder.h"
#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "MessageSink.h"
#include "PlannerGlobals.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TProjectFileSet.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "TfrmMainForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTimer>
#include <QTranslator>

#include <exception>

QString dataFolder;

namespace {

// The host pointers given through xCreate and the setters of slots 8 to 11.
struct HostPointers {
  PlannerReleaseCallback release = nullptr;
  PlannerHostFunction hostContext = nullptr;
  PlannerSeriesExportCallback seriesExport = nullptr;
  PlannerTextCallback imageSaved = nullptr;
  PlannerTextCallback sendProject = nullptr;
};

HostPointers& Host() {
  static HostPointers pointers;
  return pointers;
}

// The direction of a host that gives none: x and y as they are, the slices stacked downwards.
constexpr double kDefaultDirection[9] = {1, 0, 0, 0, 1, 0, 0, 0, -1};

QString Translated(const char* text) { return QCoreApplication::translate("TfrmMainForm", text); }

void Warn(const char* text) { vl::ShowOkMessage(vl::MessageKind::Warning, Translated("Warning"), Translated(text)); }

// The viewer, CAD and system translators of the language chosen in the settings, each from its
// own list of .qm files below the program's "../language" folder.  An index outside a list loads
// nothing from it.  The translators stay with the application: every create adds three more.
void InstallTranslators() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  const int index = ReadSettingInt("Languages", "CurrentIndex", 0);
  const QSettings* settings = GlobalSettings();
  const auto list = [settings](const char* key, const char* fallback) {
    const QString name = QString("Languages/") + key;
    return settings ? settings->value(name, QStringList{fallback}).toStringList() : QStringList{fallback};
  };
  const QStringList lists[] = {list("FilesViewer", "default.qm"), list("FilesCAD", "default.qm"),
                               list("FilesSystem", "qt_default.qm")};
  const QString folder = QCoreApplication::applicationDirPath() + "/../language/";
  for (const QStringList& files : lists) {
    auto* translator = new QTranslator(app);
    if (index >= 0 && index < files.size() && translator->load(folder + files[index])) {
      QCoreApplication::installTranslator(translator);
    }
  }
}

// The four lines of the volume's geometry the planner log starts with.
void LogGeometry(const int* dims, const double* spacing, const double* direction, const double* positions) {
  QString line = "dims:";
  for (int a = 0; a < 3; ++a) line += QString::number(dims[a]) + ' ';
  GlobalLog(line);
  line = "mms: ";
  for (int a = 0; a < 3; ++a) line += QString("%1 ").arg(spacing ? spacing[a] : 0.0, 3, 'f', 3);
  GlobalLog(line);
  if (direction) {
    line = "direction:";
    for (int i = 0; i < 9; ++i) line += QString("%1 ").arg(direction[i], 3, 'f', 0);
    GlobalLog(line);
  }
  if (positions) {
    line = "pos:";
    const long count = 3L * dims[2];
    for (long i = 0; i < count; ++i) line += QString("%1 ").arg(positions[i], 3, 'f', 0);
    GlobalLog(line);
  }
}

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
  if ((window.startFlags & kPlannerFlagCreateStl) == 0) return;
  QTimer::singleShot(0, &window, [&window] {
    GlobalLog("xExec: writing the bone surface to " + window.surfaceOutputPath);
    window.GenerateSurface(TfrmMainForm::SurfacePreset::Bone, ReadSettingInt("Generate_Surface", "Quality", 1));
    window.close();
  });
}

// Steps 5 on of xCreate, under the create's exception guard: 1 with a main window in
// frmmainform, or 0 after the reason was shown.
int CreateMainWindow(const void* volume, const int* dims, const double* spacing, const double* direction,
                     const double* positions, int windowLevel, int windowWidth, const char* text, int flags) {
  if (!direction) direction = kDefaultDirection;
  if (!positions) {
    Warn("Position vector missing!");
    return 0;
  }
  // A run without a volume passes one voxel; anything else needs a stack of slices.
  if (!volume || !dims || !(dims[2] >= 2 || (dims[0] == 1 && dims[1] == 1))) {
    Warn("Series must contain more then one image!");
    return 0;
  }
  // A window left by a run that never executed goes first (its destructor closes the settings,
  // so they are opened again after it).
  if (frmmainform) {
    delete frmmainform;
    GlobalSettingsOpen();
  }
  GlobalLog("Before MainForm Create");
  frmmainform = new TfrmMainForm(flags);
  const int mode = dims[0] == 1 && dims[1] == 1 && dims[2] == 1 ? kVolumeModeNoVolume : 1;
  GlobalLog("After MainForm Create");
  GlobalLog("Before LoadRawData");
  if (!frmmainform->LoadRawData(volume, dims, spacing, direction, positions, windowLevel, windowWidth, mode)) return 0;
  if (TItem3DCollection* items = frmmainform->GetItem3DCollection()) items->AddObject(_SPHERE_INDICATOR, 0);
  GlobalLog("After LoadRawData");
  GlobalLog("Before Callback");
  if (flags & kPlannerFlagCreateStl) frmmainform->surfaceOutputPath = QString::fromUtf8(text ? text : "");
  // The volume works on the host's buffer until it moves to memory of its own: only then may the
  // host free it (state 2 becomes 3).  A run without a volume has copied the object path and
  // needs nothing of the host's.
  if (mode == kVolumeModeNoVolume) {
    if (Host().release) Host().release(0);
  } else if (xRawDataGlobal) {
    xRawDataGlobal->ReleaseHostBuffer();
  }
  GlobalLog("After Callback");
  return 1;
}

}  // namespace

void FillPlannerModuleTable(PlannerModuleTable& table) {
  table.fCreate = &xCreate;
  table.fExec = &xExec;
  table.fHide = &xClose;
  table.fSetGeometry = &xSetGeometry;
  table.fShowForTheFirstTime = &xShowForTheFirstTime;
  table.fNotifyProjectPath = &xNotifyProjectPath;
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
  Host() = HostPointers();
  Host().release = release;
  const bool programFolder = (flags & kPlannerFlagProgramFolderSettings) != 0;
  dataFolder = programFolder ? QCoreApplication::applicationDirPath() + '/' : AppDataFolder();
  SetApplicationFolder(dataFolder);
  GlobalSettingsOpen();
  CreateGlobalLogger("log.txt");
  GlobalLog(QString("Start xCreate, flags %1").arg(flags));
  int result = 0;
  try {
    InstallTranslators();
    if (dims) LogGeometry(dims, spacing, direction, positions);
    result = CreateMainWindow(volume, dims, spacing, direction, positions, windowLevel, windowWidth, text, flags);
  } catch (const std::exception& e) {
    CatchException(Translated("Error opening the dataset!"), &e);
    result = 0;
  }
  if (result == 0) {
    GlobalLog("Finish xCreate with Error: result 0");
    // The host calls no further entry after a failed create: a window made so far would be left
    // behind with the settings it keeps open.
    delete frmmainform;
    CloseGlobalSettings();
  } else {
    GlobalLog("Finish xCreate");
  }
  return result;
}

int xExec() {
  try {
    if (!frmmainform) return 1;
    GlobalLog("xExec Start");
    frmmainform->show();
    StartSurfaceExport(*frmmainform);
    StartAutoClose(*frmmainform);
    while (frmmainform && frmmainform->isVisible()) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    delete frmmainform;
    frmmainform = nullptr;
    GlobalLog("xExec End");
  } catch (const std::exception& e) {
    CatchException("Error in xExec!", &e);
  } catch (...) {
    CatchException("Error in xExec!");
  }
  return 1;
}

int xClose() {
  try {
    if (frmmainform) frmmainform->close();
    return 1;
  } catch (const std::exception& e) {
    CatchException("Error closing the 3D library!", &e);
  }
  return 0;
}

int xSetGeometry(int x, int y, int width, int height) {
  try {
    if (frmmainform) frmmainform->setGeometry(x, y, width, height);
    return 1;
  } catch (const std::exception& e) {
    CatchException("Error resizing the 3D window!", &e);
  }
  return 0;
}

QString PlannerWindowTitle(const QString& patientName) {
  return Translated("3D View") + "  -  \"" + patientName + '"';
}

int xShowForTheFirstTime(const char16_t* patient, const char16_t* study, const char16_t* projectsFolder,
                         const char16_t* dicomText, const char16_t* projectPath) {
  TfrmMainForm* window = frmmainform;
  if (!window) return 1;
  const auto text = [](const char16_t* t) { return t ? QString::fromUtf16(t) : QString(); };
  const QString dicom = text(dicomText);
  if (TRawData* volume = xRawDataGlobal) {
    volume->SetText(TRawData::kPatientText, text(patient));
    volume->SetText(TRawData::kSeriesText, text(study));
    volume->SetText(TRawData::kDicomText, dicom);
  }
  window->projectPath = text(projectPath);
  window->SetPatientTexts(dicom);
  // The name without ".pr": it is proposed at the next save, which adds the extensions again.
  window->projectFileName = window->projectPath.isEmpty() ? QString() : TProjectFileSet::FromStorePath(window->projectPath).Name();
  // "<study>/Projects/" names the Projects folder itself.
  window->projectsFolder = QFileInfo(text(projectsFolder)).absolutePath() + '/';

  GlobalLog("Before ShowForTheFirstTime");
  window->ShowForTheFirstTime();
  GlobalLog("After ShowForTheFirstTime");
  {
    BusyCursor busy;
    window->setWindowTitle(PlannerWindowTitle(window->PatientName()));
    window->setWindowModality(Qt::WindowModal);
  }
  {
    BusyCursor busy;
    window->firstShown = true;
    window->LayOutFinishPageAfterFirstShow();
  }
  return 1;
}

int xNotifyProjectPath(const char* /*path*/, int /*flag*/) { return 1; }

int xReserved() { return 0; }

int xSetHostContext(PlannerHostFunction function) {
  Host().hostContext = function;
  return 1;
}

int xSetSeriesExportCallback(PlannerSeriesExportCallback callback) {
  Host().seriesExport = callback;
  return 1;
}

int xSetImageCallback(PlannerTextCallback callback) {
  Host().imageSaved = callback;
  return 1;
}

int xSetSendProjectCallback(PlannerTextCallback callback) {
  Host().sendProject = callback;
  return 1;
}

PlannerReleaseCallback RegisteredReleaseCallback() { return Host().release; }

PlannerHostFunction RegisteredHostContext() { return Host().hostContext; }

PlannerTextCallback RegisteredImageCallback() { return Host().imageSaved; }

PlannerTextCallback RegisteredSendProjectCallback() { return Host().sendProject; }

PlannerSeriesExportCallback RegisteredSeriesExportCallback() { return Host().seriesExport; }

int NotifyImageSaved(const QString& imageFile, const QString& targetFolder, const QString& studyKey) {
  const PlannerTextCallback callback = Host().imageSaved;
  if (!callback) return 0;
  const QByteArray text = imageFile.toUtf8() + kPlannerTextSeparator + targetFolder.toUtf8() +
                          kPlannerTextSeparator + studyKey.toUtf8();
  return callback(text.constData());
}
