#include "TDllLoader.h"

#include "DataFolder.h"
#include "ErrorReporting.h"
#include "KelmoOpen.h"
#include "MessageSink.h"
#include "PlannerModule.h"
#include "TLoader.h"
#include "TSimpleLogger.h"
#include "TStudiesTable.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

#include <cstring>
#include <exception>
#include <utility>

namespace {

// The TDllLoader whose StartViewer is running: the planner's plain-function callbacks reach it.
TDllLoader* g_running = nullptr;

class RunningScope {
 public:
  explicit RunningScope(TDllLoader* loader) : previous_(std::exchange(g_running, loader)) {}
  ~RunningScope() { g_running = previous_; }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  TDllLoader* previous_;
};

// The application must not end when the planner's window, the only visible one while the browser
// is hidden, is closed.
class KeepApplicationOnClose {
 public:
  KeepApplicationOnClose() : previous_(QGuiApplication::quitOnLastWindowClosed()) {
    QGuiApplication::setQuitOnLastWindowClosed(false);
  }
  ~KeepApplicationOnClose() { QGuiApplication::setQuitOnLastWindowClosed(previous_); }
  KeepApplicationOnClose(const KeepApplicationOnClose&) = delete;
  KeepApplicationOnClose& operator=(const KeepApplicationOnClose&) = delete;

 private:
  bool previous_;
};

constexpr int kMaxShownIdLength = 20;
constexpr int kShortenedIdLength = 17;
constexpr int kHostShowDelayMs = 150;
// Numbered copies of saved images: more than this many of one name in one folder is not a run.
constexpr int kMaxNumberedCopies = 100000;

// Runs one call into the planner; an exception stops at this boundary and is reported.
template <class Call>
bool Guarded(const char* what, Call&& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    CatchException(QString("TDllLoader::StartViewer: ") + what, &e);
  } catch (...) {
    CatchException(QString("TDllLoader::StartViewer: ") + what);
  }
  return false;
}

// The three parts of an images-saved text: file, target folder, study key.
struct SavedImageText {
  QString file, folder, key;
};

bool SplitSavedImageText(const QByteArray& text, SavedImageText& parts) {
  QByteArray file, folder, key;
  if (text.contains(kPlannerTextSeparator)) {
    const QList<QByteArray> split = text.split(kPlannerTextSeparator);
    if (split.size() != 3) return false;
    file = split[0];
    folder = split[1];
    key = split[2];
  } else {
    // The comma-separated form: folder and key are the last two parts, so commas in the file's
    // path stay in the file.
    const int last = text.lastIndexOf(',');
    const int previous = last > 0 ? text.lastIndexOf(',', last - 1) : -1;
    if (previous < 0) return false;
    file = text.left(previous);
    folder = text.mid(previous + 1, last - previous - 1);
    key = text.mid(last + 1);
  }
  parts.file = QString::fromUtf8(file);
  parts.folder = QString::fromUtf8(folder);
  parts.key = QString::fromUtf8(key);
  return !parts.file.isEmpty();
}

// A QString as the UTF-16 text the table passes; valid while the QString lives.
const char16_t* Utf16(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

}  // namespace

TDllLoader::TDllLoader(TLoader& loader, QObject* parent) : QObject(parent), loader_(loader) {
  FillPlannerModuleTable(table_);
}

TDllLoader::TDllLoader(TLoader& loader, const PlannerModuleTable& table, QObject* parent)
    : QObject(parent), loader_(loader), table_(table) {}

TDllLoader::~TDllLoader() {
  if (g_running == this) g_running = nullptr;
}

bool TDllLoader::eventFilter(QObject* /*watched*/, QEvent* /*event*/) { return false; }

bool TDllLoader::SetCreateText(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  textBuffer_.fill('\0');
  if (bytes.size() >= kPlannerTextBufferSize) return false;
  std::memcpy(textBuffer_.data(), bytes.constData(), size_t(bytes.size()));
  return true;
}

void TDllLoader::RefuseTooLongText(const QString& what, const QString& text) {
  const QString message = tr("The %1 is too long for the planner (%2 bytes, at most %3): %4")
                              .arg(what)
                              .arg(text.toUtf8().size())
                              .arg(kPlannerTextBufferSize - 1)
                              .arg(text);
  GlobalLog("TDllLoader::StartViewer: " + message);
  vl::ShowOkMessage(vl::MessageKind::Warning, tr("Error"), message);
}

void TDllLoader::ShowHostAgain(QWidget* host, const QRect& geometry) {
  if (!host) return;
  host->show();
  host->setGeometry(geometry);
}

QString TDllLoader::MakeStudyKey(const QString& patientName, const QString& dateText) {
  return patientName + '_' + dateText;
}

QString TDllLoader::PatientText() const {
  QString id = loader_.patientId;
  if (id.size() > kMaxShownIdLength) id = id.left(kShortenedIdLength) + "...";
  return loader_.patientName + '\n' + id + '\n' + loader_.dateOfBirth + '\n' + loader_.referringPhysician;
}

QString TDllLoader::StudyText() const {
  return loader_.studyDescription + '\n' + loader_.studyDate + '\n' + loader_.exposure;
}

QString TDllLoader::PatientRecord() const {
  const TLoader& l = loader_;
  return "PATIENT_NAME=" + l.patientName + '\n' +                                      //
         "PATIENT_ID=" + l.patientId + '\n' +                                          //
         "PATIENT_STUDY_ID=" + MakeStudyKey(l.patientName, l.studyKeyDate) + '\n' +    //
         "PATIENT_DOB=" + l.dateOfBirth + '\n' +                                       //
         "PATIENT_REF=" + l.referringPhysician + '\n' +                                //
         "PATIENT_INST=" + l.institution + '\n' +                                      //
         "PATIENT_STUDY_DESCR=" + l.studyDescription + '\n' +                          //
         "PATIENT_STUDY_DATE=" + l.studyDate + '\n' +                                  //
         "PATIENT_SERIES_DESCR=" + l.seriesDescription + '\n' +                        //
         "MODALITY=" + l.modality + '\n' +                                             //
         "IS_COMMAND_LINE=" + QString::number(l.commandLine);
}

void TDllLoader::StartViewer(QWidget* hostWindow, int flags, int /*unused*/) {
  GlobalLog(QString("TDllLoader::StartViewer Start, flags %1").arg(flags));
  // The window is shown again after the run only if it still exists then.
  const QPointer<QWidget> host(hostWindow);
  const QRect geometry = host ? host->geometry() : QRect();
  if (!table_.fCreate) {
    vl::ShowOkMessage(vl::MessageKind::Critical, tr("Critical error!"), tr("Unable to load image viewer! Exiting."));
    ReleaseVolumeBuffer(0);
    return;
  }
  // The create text never reaches the planner cut short: a cut path would name another folder.
  const bool createStl = (flags & kPlannerFlagCreateStl) != 0;
  const QString outputPath = QString(loader_.projectPath).replace('\\', '/');
  const QString createText = createStl ? outputPath : AppDataFolder();
  if (!SetCreateText(createText)) {
    RefuseTooLongText(createStl ? tr("output path") : tr("data folder path"), createText);
    ReleaseVolumeBuffer(0);
    return;
  }

  RunningScope running(this);
  KeepApplicationOnClose keepApplication;
  if (host) host->hide();
  if (createStl) loader_.projectPath.clear();

  // The volume, or for a run without one the object file's path.
  QByteArray objectPath;
  const void* volume = loader_.voxels;
  const double* positions = nullptr;
  if (loader_.volumeKind == 2) {
    objectPath = loader_.objectFilePath.toUtf8();
    volume = objectPath.constData();
    loader_.dims = {1, 1, 1};
    loader_.spacing = {1.0, 1.0, 1.0};
    loader_.objectPosition = {0.0, 0.0, 0.0};
    positions = loader_.objectPosition.data();
  } else if (loader_.dims[2] > 0 && loader_.slicePositions.size() == 3 * size_t(loader_.dims[2])) {
    positions = loader_.slicePositions.data();
  }
  int created = 0;
  Guarded("create", [&] {
    created = table_.fCreate(volume, loader_.dims.data(), loader_.spacing.data(), loader_.direction.data(), positions,
                             loader_.windowLevel, loader_.windowWidth, textBuffer_.data(), &HostReleaseVolume, flags,
                             host.data());
  });
  if (created == 0) {
    GlobalLog("TDllLoader::StartViewer: the planner could not be created");
    ReleaseVolumeBuffer(0);
    ShowHostAgain(host.data(), geometry);
    return;
  }

  const QString patient = PatientText();
  const QString study = StudyText();
  const QString record = PatientRecord();
  const QString target = loader_.targetFolder;
  const QString project = loader_.projectPath;
  if (table_.fShowForTheFirstTime) {
    Guarded("first show", [&] {
      table_.fShowForTheFirstTime(Utf16(patient), Utf16(study), Utf16(target), Utf16(record), Utf16(project));
    });
  }
  emit plannerShown();
  if (loader_.mode != 2) {
    // The planner opened the project at the first show; it is only told the path (and whether
    // the file exists).
    if ((loader_.mode == 1 || loader_.mode == 3) && !project.isEmpty() && table_.fNotifyProjectPath) {
      const QByteArray path = project.toUtf8();
      const int exists = QFileInfo::exists(project) ? 1 : 0;
      Guarded("project path", [&] { table_.fNotifyProjectPath(path.constData(), exists); });
    }
    if (table_.fSetHostContext) table_.fSetHostContext(&HostContext);
    if (table_.fSetImageCallback) table_.fSetImageCallback(&HostImagesSaved);
  }
  if (table_.fSetSendProjectCallback) table_.fSetSendProjectCallback(&HostOpenProject);

  if (table_.fExec) Guarded("run", [&] { table_.fExec(); });
  GlobalLog("TDllLoader::StartViewer: the planner has closed");

  ReleaseVolumeBuffer(0);
  loader_.volumeKind = 1;
  if (host) {
    QEventLoop wait;
    QTimer::singleShot(kHostShowDelayMs, &wait, &QEventLoop::quit);
    wait.exec();
    ShowHostAgain(host.data(), geometry);
  }
  GlobalLog("TDllLoader::StartViewer End");
}

void TDllLoader::ReleaseVolumeBuffer(int /*unused*/) { loader_.ReleaseVolumeBuffer(); }

QString TDllLoader::NumberedCopyPath(const QString& folder, const QString& name) {
  if (folder.isEmpty() || name.isEmpty()) return QString();
  const QDir target(folder);
  for (int n = 0; n < kMaxNumberedCopies; ++n) {
    const QString path = target.filePath(QString::number(n) + name);
    if (!QFileInfo::exists(path)) return path;
  }
  return QString();
}

int TDllLoader::OnImagesSaved(const char* text) {
  if (!text) return 1;
  SavedImageText parts;
  if (!SplitSavedImageText(QByteArray(text), parts)) {
    GlobalLog("TDllLoader::OnImagesSaved: not a saved-image text, ignored");
    return 1;
  }
  if (loader_.commandLine) {
    // Only the file's own name goes into the target folder, whatever the text says.
    const QString name = QFileInfo(parts.file).fileName();
    const QString target = NumberedCopyPath(parts.folder, name);
    if (target.isEmpty() || !QFile::copy(parts.file, target)) {
      GlobalLog("TDllLoader::OnImagesSaved: can't copy " + parts.file + " into " + parts.folder);
    }
    return 1;
  }
  // From the browser the screenshot joins the study's "SavedImages" series as 0<name>, 1<name>...
  TStudiesTable* studies = TStudiesTable::SavedImagesTable();
  if (!studies || !studies->AddImageFile(parts.file, parts.key, "SavedImages", nullptr, true, true, QString())) {
    GlobalLog("TDllLoader::OnImagesSaved: " + parts.file + " is not added to the study " + parts.key);
  }
  return 1;
}

int TDllLoader::OnOpenProjectRequest(const char* path) {
  if (!path) return 1;
  const QFileInfo project(QString::fromUtf8(path));
  KeepApplicationOnClose keepApplication;
  if (KelmoOpen* browser = loader_.Browser()) {
    browser->projectPressed(project.fileName(), project.absolutePath(), 4);
  }
  return 1;
}

void TDllLoader::timerEvent(QTimerEvent* event) {
  if (table_.fHide) {
    table_.fHide();
  } else {
    vl::ShowOkMessage(vl::MessageKind::Information, tr("Delete callback fail"), tr("fHide is NULL"));
  }
  killTimer(event->timerId());
}

void TDllLoader::HostReleaseVolume(int value) {
  if (!g_running) return;
  g_running->ReleaseVolumeBuffer(value);
  // The planner goes on with its volume in memory of its own: keeping this buffer for the next
  // load would hold a second volume (resident, though marked free) for the whole run.
  vl::VolumeMemory::Trim();
}

int TDllLoader::HostImagesSaved(const char* text) { return g_running ? g_running->OnImagesSaved(text) : 1; }

int TDllLoader::HostOpenProject(const char* path) { return g_running ? g_running->OnOpenProjectRequest(path) : 1; }

int TDllLoader::HostContext() { return 1; }
