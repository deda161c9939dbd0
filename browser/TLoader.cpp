#include "TLoader.h"

#include "CXml.h"
#include "DataFolder.h"
#include "DicomFile.h"
#include "DicomSeriesReader.h"
#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "ImageDicomData.h"
#include "KelmoOpen.h"
#include "MessageSink.h"
#include "PlannerGlobals.h"
#include "ProjectHeader.h"
#include "TDllLoader.h"
#include "TProgressSplash.h"
#include "TSimpleLogger.h"
#include "TSubseriesDialog.h"
#include "TXmlDatabase.h"
#include "VoxelFile.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

namespace {

constexpr int kDefaultMaxSlices = 800;
constexpr int kDefaultReductionFactor = 2;

QString Tr(const char* text) { return QCoreApplication::translate("TLoader", text); }

QString Text(const char* value) { return QString::fromUtf8(value); }

// The wait cursor from the start of a load until the planner starts or the load ends.
class WaitCursor {
 public:
  WaitCursor() : active_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    if (active_) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~WaitCursor() { Restore(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  void Restore() {
    if (active_) QApplication::restoreOverrideCursor();
    active_ = false;
  }

 private:
  bool active_;
};

QString OpenErrorText(const QString& path, const QString& error) {
  return Tr("Error opening file: ") + path + Tr("! Please restart the application!\n") + error;
}

}  // namespace

TLoader::TLoader(KelmoOpen* browser) : QObject(nullptr), browser_(browser) {
  dllLoader = std::make_unique<TDllLoader>(*this);
  ReadVolumeDefaults();
}

TLoader::~TLoader() = default;

void TLoader::ReadVolumeDefaults() {
  // The browser's own data folder: the program folder of a portable installation.
  const QString folder = browser_ ? browser_->ApplicationFolder() : AppDataFolder();
  const QSettings options(folder + "options.ini", QSettings::IniFormat);
  maxSlices = options.value("Volume/MaxSlices", kDefaultMaxSlices).toInt();
  reductionFactor = options.value("Volume/XYFusionReductionFactor", kDefaultReductionFactor).toInt();
  // Values that would divide by zero (or turn the volume inside out) fall back to the defaults.
  if (maxSlices < 1) maxSlices = kDefaultMaxSlices;
  if (reductionFactor < 1) reductionFactor = 1;
  const int defaultWindow = options.value("DefaultWindow", -1).toInt();
  windowFromSettings = defaultWindow != -1;
  if (windowFromSettings) {
    windowWidth = defaultWindow;
    windowLevel = options.value("DefaultLevel", -1).toInt();
  }
}

void TLoader::ResetDicomData(ImageDicomData& data) { ClearImageDicomData(data); }

void TLoader::ReadSeriesInfo(const ImageDicomData& data, int /*sliceStep*/, int reduction) {
  // Pixel Spacing gives the distance between rows (y) first, then between columns (x).
  if (data.pixelSpacing[1] != 0) spacing[0] = reduction * data.pixelSpacing[1];
  if (data.pixelSpacing[0] != 0) spacing[1] = data.pixelSpacing[0] * reduction;
  patientName = Text(data.patientName);
  dateOfBirth = Text(data.patientBirthDateText);
  seriesDescription = Text(data.seriesDescription);
  patientId = Text(data.patientId);
  studyUid = Text(data.studyInstanceUid);
  studyDescription = Text(data.studyDescription);
  modality = "Image Modality:" + Text(data.modality);
  institution = Text(data.institutionName);
  referringPhysician = Text(data.referringPhysicianName);
  exposure.clear();
  // The date of the series (of the study when the series has none); never a date left over from
  // the series read before.
  const DicomDateParts& date = data.seriesDate.year > 0 ? data.seriesDate : data.studyDate;
  studyDate = date.year > 0 ? QString("%1/%2/%3").arg(date.year).arg(date.month).arg(date.day) : QString();
  studyKeyDate = studyDate;
  // The planner's report reads the project it came from here; a series read now has none, so the
  // names of the project opened before must not stay.
  // In the browser's data folder, where its preview writes the file and the planner reads it (the
  // program folder of a patient CD or a portable database).
  QSettings info(BrowserDataFolder() + "patientinfo.xml", QSettings::IniFormat);
  for (const char* key : {"PROJECT_NAME", "LAST_MODIFIED", "MACHINE"}) info.setValue(key, QString());
  info.sync();
  if (info.status() != QSettings::NoError) GlobalLog("TLoader::ReadSeriesInfo: patientinfo.xml not written");
}

QString TLoader::ExposureText(const ImageDicomData& data) {
  QString text;
  if (data.kvp >= 0) text += QString("%1kV ").arg(data.kvp, 2, 'f', 0);
  const QString current = Text(data.tubeCurrentText).trimmed();
  if (!current.isEmpty()) text += current + "mA ";
  bool isNumber = false;
  const double exposureTime = Text(data.exposureTimeText).trimmed().toDouble(&isNumber);
  if (isNumber) text += QString("%1s").arg(exposureTime / 1000.0, 2, 'f', 2);
  if (data.doseAreaProduct >= 0) {
    text += '\n' + Tr("DAP") + QString::fromUtf8(" =%1mGy.cm\u00b2").arg(data.doseAreaProduct, 2, 'f', 0);
  }
  return text;
}

QString TLoader::BrowserDataFolder() const {
  QString folder = browser_ ? browser_->ApplicationFolder() : QString();
  if (folder.isEmpty()) folder = AppDataFolder();
  return folder.endsWith('/') ? folder : folder + '/';
}

int TLoader::PlannerStartFlags() const {
  int options = browser_ ? browser_->StartOptions() : 0;
  // A database beside the program (a patient CD, a portable installation): the planner keeps its
  // settings and data in the program folder too.
  const TXmlDatabase* database = browser_ ? browser_->XmlDatabase() : nullptr;
  if (database && (database->flags & 1u) != 0) options |= kPlannerFlagProgramFolderSettings;
  int flags = options;
  const int wizardDefault = (options & 1) ? 1 : 0;
  const QSettings* settings = browser_ ? browser_->Settings() : nullptr;
  const int wizard = settings ? settings->value("MainSettings/StartInDentalWizard", wizardDefault).toInt() : wizardDefault;
  if (wizard == 1) flags += kPlannerFlagStartInDentalWizard;
  return flags;
}

void TLoader::SetTablesEnabled(bool enabled) {
  if (browser_) browser_->SetTablesEnabled(enabled);
}

void TLoader::ReplaceCurrentStream() {
  const int slot = std::clamp(mode, 1, 3) - 1;
  volumeStreams[size_t(slot)] = std::make_unique<VolumeStream>();
  currentStream = volumeStreams[size_t(slot)].get();
  voxels = nullptr;
}

std::int16_t* TLoader::SizeCurrentStream(std::size_t count, bool zeroed) {
  if (!currentStream) ReplaceCurrentStream();
  currentStream->memory.reset();
  currentStream->count = 0;
  voxels = nullptr;
  vl::VolumeMemory::Buffer buffer = vl::VolumeMemory::Acquire(count);
  std::int16_t* memory = buffer.get();
  if (!memory) {
    vl::ShowOkMessage(vl::MessageKind::Critical, Tr("Out of memory!"), Tr("Memory allocation failed!\nPlease restart the Application."));
    return nullptr;
  }
  if (zeroed) std::memset(memory, 0, count * sizeof(std::int16_t));
  currentStream->memory = std::move(buffer);
  currentStream->count = count;
  voxels = memory;
  return memory;
}

void TLoader::ReleaseVolumeBuffer() {
  if (currentStream) {
    for (auto& stream : volumeStreams) {
      if (stream.get() == currentStream) stream.reset();
    }
    currentStream = nullptr;
  }
  voxels = nullptr;
  busy = 0;
}

void TLoader::ConnectProgress(TProgressSplash* splash) {
  if (splash) {
    connect(this, &TLoader::updateProgress, splash, &TProgressSplash::setValueSlot);
    // The splash must not stay on screen beside the planner.
    connect(dllLoader.get(), &TDllLoader::plannerShown, splash, &TProgressSplash::Finish);
  }
}

int TLoader::FailedEnding() {
  fileList.clear();
  // A load that did not reach the planner gives its buffer back (VolumeMemory keeps it for the
  // next load).
  ReleaseVolumeBuffer();
  SetTablesEnabled(true);
  GlobalLog("TLoader::Run: the load failed");
  return 0;
}

int TLoader::Run() {
  GlobalLog(QString("TLoader::Run mode %1, %2 files, project \"%3\"").arg(mode).arg(fileList.size()).arg(projectPath));
  // The buffer of the load before is still in use: a planner works on those voxels in place
  // until it releases them (or the load is still reading into them).  A new load would free or
  // refill the buffer under it, so none starts; the lists and the buffer stay as they are.
  if (busy) {
    GlobalLog("TLoader::Run: refused, the voxel buffer of the running load is still in use");
    return 0;
  }
  abortRequested = 0;
  patientName.clear();
  patientId.clear();
  studyDescription.clear();
  modality.clear();
  SetTablesEnabled(false);
  WaitCursor cursor;
  direction = {1, 0, 0, 0, 1, 0, 0, 0, -1};
  // The window to hide while the planner runs and to give back afterwards: normally the browser.
  // A progress splash never counts (some window systems make it the active window): it would be
  // shown again after the planner, and its own owner decides when it goes.
  QWidget* host = QApplication::activeWindow();
  if (host && host->windowType() == Qt::SplashScreen) host = nullptr;
  if (!host && browser_ && browser_->isVisible()) host = browser_;

  ReplaceCurrentStream();
  busy = 1;
  const int count = int(fileList.size());
  const int step = count > maxSlices ? count / maxSlices + 1 : 1;
  const int reduction = mode == 1 ? 1 : std::max(1, reductionFactor);

  // What was read decides the direction of the slice stack.
  bool stackFromPositions = false;
  bool fromProject = false;
  if (count > 0) {
    auto probe = std::make_unique<ImageDicomData>();
    ResetDicomData(*probe);
    char error[kDicomErrorTextSize] = {};
    const QString& first = fileList.first();
    const bool opened = OpenDicomFile(QFile::encodeName(first).constData(), *probe, error, sizeof error) == 1;
    const bool multiFrame = opened && probe->pixelData == nullptr && probe->numberOfFrames > 0;
    CloseDicomFile();
    probe->pixelData = nullptr;
    const LoadResult loaded =
        multiFrame ? LoadMultiFrameFile(first, *probe, reduction) : LoadSingleFrameSeries(count, step, reduction);
    if (loaded == LoadResult::Failed) return FailedEnding();
    stackFromPositions = !multiFrame;
  } else if (!projectPath.isEmpty()) {
    if (LoadProject() == LoadResult::Failed) return FailedEnding();
    fromProject = true;
  }

  emit updateProgress(Tr("Generating Volume"), 100.0);
  if (stackFromPositions && dims[2] > 0 && slicePositions.size() == 3 * size_t(dims[2])) {
    const size_t n = size_t(dims[2]);
    for (size_t c = 0; c < 3; ++c) direction[6 + c] = slicePositions[c * n + n - 1] - slicePositions[c * n];
  }
  cursor.Restore();
  const int flags = PlannerStartFlags();
  GlobalLog(QString("TLoader::Run: %1 x %2 x %3 voxels, starting the planner with flags %4")
                .arg(dims[0])
                .arg(dims[1])
                .arg(dims[2])
                .arg(flags));
  // The planner takes a project's volume as it was saved (its slices in order, its offset kept);
  // a series it orders itself.  Written before every start, so no earlier run's answer is left.
  WriteSettingInt(QString(), kOpenedFromProjectKey, fromProject ? 1 : 0);
  dllLoader->StartViewer(host, flags);

  const QString applicationFolder = browser_ ? browser_->ApplicationFolder() : AppDataFolder();
  emit updateDiskSpace(applicationFolder);
  emit updateProjectsTable();
  SetTablesEnabled(true);
  // The planner may have written options.ini and has closed the global settings.
  if (browser_) browser_->ReopenSettings();
  if (fromProject) WriteSettingInt(QString(), kOpenedFromProjectKey, 0);
  GlobalLog("TLoader::Run: the planner has returned");
  return 1;
}

TLoader::LoadResult TLoader::LoadSingleFrameSeries(int count, int step, int reduction) {
  vl::DicomSeriesReader::Request request;
  request.files = fileList;
  request.step = step;
  request.reduction = reduction;
  request.windowFromFiles = !windowFromSettings;
  request.allocate = [this](size_t voxelCount) { return SizeCurrentStream(voxelCount, false); };
  request.progress = [this, count, step](int slicesDone, int /*sliceCount*/) {
    // Percent of the files, as reading them one by one would report it.
    const long long files = std::min<long long>(count, static_cast<long long>(slicesDone) * step);
    emit updateProgress(Tr("3D - press ESC to abort"), double(files * 100 / std::max(count, 1)));
    QCoreApplication::processEvents();  // where Escape is seen
    return abortRequested == 0;
  };
  const vl::DicomSeriesReader::Result result = vl::DicomSeriesReader::Read(request);

  for (const auto warning : result.warnings) {
    switch (warning) {
      case vl::DicomSeriesReader::Warning::PixelSizeDiffers:
        vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Warning"), Tr("Images have different pixel size. Image might be scaled."));
        break;
      case vl::DicomSeriesReader::Warning::DimensionsDiffer:
        vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Warning"),
                Tr("Images have different dimensions! Program may become unstable."));
        break;
    }
  }
  using Status = vl::DicomSeriesReader::Status;
  switch (result.status) {
    case Status::Ok:
      break;
    case Status::Aborted:
      emit updateDiskSpace(browser_ ? browser_->ApplicationFolder() : AppDataFolder());
      return LoadResult::Failed;
    case Status::OpenFailed:
      vl::ShowOkMessage(vl::MessageKind::Critical, Tr("Warning"), OpenErrorText(result.failedPath, result.errorText));
      return LoadResult::Failed;
    case Status::Not16Bit:
      vl::ShowOkMessage(vl::MessageKind::Critical, Tr("Warning"), Tr("Only 16bit files supported!"));
      return LoadResult::Failed;
    case Status::OutOfMemory:
      vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Warning"),
              Tr("Error loading series - not enough memory! Please restart the Application and try again."));
      return LoadResult::Failed;
    case Status::CopyFailed:
      vl::ShowOkMessage(vl::MessageKind::Critical, Tr("Error!"),
              reduction == 1 ? Tr("Error loading image to memory (1). Please contact technical support.")
                             : Tr("Error loading image to memory (2). Please contact technical support."));
      return LoadResult::Failed;
  }
  if (!result.firstSlice || result.voxels != voxels) {
    vl::ShowOkMessage(vl::MessageKind::Critical, Tr("Error!"), Tr("Error loading image to memory (1). Please contact technical support."));
    return LoadResult::Failed;
  }

  spacing = {1.0, 1.0, 1.0};
  ReadSeriesInfo(*result.firstSlice, step, reduction);
  exposure = ExposureText(*result.firstSlice);
  // The reader's pixel size has the reduction and the pixel-size rule over every file applied.
  spacing[0] = result.spacing[0];
  spacing[1] = result.spacing[1];
  for (int i = 0; i < 3; ++i) {
    dims[size_t(i)] = result.dims[i];
    direction[size_t(i)] = result.rowDirection[i];
    direction[size_t(3 + i)] = result.columnDirection[i];
  }
  slicePositions = result.slicePositions;
  if (result.windowRead) {
    windowWidth = result.windowWidth;
    windowLevel = result.windowLevel;
  }
  return LoadResult::Loaded;
}

TLoader::LoadResult TLoader::LoadMultiFrameFile(const QString& path, const ImageDicomData& data, int reduction) {
  const int frames = data.numberOfFrames;
  const int columns = data.columns;
  const int rows = data.rows;
  const size_t frameVoxels = size_t(columns) * size_t(rows);
  // Sizes in size_t: OpenDicomFile has refused any layout above 256 MiB a frame or 2 GiB in all,
  // so the frame's byte count handed to the decoder fits its 32-bit parameter.
  if (!SizeCurrentStream(frameVoxels * size_t(frames), true)) {
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Warning"),
            Tr("Error loading series - not enough memory! Please restart the Application and try again."));
    return LoadResult::Failed;
  }
  char error[kDicomErrorTextSize] = {};
  const int decoded = GetMultiFrameImage(QFile::encodeName(path).constData(), voxels, frames,
                                         static_cast<int32_t>(frameVoxels * 2), error, -1, sizeof error);
  if (decoded != 1) {
    // A volume of frames that were not decoded is never handed on.
    vl::ShowOkMessage(vl::MessageKind::Critical, Tr("Warning"), OpenErrorText(path, Text(error)));
    return LoadResult::Failed;
  }
  // Further volumes are thinned like single-frame files: every R-th pixel of every R-th row.
  // In place: no pixel is written before it has been read.
  const int width = columns / reduction;
  const int height = rows / reduction;
  if (reduction > 1) {
    size_t out = 0;
    for (int f = 0; f < frames; ++f) {
      const std::int16_t* frame = voxels + size_t(f) * frameVoxels;
      for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) voxels[out++] = frame[size_t(r) * reduction * columns + size_t(c) * reduction];
      }
    }
  }
  dims = {width, height, frames};
  spacing = {1.0, 1.0, 1.0};
  windowWidth = static_cast<int>(data.windowWidth);
  windowLevel = static_cast<int>(data.windowCenter);
  ReadSeriesInfo(data, 1, reduction);
  exposure = ExposureText(data);

  slicePositions.assign(3 * size_t(frames), 0.0);
  double row[3], column[3], normal[3];
  for (int i = 0; i < 3; ++i) {
    row[i] = data.imageOrientation[i];
    column[i] = data.imageOrientation[3 + i];
  }
  normal[0] = row[1] * column[2] - row[2] * column[1];
  normal[1] = row[2] * column[0] - row[0] * column[2];
  normal[2] = row[0] * column[1] - row[1] * column[0];
  const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  if (length > 1e-5) {
    for (double& v : normal) v /= length;
  }
  for (int i = 0; i < 3; ++i) {
    direction[size_t(i)] = row[i];
    direction[size_t(3 + i)] = column[i];
    direction[size_t(6 + i)] = -normal[i];
  }
  const size_t n = size_t(frames);
  if (data.framePositionCount == frames && frames <= kMaxDicomFrames) {
    // The per-frame table has the same x, y, z block layout, each block numberOfFrames long.
    std::copy(data.framePositions, data.framePositions + 3 * n, slicePositions.begin());
    // The stack runs the way its frames' positions run (frames may go either way along the
    // normal); a direction against them would mirror the volume and move it by its length.
    if (n > 1) {
      for (size_t c = 0; c < 3; ++c) direction[6 + c] = slicePositions[c * n + n - 1] - slicePositions[c * n];
    }
  } else {
    const double thickness = data.sliceThickness != 0 ? data.sliceThickness : 1.0;
    for (size_t k = 0; k < n; ++k) {
      for (size_t c = 0; c < 3; ++c) slicePositions[c * n + k] = data.imagePosition[c] - double(k) * thickness * normal[c];
    }
  }
  return LoadResult::Loaded;
}

TLoader::LoadResult TLoader::LoadProject() {
  const QString storePath = projectPath + ".pr";
  projectStore = std::make_unique<CXml>();
  if (projectStore->LoadFromFile(storePath) != 0) {
    CatchException(Tr("Error loading project file: ") + storePath);
    return LoadResult::Failed;
  }
  // The header must give a volume this loader can hold; a damaged one never reaches the planner
  // with the dimensions of the volume read before.
  QString headerError;
  const std::optional<TProjectHeader> header = ReadProjectHeader(*projectStore, &headerError);
  if (!header) {
    const std::runtime_error reason(headerError.toStdString());
    CatchException(Tr("Error loading project file: ") + storePath, &reason);
    return LoadResult::Failed;
  }
  const int d[3] = {header->dims[0], header->dims[1], header->dims[2]};
  const double mm[3] = {header->spacing[0], header->spacing[1], header->spacing[2]};
  const double offset[3] = {header->offset[0], header->offset[1], header->offset[2]};
  const long long count = header->VoxelCount();
  dims = {d[0], d[1], d[2]};
  spacing = {mm[0], mm[1], mm[2]};

  ReplaceCurrentStream();
  if (!SizeCurrentStream(size_t(count), true)) return LoadResult::Failed;
  const QString voxelPath = projectPath + ".prinfo";
  QFile voxelFile(voxelPath);
  if (!voxelFile.open(QIODevice::ReadOnly)) {
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Error!"), Tr("Can not open file") + voxelPath + "!");
    return LoadResult::Failed;
  }
  // A voxel file shorter than its header says is damaged: a volume with a block of zeros where
  // the patient was would look like a real one in the planner, so it is refused after the message.
  const qint64 available = std::min<qint64>(count, voxelFile.size() / qint64(sizeof(std::int16_t)));
  const bool read = ReadVoxels(voxelFile, voxels, available);
  if (!read || available < count) {
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Error!"), Tr("Error reading data from file ") + voxelPath + "!");
    return LoadResult::Failed;
  }

  const size_t n = size_t(d[2]);
  slicePositions.assign(3 * n, 0.0);
  for (size_t k = 0; k < n; ++k) {
    slicePositions[k] = offset[0];
    slicePositions[n + k] = offset[1];
    slicePositions[2 * n + k] = double(k) * mm[2] + offset[2];
  }
  if (header->windowWidth) windowWidth = *header->windowWidth;
  if (header->windowLevel) windowLevel = *header->windowLevel;
  // The stack of a project always runs along +z.
  for (size_t c = 0; c < 3; ++c) direction[6 + c] = c == 2 ? 1.0 : 0.0;
  projectPath += ".pr";
  return LoadResult::Loaded;
}
