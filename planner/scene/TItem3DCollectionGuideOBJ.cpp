// TItem3DCollection: the surgical guide as an OBJ file for milling.
//
// The comment lines ahead of the meshes tell the milling program, per implant, the cylinder to
// cut for the sleeve hole (the seat of the implant's guide part: its centre and axis in patient
// millimetres, its radius) and which sleeve goes into it.  The numbers are written with a decimal
// point whatever the user's locale.

#include "TItem3DCollection.h"

#include "ErrorReporting.h"
#include "ExportNumberText.h"
#include "PlannerGlobals.h"
#include "TGuideVTK.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TPlannerServices.h"
#include "TRawData.h"
#include "TSimpleLogger.h"

#include <QFile>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kProjectManagerLayout = 26;

double MinSpacing() { return xRawDataGlobal ? xRawDataGlobal->GetMinSpacing() : 1.0; }
const double* VolumeOffset() {
  static const double zero[3] = {0, 0, 0};
  return xRawDataGlobal ? xRawDataGlobal->GetOffset() : zero;
}

// A sleeve name as the milling program reads it: "__" joins company and size as ":"; a line
// break would end the comment line and is written as a blank.
std::string SleeveNameText(QString name) {
  name.replace(QStringLiteral("__"), QStringLiteral(":"));
  name.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return name.toLocal8Bit().toStdString();
}

// The cut of one implant in model coordinates: the seat of its guide part, else (no guide part
// or one without seat) the platform point, the implant axis and the sleeve's outer radius.
void CutCylinder(TImplant* implant, double centre[3], double axis[3], double& radius) {
  auto* guide = dynamic_cast<TGuideVTK*>(implant->GetGuideObject());
  double end[3];
  if (guide) {
    guide->UpdateReferencePoints();
    if (guide->GetSeatPoints(centre, axis, end)) {
      radius = guide->GetSeatRadius();
      return;
    }
  }
  GlobalLog("WriteGuideOBJ: " + implant->GetName() + " has no guide seat; its platform and axis are written");
  implant->GetPlatformPoint(centre);
  implant->GetAxisDirection(axis);
  radius = implant->GetSleeveOuterRadius();
}

}  // namespace

bool TItem3DCollection::WriteGuideOBJ(const QString& path, int includeImplants, TObject3D* filterObject) {
  // The guide parts in their extrusion kind, the one the milled guide holds.
  for (const auto& item : items) {
    if (TImplant* implant = AsRealImplant(item.get())) implant->UpdateGuidePart(1, 2, nullptr);
  }

  FILE* file = std::fopen(QFile::encodeName(path).constData(), "w");
  if (!file) {
    CatchException(QStringLiteral("unable to open .obj files ") + path);
    return false;
  }
  std::string text = "# wavefront obj file written by the Korvandelstrom\n\n";
  text += "# MainObject_0: MetaData_SubObject_TypeString_0 = SurgicalGuide\n";

  const double s = MinSpacing();
  const double* offset = VolumeOffset();
  const bool projectManager = PlannerServices().GetLayoutType() == kProjectManagerLayout;
  vtkNew<vtkMatrix4x4> inverseUser;
  if (projectManager) {
    vtkNew<vtkMatrix4x4> actor;
    double stlOffset[3];
    PlannerServices().GetScanRegistration(inverseUser, actor, stlOffset);
    inverseUser->Invert();
  }

  int h = 1;
  for (const auto& item : items) {
    auto* implant = dynamic_cast<TImplant*>(item.get());
    // Implants and pins; scans, models and the guide itself are placed objects too, with no cut.
    if (!implant || item->GetType() != _IMPLANT || implant->GetImplantType() != 0 || !implant->GetImplantMesh() ||
        implant->IsDeleted()) {
      continue;
    }
    if (filterObject && filterObject != implant) continue;
    double centre[3], axis[3], radius = 0.0;
    CutCylinder(implant, centre, axis, radius);
    if (projectManager) {
      double c[4] = {centre[0], centre[1], centre[2], 1.0}, a[4] = {axis[0], axis[1], axis[2], 0.0};
      inverseUser->MultiplyPoint(c, c);
      inverseUser->MultiplyPoint(a, a);
      std::copy(c, c + 3, centre);
      std::copy(a, a + 3, axis);
    }
    text += "# MainObject_0: MetaData_SubObject_CylinderCutting_";
    exporttext::AppendI(text, h);
    text += " = Cylinder(center=Vec3(x=";
    exporttext::AppendF(text, centre[0] * s + offset[0]);
    text += " y=";
    exporttext::AppendF(text, centre[1] * s + offset[1]);
    text += " z=";
    exporttext::AppendF(text, centre[2] * s + offset[2]);
    text += "), axis=Vec3(x=";
    exporttext::AppendF(text, axis[0] * s);
    text += " y=";
    exporttext::AppendF(text, axis[1] * s);
    text += " z=";
    exporttext::AppendF(text, axis[2] * s);
    text += "), r=";
    exporttext::AppendF(text, radius * s);
    text += ", h=1.#INF000)\n";
    if (implant->GetSleeveObject()) {
      std::string kind = implant->GetGuideCutSize() < 0.0 ? "Doublecut" : "Cylinder";
      if (implant->GetGuideLipHeight() > 1e-5) kind += implant->GetGuideHexagonRadius() < 0.0 ? "THex" : "TNoHex";
      const double diameter = 2.0 * std::max(implant->GetSleeveOuterRadius(), implant->GetGuideHexagonRadius()) * s;
      text += "# MainObject_0: MetaData_SubObject__SleeveInfo_";
      exporttext::AppendI(text, h);
      text += " = " + kind + ":";
      exporttext::AppendF(text, diameter);
      text += "-" + SleeveNameText(implant->GetSleeveName()) + "\n";
    }
    ++h;
  }
  std::fwrite(text.data(), 1, text.size(), file);

  int idStart = 1;
  for (const auto& item : items) {
    auto* object = dynamic_cast<TImplant*>(item.get());
    if (!object || object->IsDeleted()) continue;
    const bool wanted = (item->GetType() == _IMPLANT && includeImplants) || item->GetSubType() == _MESH_OBJECT ||
                        item->GetType() == _MESH_OBJECT;
    if (!wanted || (filterObject && filterObject != object)) continue;
    TImplantVTK* mesh = object->GetImplantMesh();
    if (!mesh || !mesh->IsVisible() || !mesh->GetPolyData()) continue;
    WriteOBJ(mesh->GetActor(), mesh->GetPolyData(), file, idStart);
  }
  const bool failed = std::ferror(file) != 0;
  if (std::fclose(file) != 0 || failed) {
    CatchException(QStringLiteral("unable to write .obj file ") + path);
    QFile::remove(path);
    return false;
  }
  return true;
}
