// TImplant: opacity, abutment shape, connection heights, follow flags, report sizes,
// registration matrices and the names of the parts' library entries.

#include "TImplant.h"
#include "ImplantCriticalBox.h"

#include "GlobalSettings.h"
#include "ImplantMath.h"
#include "MessageSink.h"
#include "TCurveVTK.h"
#include "TImplantVTK.h"
#include "xMarker.h"

#include <QFileInfo>
#include <QMessageBox>

#include <vtkMatrix4x4.h>

using implantmath::MmToModel;
using implantmath::ModelToMm;

// ---- opacity ---------------------------------------------------------------------------------------

void TImplant::SetMeshOpacity(int percent) {
  // Only the body and the five parts listed here take the value; the abutment, the sleeve parts,
  // the model tool and the safety zone keep the opacity they have.
  if (body) body->SetOpacityPercent(percent);
  for (int slot : {kGuide, kHealingCap, kAnalog, kScanAbutment, kSecondaryAbutment}) {
    if (parts[slot]) parts[slot]->SetOpacityPercent(percent);
  }
  RequestRender();
}

// The body stands for the whole object; without one the result is 0, the same as for a fully
// transparent body.
int TImplant::GetMeshOpacity() const { return body ? body->GetOpacityPercent() : 0; }

void TImplant::SetOpacityPercent(int percent, int /*flag*/) {
  if (body) body->SetOpacityPercent(percent);
  for (int slot = 0; slot < kPartCount; ++slot) {
    // The safety zone alone keeps its own opacity. The sleeve loses the faint look UpdateSleeve
    // gave it, so the next RefreshBuiltSleeve finds a changed look and builds it anew.
    if (slot != kSafetyZone && parts[slot]) parts[slot]->SetOpacityPercent(percent);
  }
  RequestRender();
}

// ---- names -------------------------------------------------------------------------------------------

QString TImplant::GetSTLDisplayName() const {
  // Drops the folder and everything before the first ASCII letter: "12_Crown.stl" gives
  // "Crown.stl", while "012.stl" gives just "stl". A name without such a letter gives an empty
  // string.
  QString name = QFileInfo(GetSTLFileName()).fileName();
  int first = 0;
  while (first < name.size()) {
    const ushort c = name[first].unicode();
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) break;
    ++first;
  }
  return name.mid(first);
}

void TImplant::SetModelAnalogNames(const QString& company, const QString& name) {
  modelAnalogCompany = company;
  modelAnalogName = name;
}

// ---- abutment shape ----------------------------------------------------------------------------------

void TImplant::AbutmentShapeChanged() {
  // Called after CreateAbutment, because the slice caches and centerline tubes would otherwise
  // still show the previous shape.
  DropSliceCaches();
  UpdateCenterlineTubes();
  SetModified(1);
}

void TImplant::SetAbutmentAngle(double degrees) {
  abutmentAngle = degrees;
  // A new angle reshapes only an abutment that already exists, whereas the two height setters
  // below also build a missing one. With a part file set, the value is just stored.
  if (body && parts[kAbutment] && partFiles[kAbutment].isEmpty()) {
    CreateAbutment();
    AbutmentShapeChanged();
  }
}

void TImplant::SetAbutmentHeight(double mm) {
  abutmentHeight = MmToModel(mm);
  if (body && partFiles[kAbutment].isEmpty()) {
    CreateAbutment();
    AbutmentShapeChanged();
  }
}

void TImplant::SetAbutmentConeHeight(double mm) {
  abutmentConeHeight = MmToModel(mm);
  if (body && partFiles[kAbutment].isEmpty()) {
    CreateAbutment();
    AbutmentShapeChanged();
  }
}

void TImplant::ReadAbutmentDefaults() {
  // Fills the fields only: no mesh is rebuilt here, so the values take effect at the next
  // CreateAbutment.
  abutmentHeight = MmToModel(ReadSettingDouble("Implant", "Abutment_Height", 2));
  abutmentConeHeight = MmToModel(ReadSettingDouble("Implant", "Abutment_Cone_Height", 2.5));
}

void TImplant::SetAbutmentRotation(double degrees) {
  abutmentRotation = degrees;
  SetModified(1);
}

// ---- connection heights --------------------------------------------------------------------------------

void TImplant::SetAbutmentConnectionHeight(double mm) {
  // Kept in model units; the getter converts back, so callers deal in millimetres on both sides.
  abutmentConnectionHeight = MmToModel(mm);
  SetModified(1);
}

void TImplant::SetModelAnalogConnectionHeight(double mm) {
  modelAnalogConnectionHeight = MmToModel(mm);
  SetModified(1);
}

void TImplant::SetScanAbutmentConnectionHeight(double mm) {
  scanAbutmentConnectionHeight = MmToModel(mm);
  SetModified(1);
}

double TImplant::GetAbutmentConnectionHeight() const { return ModelToMm(abutmentConnectionHeight); }

double TImplant::GetModelAnalogConnectionHeight() const {
  return ModelToMm(modelAnalogConnectionHeight);
}

double TImplant::GetScanAbutmentConnectionHeight() const {
  return ModelToMm(scanAbutmentConnectionHeight);
}

// ---- flags, report, matrices, marker ---------------------------------------------------------------------

void TImplant::SetCrossSectionFollow(int value) {
  SetFollowCrossSections(value);
  // Copied from the field, not from the argument, so the companion matches whatever
  // SetFollowCrossSections left there.
  followCompanion = followCrossSections;
}

void TImplant::SetImplantReportDims(const double* first, const double* second, const int* integers,
                                    const QString& text, const QColor& colour,
                                    const double* third) {
  if (!first || !third) {
    vl::implant::ShowCritical(QStringLiteral("pointer NULL in SetImplantReportDims"));
    return;
  }
  // The argument order changes here: the third array moves ahead of the integers.
  SetReportSettings(first, second, third, integers, text, colour);
}

void TImplant::SetRegistrationMatrices(vtkMatrix4x4* matrix, vtkMatrix4x4* inverse) {
  // The values are copied, so the caller keeps its matrices. A null argument leaves that matrix as
  // it was; neither is computed from the other, so a new matrix needs its inverse passed along.
  if (matrix) registrationMatrix->DeepCopy(matrix);
  if (inverse) registrationInverse->DeepCopy(inverse);
}

int TImplant::IsToothMarkerVisible() const { return toothMarker ? toothMarker->GetVisible() : 0; }
