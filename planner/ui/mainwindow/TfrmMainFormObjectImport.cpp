// TfrmMainForm::ImportObjectFile: a mesh file (STL, OBJ, OFF) or a CAD file (STEP, IGES, BREP)
// becomes a planning object of the given kind, named and coloured by that kind.
#include "TfrmMainForm.h"

#include "CADObjectFileImport.h"
#include "GlobalSettings.h"
#include "TImplant.h"
#include "TImplantVTK.h"

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>

#include <QDir>
#include <QFileDialog>

QString TfrmMainForm::ImportedObjectName(const QString& name, int type, const QString& path) {
  if (type == 29) {
    if (path.contains(QStringLiteral("UpperJaw"))) return QStringLiteral("UpperJaw");
    if (path.contains(QStringLiteral("LowerJaw"))) return QStringLiteral("LowerJaw");
    return QStringLiteral("Cast Model");
  }
  if (type == 30) return QStringLiteral("Prosthesis");
  return name;
}

TImplant* TfrmMainForm::ImportObjectFile(const QString& name, int type, int subType, QString path, int enabled) {
  if (path.isEmpty()) {
    QString start = ReadSettingString(QStringLiteral("MainSettings"), QStringLiteral("VL_FOLDER"), QString());
    if (start.isEmpty())
      start = ReadSettingString(QStringLiteral("Implant"), QStringLiteral("ObjectsPath"), QDir::homePath() + "/Desktop");
    if (ScanFileChooser()) {
      const QStringList chosen = ScanFileChooser()();
      path = chosen.isEmpty() ? QString() : chosen.first();
    } else {
      path = QFileDialog::getOpenFileName(this, tr("Select 3D Object"), start, ObjectFileFilter());
    }
    if (path.isEmpty()) return nullptr;
  }
  TImplant* object = ImportSurfaceFile(path, ImportedObjectName(name, type, path), false);
  if (!object) return nullptr;
  const QColor colour = type == 29 ? ReadSettingColor(QStringLiteral("Implant"), QStringLiteral("Model_Color"),
                                                      QColor(255, 170, 127))
                                   : ReadSettingColor(QStringLiteral("Implant"), QStringLiteral("Prosthesis_Color"),
                                                      QColor(255, 255, 255));
  object->SetColor(QColor(colour.red(), colour.green(), colour.blue(), 255));
  object->SetType(type);
  object->SetSubType(subType);
  object->SetEnabled(enabled);
  object->UpdateDirections();
  // The registration starts from where the file put the mesh: the inverse undoes the placement,
  // and the registration itself is (up to rounding) the identity.
  if (TImplantVTK* mesh = object->GetImplantMesh(); mesh && mesh->GetActor()) {
    vtkMatrix4x4* placement = mesh->GetActor()->GetMatrix();
    vtkNew<vtkMatrix4x4> inverse;
    vtkMatrix4x4::Invert(placement, inverse);
    vtkNew<vtkMatrix4x4> registration;
    vtkMatrix4x4::Multiply4x4(placement, inverse, registration);
    object->SetRegistrationMatrices(registration, inverse);
  }
  WriteSettingString(QStringLiteral("Implant"), QStringLiteral("ObjectsPath"), path);
  RequestRenderWindowRender();
  return object;
}
