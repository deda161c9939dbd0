// Editing a placed implant through the implant library: the selection is filled from the
// implant, the library dialog answers, and the answer replaces the implant's mesh, parts, names
// and colours in one pass.  An answer that names no usable implant is refused before anything
// changes, so a bad library entry never leaves a half-edited implant.

#include "TImplantLibraryEditing.h"

#include "ImplantLibraryRun.h"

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

TImplantParameters SelectionOfImplant(const TImplant& implant) {
  TImplantParameters s;
  s.implantManufacturer = implant.GetManufacturerName();
  s.implantModel = implant.GetModelName();
  s.implantName = implant.GetOriginalName();
  s.implantFile = implant.GetSTLFileName();
  s.implantConnectionHeight = implant.GetImplantConnectionHeight();
  s.implantColor = TImplantParameters::FromColor(implant.GetImplantColor());
  s.abutmentCompany = implant.GetAbutmentManufacturerName();
  s.abutmentName = implant.GetAbutmentModelName();
  s.abutmentSize = implant.GetAbutmentName();
  s.abutmentFile = s.abutmentSize.isEmpty() ? QString() : implant.GetAbutmentSTLFile();
  s.abutmentAngle = implant.GetAbutmentAngle();
  s.abutmentConnectionHeight = implant.GetAbutmentConnectionHeight();
  s.abutmentRotationZ = implant.GetAbutmentRotation();
  s.abutmentColor = TImplantParameters::FromColor(implant.GetAbutmentColor());
  s.stlOrientation = implant.GetSTLOrientation();
  s.secondaryAbutment = implant.GetSecondaryAbutmentName();
  s.secondaryAbutmentFile = implant.GetPartSTLFile(TImplant::kSecondaryAbutment);
  s.secondaryAbutmentColor = 0;
  s.scanAbutment = implant.GetScanAbutmentName();
  s.scanAbutmentConnectionHeight = implant.GetScanAbutmentConnectionHeight();
  s.scanAbutmentFile = implant.GetPartSTLFile(TImplant::kScanAbutment);
  s.secondaryScanAbutment = implant.GetSecondaryScanAbutmentName();
  s.secondaryScanAbutmentFile = implant.GetPartSTLFile(TImplant::kHealingCap);
  s.secondaryScanAbutmentColor = 0;
  // The analogue is preset by its company and name, like the abutment: the dialog selects
  // nothing from the file alone, and its answer would then drop the analogue.
  s.analogueCompany = implant.GetModelAnalogCompanyName();
  s.analogueName = implant.GetModelAnalogName();
  s.analogueFile = implant.GetPartSTLFile(TImplant::kAnalog);
  s.analogueColor = TImplantParameters::FromColor(implant.GetPartColor(TImplant::kAnalog));
  s.analogueConnectionHeight = implant.GetModelAnalogConnectionHeight();
  s.sameModelImplants = implant.GetSameManufacturerImplants();
  return s;
}

bool ApplyImplantSelection(TImplant& implant, const TImplantParameters& s) {
  if (s.implantName.isEmpty()) return false;
  double diameter = 0, length = 0;
  const bool parametric = ParametricImplantSize(s, &diameter, &length);
  if (s.implantFile.isEmpty() && !parametric) {
    ShowErrorMessage(Tr("The library entry \"%1\" has no implant file; the implant is left as it "
                        "is.")
                         .arg(s.implantName));
    return false;
  }
  if (!parametric && !QFileInfo(s.implantFile).isReadable()) {
    ShowErrorMessage(Tr("The implant file \"%1\" of the library entry \"%2\" cannot be read; the "
                        "implant is left as it is.")
                         .arg(QDir::toNativeSeparators(s.implantFile), s.implantName));
    return false;
  }
  GlobalLog("editImplant implantparameters START");
  // The mesh first: a file that does not load leaves every other field as it was.
  if (parametric) {
    implant.SetGenericMesh(diameter, length);
  } else if (implant.SetSTLFileName(s.implantFile) == 0) {
    return false;
  }
  implant.SetSTLOrientation(s.stlOrientation);
  implant.SetModelName(s.implantModel.isEmpty() ? QStringLiteral("Custom") : s.implantModel);
  implant.SetManufacturerName(s.implantManufacturer);
  implant.SetImplantOriginalName(s.implantName);
  implant.SetAbutmentName(s.abutmentSize);
  implant.SetSecondaryAbutmentName(s.secondaryAbutment);
  implant.SetScanAbutmentName(s.scanAbutment);
  implant.SetSecondaryScanAbutmentName(s.secondaryScanAbutment);
  implant.SetImplantConnectionHeight(s.implantConnectionHeight);
  implant.SetColor(TImplantParameters::ToColor(s.implantColor));
  implant.SetSameManufacturerImplants(s.sameModelImplants);
  implant.SetAbutmentManufacturerName(s.abutmentCompany);
  implant.SetAbutmentModelName(s.abutmentCompany.isEmpty() ? QString() : s.abutmentName);

  if (!s.abutmentSize.isEmpty()) {
    implant.SetAbutmentAngle(s.abutmentAngle);
    implant.SetAbutmentConnectionHeight(s.abutmentConnectionHeight);
    implant.SetAbutmentRotation(s.abutmentRotationZ);
    implant.SetModified(1);
    implant.SetAbutmentSTLFile(s.abutmentFile);
    implant.SetAbutmentColor(TImplantParameters::ToColor(s.abutmentColor));
  } else {
    implant.SetAbutmentSTLFile(QString());
  }
  if (!s.secondaryScanAbutment.isEmpty()) {
    implant.SetHealingCapSTLFile(s.secondaryScanAbutmentFile);
    implant.SetHealingCapColor(TImplantParameters::ToColor(s.secondaryScanAbutmentColor));
  } else {
    implant.SetHealingCapSTLFile(QString());
  }
  if (!s.analogueFile.isEmpty()) {
    implant.SetModelAnalogConnectionHeight(s.analogueConnectionHeight);
    implant.SetAnalogColor(TImplantParameters::ToColor(s.analogueColor));
    implant.SetAnalogSTLFile(s.analogueFile);
  } else {
    implant.SetAnalogSTLFile(QString());
  }
  implant.SetModelAnalogNames(s.analogueCompany, s.analogueName);
  if (!s.scanAbutmentFile.isEmpty()) {
    implant.SetScanAbutmentConnectionHeight(s.scanAbutmentConnectionHeight);
    implant.SetScanAbutmentSTLFile(s.scanAbutmentFile);
    implant.SetScanAbutmentColor(TImplantParameters::ToColor(s.scanAbutmentColor));
  } else {
    implant.SetScanAbutmentSTLFile(QString());
  }
  if (!s.secondaryAbutment.isEmpty()) {
    implant.SetSecondaryAbutmentSTLFile(s.secondaryAbutmentFile);
    implant.SetSecondaryAbutmentColor(TImplantParameters::ToColor(s.secondaryAbutmentColor));
  } else {
    implant.SetSecondaryAbutmentSTLFile(QString());
  }
  return true;
}

bool EditImplantThroughLibrary(TImplant& implant, TMainToolbar* toolbar) {
  if (!toolbar) return false;
  TImplantParameters choice = SelectionOfImplant(implant);
  if (!toolbar->ChooseImplantFromLibrary(&choice)) return false;
  return ApplyImplantSelection(implant, choice);
}
