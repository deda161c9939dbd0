// The volume set-up of the create entry and the patient texts of the first show.

#include "TfrmMainForm.h"

#include "MessageBoxes.h"
#include "PlannerModule.h"
#include "PlannerGlobals.h"
#include "TItem3DCollection.h"
#include "TRawData.h"
#include "TReportData.h"
#include "TSimpleLogger.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace {

// The voxel size of the placeholder of a run without a volume, in millimetres.
constexpr double kPlaceholderSpacing = 0.2;

// The lines of the host's DICOM text, by position.
enum DicomLine {
  kLineName = 0,
  kLineId = 1,
  kLineStudyId = 2,
  kLineBirthDate = 3,
  kLineReferringPhysician = 4,
  kLineInstitution = 5,
  kLineStudyDate = 7,
  kLineCommandLine = 10
};

// The volume's seven patient strings, in their stored order after kFirstDicomLineText.
enum PatientString {
  kPatientName = 0,
  kPatientId,
  kBirthDate,
  kStudyId,
  kStudyDate,
  kInstitution,
  kReferringPhysician,
  kPatientStringCount
};

TRawData::TextIndex PatientText(PatientString which) {
  return static_cast<TRawData::TextIndex>(TRawData::kFirstDicomLineText + which);
}

// The value of a key=value line (the line as it is without "=").
QString LineValue(const QStringList& lines, int index) {
  if (index >= lines.size()) return QString();
  const QString& line = lines[index];
  const int equals = line.indexOf('=');
  return equals < 0 ? line : line.mid(equals + 1);
}

}  // namespace

int TfrmMainForm::LoadRawData(const void* volume, const int* dims, const double* spacing, const double* direction,
                              const double* positions, int windowLevel, int windowWidth, int mode) {
  GlobalLog("TfrmMainForm::LoadRawData Start");
  VolumeMode = mode;
  // A series volume has its slices put in order and reoriented; a saved project's (as the host
  // says through the settings) is taken as it was saved.
  PlannerLoadMode = LoadModeFromSettings();
  double voxelSize[3] = {0, 0, 0};
  if (mode == kVolumeModeNoVolume) {
    // No volume: the host's "voxels" are the path of the object to plan on, in UTF-8 as the
    // browser hands it over (whatever the locale's encoding).
    placeholderVoxel = 0;
    hostObjectPath = QString::fromUtf8(static_cast<const char*>(volume));
    std::fill(voxelSize, voxelSize + 3, kPlaceholderSpacing);
  } else if (spacing) {
    std::copy(spacing, spacing + 3, voxelSize);
  }
  const long long count = static_cast<long long>(dims[0]) * dims[1] * dims[2];
  const bool spacingValid = std::all_of(voxelSize, voxelSize + 3, [](double v) { return std::isfinite(v) && v > 0; });
  if (dims[0] < 1 || dims[1] < 1 || count > INT_MAX || !spacingValid) {
    ShowErrorMessage(tr("Strange voxel dimensions!"));
    return 0;
  }
  // The volume works on the host's buffer in place: the host lends it for the whole run and frees
  // it only after the planner has closed (or when the volume moves to memory of its own and says
  // so through the release callback).  A copy here would hold the voxels twice for the whole run.
  short* voxels = nullptr;
  if (mode == kVolumeModeNoVolume) {
    voxels_.reset(new (std::nothrow) short[1]);
    if (!voxels_) {
      ShowErrorMessage(tr("Not enough memory for the volume!"));
      return 0;
    }
    voxels_[0] = placeholderVoxel;
    voxels = voxels_.get();
  } else {
    voxels = const_cast<short*>(static_cast<const short*>(volume));
  }
  if (direction) std::copy(direction, direction + 9, orientation_);

  rawData_ = std::make_unique<TRawData>(voxels, dims, voxelSize, orientation_, positions, windowLevel, windowWidth);
  if (!rawData_->GetImageData() || rawData_->GetVoxelCount() <= 0) {
    rawData_.reset();  // the volume has shown its reason
    return 0;
  }
  // When the volume moves to memory of its own (re-ordered slices, cropping), the host may free
  // its buffer at once.
  rawData_->SetHostBufferRelease([this](int value) {
    voxels_.reset();
    if (const PlannerReleaseCallback release = RegisteredReleaseCallback()) release(value);
  });
  // Cropping the volume moves the implants along, so they keep their place in the anatomy.
  rawData_->SetImplantShiftHandler([this](const double shift[3]) {
    if (tItem3DCollection) tItem3DCollection->ShiftImplants(shift);
  });
  xRawDataGlobal = rawData_.get();

  ShowMiddleSlice();
  // The 3D view first: it makes the slab engine the slices' thick slabs are rendered by.
  Show3DVolume();
  ShowVolumeInViews();
  GlobalLog(QString("TfrmMainForm::LoadRawData End: %1 x %2 x %3 voxels")
                .arg(rawData_->GetDims()[0])
                .arg(rawData_->GetDims()[1])
                .arg(rawData_->GetDims()[2]));
  return 1;
}

void TfrmMainForm::SetPatientTexts(const QString& dicomText) {
  const QStringList lines = dicomText.split('\n');  // empty parts kept: the lines count by position
  QString values[kPatientStringCount];
  values[kPatientName] = LineValue(lines, kLineName);
  values[kPatientId] = LineValue(lines, kLineId);
  values[kBirthDate] = LineValue(lines, kLineBirthDate);
  values[kStudyId] = LineValue(lines, kLineStudyId);
  values[kStudyDate] = LineValue(lines, kLineStudyDate);
  values[kInstitution] = LineValue(lines, kLineInstitution);
  values[kReferringPhysician] = LineValue(lines, kLineReferringPhysician);
  if (rawData_) {
    for (int i = 0; i < kPatientStringCount; ++i) rawData_->SetText(PatientText(PatientString(i)), values[i]);
    rawData_->SetText(TRawData::kFurtherText, values[kStudyId]);
  }
  studyId = values[kStudyId];
  if (tReportData) {
    tReportData->SetPatientInfo(values[kPatientName], values[kPatientId], values[kBirthDate], values[kStudyId],
                                values[kStudyDate], values[kInstitution], values[kReferringPhysician],
                                LineValue(lines, kLineCommandLine) == "1");
  }
}

QString TfrmMainForm::PatientName() const {
  return rawData_ ? rawData_->GetText(PatientText(kPatientName)) : QString();
}
