#include "TfrmMainForm.h"

#include "GlobalSettings.h"
#include "MessageBoxes.h"
#include "PlannerGlobals.h"
#include "TRawData.h"
#include "TSimpleLogger.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

TfrmMainForm* frmmainform = nullptr;

namespace {

// Grey value of a voxel in the window: level - width / 2 is black, level + width / 2 white.
uchar WindowedGrey(int value, int width, int level) {
  const double w = std::max(width, 1);
  const double grey = (value - (level - w / 2.0)) / w * 255.0;
  return static_cast<uchar>(std::clamp(std::lround(grey), 0L, 255L));
}

}  // namespace

TfrmMainForm::TfrmMainForm(QWidget* parent) : QMainWindow(parent) {
  frmmainform = this;
  BuildWindow();
}

TfrmMainForm::~TfrmMainForm() {
  if (xRawDataGlobal == rawData_.get()) xRawDataGlobal = nullptr;
  rawData_.reset();
  if (frmmainform == this) frmmainform = nullptr;
  CloseGlobalSettings();
}

void TfrmMainForm::BuildWindow() {
  setWindowTitle(tr("Varnolith Planner"));
  resize(1024, 768);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  patientLabel_ = new QLabel(central);
  patientLabel_->setObjectName("patientLabel");
  studyLabel_ = new QLabel(central);
  studyLabel_->setObjectName("studyLabel");
  sliceLabel_ = new QLabel(central);
  sliceLabel_->setObjectName("sliceLabel");
  sliceLabel_->setAlignment(Qt::AlignCenter);
  status_ = new QLabel(tr("The planner's views are not built yet: this is the middle axial slice of the volume."),
                       central);
  status_->setObjectName("statusLabel");
  status_->setWordWrap(true);
  layout->addWidget(patientLabel_);
  layout->addWidget(studyLabel_);
  layout->addWidget(sliceLabel_, 1);
  layout->addWidget(status_);
  setCentralWidget(central);
}

QString TfrmMainForm::StatusText() const { return status_->text(); }

void TfrmMainForm::SetCreateText(const QString& text, int flags) {
  createText_ = text;
  startFlags_ = flags;
}

int TfrmMainForm::LoadRawData(const void* volume, const int* dims, const double* spacing, const double* direction,
                              const double* positions, int windowLevel, int windowWidth,
                              PlannerReleaseCallback release) {
  GlobalLog("TfrmMainForm::LoadRawData Start");
  // A series volume: the slices are put in order and reoriented.
  PlannerLoadMode = 0;
  if (!volume || !dims || dims[2] < 2) {
    ShowErrorMessage(tr("Series must contain more then one image!"));
    return 0;
  }
  if (!positions) {
    ShowErrorMessage(tr("Position vector missing!"));
    return 0;
  }
  const long long count = static_cast<long long>(dims[0]) * dims[1] * dims[2];
  const bool spacingValid = spacing && std::isfinite(spacing[0]) && std::isfinite(spacing[1]) &&
                            std::isfinite(spacing[2]) && spacing[0] > 0 && spacing[1] > 0 && spacing[2] > 0;
  if (dims[0] < 1 || dims[1] < 1 || count > INT_MAX || !spacingValid) {
    ShowErrorMessage(tr("Strange voxel dimensions!"));
    return 0;
  }
  voxels_.reset(new (std::nothrow) short[size_t(count)]);
  if (!voxels_) {
    ShowErrorMessage(tr("Not enough memory for the volume!"));
    return 0;
  }
  std::memcpy(voxels_.get(), volume, size_t(count) * sizeof(short));
  if (direction) std::copy(direction, direction + 9, orientation_);

  rawData_ = std::make_unique<TRawData>(voxels_.get(), dims, spacing, orientation_, positions, windowLevel, windowWidth);
  if (!rawData_->GetImageData() || rawData_->GetVoxelCount() <= 0) {
    rawData_.reset();  // the volume has shown its reason
    return 0;
  }
  // When the volume moves to memory of its own (re-ordered slices), the copy can go.
  rawData_->SetHostBufferRelease([this](int) { voxels_.reset(); });
  rawData_->ReleaseHostBuffer();
  xRawDataGlobal = rawData_.get();
  // The voxels are the planner's own now: the host may free its buffer.
  if (release) release(0);

  ShowMiddleSlice();
  GlobalLog(QString("TfrmMainForm::LoadRawData End: %1 x %2 x %3 voxels")
                .arg(rawData_->GetDims()[0])
                .arg(rawData_->GetDims()[1])
                .arg(rawData_->GetDims()[2]));
  return 1;
}

void TfrmMainForm::ShowMiddleSlice() {
  const int* d = rawData_->GetDims();
  const int k = d[2] / 2;
  const int width = rawData_->GetWindowWidth();
  const int level = rawData_->GetWindowLevelValue();
  slice_ = QImage(d[0], d[1], QImage::Format_Grayscale8);
  for (int j = 0; j < d[1]; ++j) {
    uchar* line = slice_.scanLine(j);
    for (int i = 0; i < d[0]; ++i) line[i] = WindowedGrey(rawData_->GetVoxel(i, j, k), width, level);
  }
  sliceLabel_->setPixmap(QPixmap::fromImage(slice_));
}

void TfrmMainForm::SetFirstShowTexts(const QString& patient, const QString& study, const QString& targetFolder,
                                     const QString& patientRecord, const QString& projectPath) {
  targetFolder_ = targetFolder;
  projectPath_ = projectPath;
  if (rawData_) {
    rawData_->SetText(TRawData::kPatientText, patient);
    rawData_->SetText(TRawData::kSeriesText, study);
    rawData_->SetText(TRawData::kDicomText, patientRecord);
  }
  patientLabel_->setText(patient);
  studyLabel_->setText(study);
  const QString name = patient.section('\n', 0, 0);
  setWindowTitle(name.isEmpty() ? tr("Varnolith Planner") : tr("Varnolith Planner - %1").arg(name));
}
