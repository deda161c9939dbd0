// TImplant: the five parts that come from library files (abutment, scan abutment, secondary
// abutment, healing cap or secondary scan abutment, model analogue): their builders, files,
// colours and opacities.  The files are working copies under the data folder's "tmp/decs/",
// written there by the implant library or extracted from the project.

#include "TImplant.h"

#include "TImplantVTK.h"

void TImplant::CreateAbutment() {
  // Without a library file the abutment is built from its heights and angle.
  if (partFiles[kAbutment].isEmpty()) {
    BuildParametricAbutment();
    return;
  }
  BuildFilePart(kAbutment);
  // A loaded abutment is as high as its mesh.
  if (auto* mesh = dynamic_cast<TImplantVTK*>(parts[kAbutment].get())) {
    abutmentHeight = mesh->GetLength();
  }
}

void TImplant::CreateScanAbutment() { BuildFilePart(kScanAbutment); }
void TImplant::CreateSecondaryAbutment() { BuildFilePart(kSecondaryAbutment); }
void TImplant::CreateHealingCap() { BuildFilePart(kHealingCap); }
void TImplant::CreateModelAnalog() { BuildFilePart(kAnalog); }
void TImplant::DeleteHealingCap() { DropPart(kHealingCap); }

void TImplant::SetAbutmentSTLFile(const QString& fileName) {
  // A library abutment's height was its mesh's: without the file it leaves no parametric
  // abutment behind.
  if (fileName.isEmpty() && !partFiles[kAbutment].isEmpty()) {
    abutmentHeight = 0;
    abutmentConeHeight = 0;
  }
  partFiles[kAbutment] = fileName;
  CreateAbutment();
  if (fileName.isEmpty()) {
    abutmentAngle = 0;
    if (body) AbutmentShapeChanged();
  }
}

void TImplant::SetScanAbutmentSTLFile(const QString& fileName) {
  partFiles[kScanAbutment] = fileName;
  CreateScanAbutment();
}

void TImplant::SetSecondaryAbutmentSTLFile(const QString& fileName) {
  partFiles[kSecondaryAbutment] = fileName;
  CreateSecondaryAbutment();
}

void TImplant::SetHealingCapSTLFile(const QString& fileName) {
  partFiles[kHealingCap] = fileName;
  CreateHealingCap();
}

void TImplant::SetAnalogSTLFile(const QString& fileName) {
  partFiles[kAnalog] = fileName;
  CreateModelAnalog();
}

void TImplant::SetAbutmentColor(const QColor& colour) { SetPartColor(kAbutment, colour); }
void TImplant::SetScanAbutmentColor(const QColor& colour) { SetPartColor(kScanAbutment, colour); }
void TImplant::SetSecondaryAbutmentColor(const QColor& colour) {
  SetPartColor(kSecondaryAbutment, colour);
}
void TImplant::SetHealingCapColor(const QColor& colour) { SetPartColor(kHealingCap, colour); }
void TImplant::SetAnalogColor(const QColor& colour) { SetPartColor(kAnalog, colour); }

void TImplant::SetPartOpacity(int slot, int percent, QObject* sender) {
  if (!parts[slot]) return;
  parts[slot]->SetOpacityPercent(percent, sender);
  RequestRender();
}

int TImplant::GetPartOpacity(int slot) const {
  return parts[slot] ? parts[slot]->GetOpacityPercent() : 0;
}

void TImplant::SetAbutmentOpacity(int percent, QObject* sender) { SetPartOpacity(kAbutment, percent, sender); }
void TImplant::SetScanAbutmentOpacity(int percent, QObject* sender) {
  SetPartOpacity(kScanAbutment, percent, sender);
}
void TImplant::SetSecondaryAbutmentOpacity(int percent, QObject* sender) {
  SetPartOpacity(kSecondaryAbutment, percent, sender);
}
void TImplant::SetHealingCapOpacity(int percent, QObject* sender) { SetPartOpacity(kHealingCap, percent, sender); }
void TImplant::SetAnalogOpacity(int percent, QObject* sender) { SetPartOpacity(kAnalog, percent, sender); }

int TImplant::GetAbutmentOpacity() const { return GetPartOpacity(kAbutment); }
int TImplant::GetScanAbutmentOpacity() const { return GetPartOpacity(kScanAbutment); }
int TImplant::GetSecondaryAbutmentOpacity() const { return GetPartOpacity(kSecondaryAbutment); }
int TImplant::GetHealingCapOpacity() const { return GetPartOpacity(kHealingCap); }
int TImplant::GetAnalogOpacity() const { return GetPartOpacity(kAnalog); }
int TImplant::GetSleeveShapeOpacity() const { return GetPartOpacity(kSleeveShape); }
