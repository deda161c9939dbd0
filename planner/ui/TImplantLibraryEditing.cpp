// Editing a placed implant through the implant library: the selection is filled from the
// implant, the library dialog answers, and the answer replaces the implant's mesh, parts, names
// and colours in one pass.  An answer that names no usable implant is refused before anything
// changes, so a bad library entry never leaves a half-edited implant.

#include "TImplantLibraryEditing.h"

#include "MessageBoxes.h"
#include "TImplant.h"
#include "TMainToolbar.h"
#include "TSimpleLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TImplant", text); }

}  // namespace

TImplantSTLSelection SelectionOfImplant(const TImplant& implant) {
  TImplantSTLSelection s;
  s.manufacturer = implant.GetManufacturerName();
  s.model = implant.GetModelName();
  s.implantEntry = implant.GetOriginalName();
  s.implantFile = implant.GetSTLFileName();
  s.implantConnectionHeight = implant.GetImplantConnectionHeight();
  s.implantColor = implant.GetImplantColor();
  s.abutmentManufacturer = implant.GetAbutmentManufacturerName();
  s.abutmentModel = implant.GetAbutmentModelName();
  s.abutmentEntry = implant.GetAbutmentName();
  s.abutmentFile = s.abutmentEntry.isEmpty() ? QString() : implant.GetAbutmentSTLFile();
  s.abutmentAngle = implant.GetAbutmentAngle();
  s.abutmentConnectionHeight = implant.GetAbutmentConnectionHeight();
  s.abutmentRotationZ = implant.GetAbutmentRotation();
  s.abutmentColor = implant.GetAbutmentColor();
  s.stlOrientation = implant.GetSTLOrientation();
  s.secondaryAbutmentName = implant.GetSecondaryAbutmentName();
  s.secondaryAbutmentFile = implant.GetPartSTLFile(TImplant::kSecondaryAbutment);
  s.secondaryAbutmentColor = QColor(0, 0, 0);
  s.scanAbutmentName = implant.GetScanAbutmentName();
  s.scanAbutmentEntry = implant.GetScanAbutmentName();
  s.scanAbutmentConnectionHeight = implant.GetScanAbutmentConnectionHeight();
  s.scanAbutmentFile = implant.GetPartSTLFile(TImplant::kScanAbutment);
  s.secondaryScanAbutmentName = implant.GetSecondaryScanAbutmentName();
  s.secondaryScanAbutmentFile = implant.GetPartSTLFile(TImplant::kHealingCap);
  s.secondaryScanAbutmentColor = QColor(0, 0, 0);
  s.analogFile = implant.GetPartSTLFile(TImplant::kAnalog);
  s.analogConnectionHeight = implant.GetModelAnalogConnectionHeight();
  s.sameModelImplants = implant.GetSameManufacturerImplants();
  return s;
}

bool ApplyImplantSelection(TImplant& implant, const TImplantSTLSelection& s) {
  if (s.IsEmpty()) return false;
  const bool parametric = s.implantFile.isEmpty();
  if (parametric && !(s.diameter > 0 && s.length > 0)) {
    ShowErrorMessage(Tr("The library entry \"%1\" has no implant file; the implant is left as it "
                        "is.")
                         .arg(s.implantEntry));
    return false;
  }
  if (!parametric && !QFileInfo(s.implantFile).isReadable()) {
    ShowErrorMessage(Tr("The implant file \"%1\" of the library entry \"%2\" cannot be read; the "
                        "implant is left as it is.")
                         .arg(QDir::toNativeSeparators(s.implantFile), s.implantEntry));
    return false;
  }
  GlobalLog("editImplant implantparameters START");
  // The mesh first: a file that does not load leaves every other field as it was.
  if (parametric) {
    implant.SetGenericMesh(s.diameter, s.length);
  } else if (implant.SetSTLFileName(s.implantFile) == 0) {
    return false;
  }
  implant.SetSTLOrientation(s.stlOrientation);
  implant.SetModelName(s.model.isEmpty() ? QStringLiteral("Custom") : s.model);
  implant.SetManufacturerName(s.manufacturer);
  implant.SetImplantOriginalName(s.implantEntry);
  implant.SetAbutmentName(s.abutmentEntry);
  implant.SetSecondaryAbutmentName(s.secondaryAbutmentName);
  implant.SetScanAbutmentName(s.scanAbutmentName);
  implant.SetSecondaryScanAbutmentName(s.secondaryScanAbutmentName);
  implant.SetImplantConnectionHeight(s.implantConnectionHeight);
  implant.SetColor(s.implantColor);
  implant.SetSameManufacturerImplants(s.sameModelImplants);
  implant.SetAbutmentManufacturerName(s.abutmentManufacturer);
  implant.SetAbutmentModelName(s.abutmentManufacturer.isEmpty() ? QString() : s.abutmentModel);

  if (!s.abutmentEntry.isEmpty()) {
    implant.SetAbutmentAngle(s.abutmentAngle);
    implant.SetAbutmentConnectionHeight(s.abutmentConnectionHeight);
    implant.SetAbutmentRotation(s.abutmentRotationZ);
    implant.SetModified(1);
    implant.SetAbutmentSTLFile(s.abutmentFile);
    implant.SetAbutmentColor(s.abutmentColor);
  } else {
    implant.SetAbutmentSTLFile(QString());
  }
  if (!s.secondaryScanAbutmentName.isEmpty()) {
    implant.SetHealingCapSTLFile(s.secondaryScanAbutmentFile);
    implant.SetHealingCapColor(s.secondaryScanAbutmentColor);
  } else {
    implant.SetHealingCapSTLFile(QString());
  }
  if (!s.analogFile.isEmpty()) {
    implant.SetModelAnalogConnectionHeight(s.analogConnectionHeight);
    implant.SetAnalogColor(s.analogColor);
    implant.SetAnalogSTLFile(s.analogFile);
  } else {
    implant.SetAnalogSTLFile(QString());
  }
  if (!s.scanAbutmentFile.isEmpty()) {
    implant.SetScanAbutmentConnectionHeight(s.scanAbutmentConnectionHeight);
    implant.SetScanAbutmentSTLFile(s.scanAbutmentFile);
    implant.SetScanAbutmentColor(s.scanAbutmentColor);
  } else {
    implant.SetScanAbutmentSTLFile(QString());
  }
  if (!s.secondaryAbutmentName.isEmpty()) {
    implant.SetSecondaryAbutmentSTLFile(s.secondaryAbutmentFile);
    implant.SetSecondaryAbutmentColor(s.secondaryAbutmentColor);
  } else {
    implant.SetSecondaryAbutmentSTLFile(QString());
  }
  return true;
}

bool EditImplantThroughLibrary(TImplant& implant, TMainToolbar* toolbar) {
  if (!toolbar) return false;
  TImplantSTLSelection choice = SelectionOfImplant(implant);
  if (!toolbar->ChooseImplantFromLibrary(&choice)) return false;
  return ApplyImplantSelection(implant, choice);
}
