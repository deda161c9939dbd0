// TImplant: the part meshes that follow the implant (file parts, sleeve, guide part, model tool),
// their colours and visibility, the centerline tubes, the tooth marker and the recorded settings
// of the subsystems that are not built yet.

#include "TImplant.h"

#include "GlobalSettings.h"
#include "ImplantMath.h"
#include "TCurveVTK.h"
#include "TGuideVTK.h"
#include "TImplantVTK.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "xMarker.h"

#include <QLocale>

#include <vtkCylinderSource.h>
#include <vtkDiskSource.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <cmath>

using implantmath::Along;
using implantmath::MmToModel;
using implantmath::ModelToMm;

namespace {

constexpr int kTubeSides = 32;

// A closed tube along object-space z, centred on the origin: a ring between the two radii, or a
// solid cylinder when the inner radius is not positive.  Triangles only.
vtkSmartPointer<vtkPolyData> MakeTube(double innerRadius, double outerRadius, double length) {
  vtkNew<vtkTransform> centre;
  vtkNew<vtkTransformPolyDataFilter> placed;
  placed->SetTransform(centre);
  if (innerRadius > 0 && innerRadius < outerRadius) {
    vtkNew<vtkDiskSource> ring;
    ring->SetInnerRadius(innerRadius);
    ring->SetOuterRadius(outerRadius);
    ring->SetRadialResolution(1);
    ring->SetCircumferentialResolution(kTubeSides);
    vtkNew<vtkLinearExtrusionFilter> extrusion;
    extrusion->SetInputConnection(ring->GetOutputPort());
    extrusion->SetExtrusionTypeToVectorExtrusion();
    extrusion->SetVector(0, 0, 1);
    extrusion->SetScaleFactor(length);
    extrusion->CappingOn();
    centre->Translate(0, 0, -length / 2);
    placed->SetInputConnection(extrusion->GetOutputPort());
  } else {
    // The cylinder source stands along y.
    vtkNew<vtkCylinderSource> cylinder;
    cylinder->SetRadius(outerRadius);
    cylinder->SetHeight(length);
    cylinder->SetResolution(kTubeSides);
    cylinder->CappingOn();
    centre->RotateX(90);
    placed->SetInputConnection(cylinder->GetOutputPort());
  }
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(placed->GetOutputPort());
  triangles->Update();
  vtkSmartPointer<vtkPolyData> mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

// "19;;23;-1;25" -> 19, 23 and 25 mm as model units (non-positive and empty entries dropped).
QList<double> ParseDrillLengths(const QString& text) {
  QList<double> lengths;
  for (const QString& part : text.split(';')) {
    bool ok = false;
    const double value = QLocale::c().toDouble(part.trimmed(), &ok);
    if (ok && value > 0) lengths << MmToModel(value);
  }
  return lengths;
}

}  // namespace

// ---- slots and colours ---------------------------------------------------------------------------

TPolyObjectVTK* TImplant::GetPart(int slot) const {
  return slot >= 0 && slot < kPartCount ? parts[slot].get() : nullptr;
}

void TImplant::SetPartColor(int slot, const QColor& colour) {
  if (slot < 0 || slot >= kPartCount) return;
  partColours[slot] = colour;
  if (parts[slot] && colour.isValid()) parts[slot]->SetColor(colour);
}

QColor TImplant::GetPartColor(int slot) const {
  return slot >= 0 && slot < kPartCount ? partColours[slot] : QColor();
}

void TImplant::SetPartSTLFile(int slot, const QString& fileName) {
  if (slot < 0 || slot >= kFilePartCount) return;
  if (slot == kAbutment) {
    SetAbutmentSTLFile(fileName);
    return;
  }
  partFiles[slot] = fileName;
  BuildFilePart(slot);
}

QString TImplant::GetPartSTLFile(int slot) const {
  return slot >= 0 && slot < kFilePartCount ? partFiles[slot] : QString();
}

void TImplant::DropPart(int slot) {
  if (!parts[slot]) return;
  parts[slot].reset();
  RequestRender();
}

void TImplant::BuildFilePart(int slot) {
  DropPart(slot);
  if (!body || IsFixationPin() || implantType != 0 || partFiles[slot].isEmpty()) return;
  auto mesh = std::make_unique<TImplantVTK>(PlacementRenderer());
  mesh->isImplant = 1;
  // Only an abutment shows a mesh of two separate regions in two colours, and only
  // an abutment follows the object's position lock.
  const bool abutment = slot == kAbutment;
  mesh->colorRegions = abutment ? 1 : 0;
  mesh->lockPosition = abutment && lockPosition != 0;
  QString error;
  // Library part files are drawn in the implant's platform frame: their coordinates are kept.
  if (!mesh->LoadSTL(partFiles[slot], &error, true)) {
    // A part whose file cannot be read does not exist; the implant itself is unaffected.
    GlobalLog("Implant part not loaded: " + partFiles[slot] + " " + error);
    return;
  }
  parts[slot] = std::move(mesh);
  SetPartColor(slot, partColours[slot]);
  double origin[3];
  BodyCentre(origin);
  SetPosition(origin);
  ApplyPartColours(color);
}

void TImplant::ApplyPartColours(const QColor& colour) {
  // The implant mesh and the abutment-type parts show the selection and emphasis; a surface
  // object of kind 8 (a registration scan) never does.
  const bool plain = type == _IMPLANT && subType == _MESH_OBJECT;
  const int selectedState = plain ? 0 : selected;
  const int emphasisState = plain ? 0 : highlighted;
  if (body) {
    QColor shown = colour;
    body->ApplyStateColor(shown, selectedState, emphasisState);
  }
  for (int slot : {kAbutment, kHealingCap, kScanAbutment, kSecondaryAbutment}) {
    if (parts[slot] && partColours[slot].isValid()) {
      QColor shown = partColours[slot];
      parts[slot]->ApplyStateColor(shown, selected, highlighted);
    }
  }
  UpdateCenterlineTubes();
}

// ---- visibility ------------------------------------------------------------------------------------

namespace {

int PartVisible(const TPolyObjectVTK* part) { return part ? part->IsVisible() : 0; }

}  // namespace

void TImplant::SetAnalogVisible(int on) {
  if (!parts[kAnalog]) return;
  parts[kAnalog]->SetVisible(on);
  RequestRender();
}

void TImplant::SetScanAbutmentVisible(int on) {
  if (!parts[kScanAbutment]) return;
  parts[kScanAbutment]->SetVisible(on);
  RequestRender();
}

void TImplant::SetHealingCapVisible(int on) {
  if (!parts[kHealingCap]) return;
  parts[kHealingCap]->SetVisible(on);
  RequestRender();
}

void TImplant::SetAbutmentVisible(int on) {
  if (!parts[kAbutment]) return;
  parts[kAbutment]->SetVisible(on);
  UpdateCenterlineTubes();
  RequestRender();
}

void TImplant::SetSecondaryAbutmentVisible(int on) {
  if (!parts[kSecondaryAbutment]) return;
  parts[kSecondaryAbutment]->SetVisible(on);
  RequestRender();
}

void TImplant::SetCenterlineVisible(int on) {
  centerlineVisible = on;
  UpdateCenterlineTubes();
  RequestRender();
}

int TImplant::IsAnalogVisible() const { return PartVisible(parts[kAnalog].get()); }
int TImplant::IsScanAbutmentVisible() const { return PartVisible(parts[kScanAbutment].get()); }
int TImplant::IsHealingCapVisible() const { return PartVisible(parts[kHealingCap].get()); }
int TImplant::IsAbutmentVisible() const { return PartVisible(parts[kAbutment].get()); }
int TImplant::IsSecondaryAbutmentVisible() const {
  return PartVisible(parts[kSecondaryAbutment].get());
}
int TImplant::IsSleeveVisible() const { return PartVisible(parts[kSleeve].get()); }

TPolyObjectVTK* TImplant::GetGuideObject() const { return parts[kGuide].get(); }
TPolyObjectVTK* TImplant::GetModelToolObject() const { return parts[kModelTool].get(); }
TPolyObjectVTK* TImplant::GetSleeveObject() const { return parts[kSleeve].get(); }
TPolyObjectVTK* TImplant::GetSleeveShapeObject() const { return parts[kSleeveShape].get(); }
TPolyObjectVTK* TImplant::GetSecurityZoneObject() const { return parts[kSafetyZone].get(); }

TCurveVTK* TImplant::GetCenterlineObject(int which) const {
  return which == 0 || which == 1 ? centerlines[static_cast<size_t>(which)].get() : nullptr;
}

// ---- sleeve, guide part, model tool ------------------------------------------------------------------

void TImplant::UpdateSleeve(int build, int addToRenderer) {
  if (!body) return;
  if (parts[kSleeve] || parts[kSleeveShape]) {
    parts[kSleeve].reset();
    parts[kSleeveShape].reset();
    RequestRender();
  }
  if (!build) return;
  vtkRenderer* target3D = addToRenderer ? PlacementRenderer() : nullptr;
  const QColor colour = ReadSettingColor("Sleeves", "Color", QColor(0, 170, 0));
  auto sleeve = std::make_unique<TImplantVTK>(target3D);
  sleeve->SetPolyData(MakeTube(sleeveInnerRadius, sleeveOuterRadius, sleeveLength));
  sleeve->SetOpacityPercent(5);
  sleeve->SetVisible(build);
  parts[kSleeve] = std::move(sleeve);
  SetPartColor(kSleeve, colour);
  if (!IsFixationPin()) {
    // Pins have no sleeve shape.
    auto shape = std::make_unique<TImplantVTK>(target3D);
    shape->SetPolyData(MakeTube(sleeveInnerRadius, sleeveOuterRadius, sleeveLength));
    shape->SetVisible(build);
    parts[kSleeveShape] = std::move(shape);
    SetPartColor(kSleeveShape, colour);
  }
  double origin[3];
  BodyCentre(origin);
  SetPosition(origin);
}

void TImplant::UpdateGuidePart(int build, int second, void* /*unused*/) {
  if (!body) return;
  guidePartMode = second;
  DropPart(kGuide);
  if (!build) return;
  const bool pin = subType == _FIXATION_PIN;
  const double supportMm =
      pin ? ReadSettingDouble("Guides", "PIN_SLEEVE_SUPPORT_DIAMETER", 5)
          : ReadSettingDouble("Guides", "IMPLANT_SLEEVE_SUPPORT_DIAMETER", 10);
  guidePartLength = MmToModel(pin ? 40 : 30);
  guideSupportRadius = MmToModel(supportMm / 2);
  auto guide = std::make_unique<TGuideVTK>(PlacementRenderer());
  guide->SetPolyData(MakeTube(sleeveOuterRadius, guideSupportRadius, guidePartLength));
  guide->SetVisible(build);
  parts[kGuide] = std::move(guide);
  SetPartColor(kGuide, ReadSettingColor("Guides", "Color", QColor(0, 170, 255)));
  double origin[3];
  BodyCentre(origin);
  SetPosition(origin);
}

void TImplant::UpdateModelTool(int build, int second) {
  if (!body) return;
  modelToolMode = second;
  DropPart(kModelTool);
  if (!build) return;
  auto tool = std::make_unique<TImplantVTK>(PlacementRenderer());
  tool->SetPolyData(MakeTube(0, modelSupportRadius, modelTopLength));
  tool->SetVisible(build);
  parts[kModelTool] = std::move(tool);
  SetPartColor(kModelTool, ReadSettingColor("ModelTools", "Color", QColor(0, 0, 255)));
  double origin[3];
  BodyCentre(origin);
  SetPosition(origin);
}

void TImplant::SetSleeveParameters(double outerMm, double innerMm, double lengthMm,
                                   double offsetMm, const QString& drillLengthText,
                                   double reductionMm) {
  GlobalLog(QString("Sleeve params:%1   %2   %3   %4")
                .arg(outerMm, 0, 'g', 6)
                .arg(innerMm, 0, 'g', 6)
                .arg(lengthMm, 0, 'g', 6)
                .arg(offsetMm, 0, 'g', 6));
  if (!(outerMm >= 0.0001)) {
    // No usable sleeve data: the standard sleeve stands in.
    GlobalLog("Sleeve Parameters are not set!");
    outerMm = 6;
    innerMm = 5;
    lengthMm = 3;
    offsetMm = 5;
  }
  sleeveReductionMm = reductionMm;
  sleeveOuterRadius = MmToModel(outerMm / 2);
  sleeveInnerRadius = MmToModel(innerMm / 2);
  sleeveLength = MmToModel(lengthMm);
  sleeveOffset = MmToModel(offsetMm);
  drillLengths = ParseDrillLengths(drillLengthText);
  SetDrillLength(drillLength, 1);
}

void TImplant::SetDrillLength(double length, int flag) {
  drillLength = length;
  if (std::fabs(length) > 1e-6) {
    sleeveOffset = length - MmToModel(GetImplantLength()) - sleeveLength -
                   MmToModel(sleeveReductionMm);
  }
  if (flag) {
    if (parts[kSleeve]) UpdateSleeve(1, 1);
    if (parts[kGuide]) UpdateGuidePart(1, guidePartMode, nullptr);
    if (parts[kModelTool]) UpdateModelTool(1, modelToolMode);
  } else if (body) {
    // The sleeves follow a new offset at once, even without a rebuild.
    double origin[3];
    BodyCentre(origin);
    SetPosition(origin);
  }
}

// The guide-tool library is not linked in yet: the names are kept (and saved) for it.
void TImplant::ApplySleeveByName(const QString& sleeve) {
  sleeveName = sleeve;
  GlobalLog("setSleeve " + sleeve);
}

void TImplant::ApplyDefaultSleeve() {}

void TImplant::ApplyModelToolByName(const QString& tool) { modelToolName = tool; }

void TImplant::ApplyDefaultModelTool() {}

// ---- sizes ---------------------------------------------------------------------------------------------

void TImplant::SetImplantConnectionHeight(double mm) {
  implantConnectionHeight = MmToModel(mm);
  SetModified(1);
}

double TImplant::GetImplantConnectionHeight() const { return ModelToMm(implantConnectionHeight); }

void TImplant::SetGenericDiameter(double diameterMm) {
  if (!body || !stlFileName.isEmpty() || implantType != 0 || IsFixationPin()) return;
  if (!(diameterMm > 0)) return;
  body->BuildGeneric(MmToModel(diameterMm), body->GetLength());
  CreateSafetyZone();
  double origin[3];
  BodyCentre(origin);
  SetPosition(origin);
  ApplyPartColours(color);
  DropScreenshot();
}

// ---- report, markers and recorded state --------------------------------------------------------------

void TImplant::SetReportSettings(const double a[2], const double b[2], const double c[2],
                                 const int ints[2], const QString& text, const QColor& colour) {
  const double* pairs[3] = {a, b, c};
  for (int p = 0; p < 3; ++p) {
    if (!pairs[p]) continue;
    reportSizes[2 * p] = pairs[p][0];
    reportSizes[2 * p + 1] = pairs[p][1];
  }
  if (ints) {
    reportIntegers[0] = ints[0];
    reportIntegers[1] = ints[1];
  }
  reportText = text;
  reportColour = colour;
}

void TImplant::SetToothMarker(int flag) {
  if (!flag) {
    if (toothMarker) {
      toothMarker.reset();
      RequestRender();
    }
    return;
  }
  double top[3] = {0, 0, 0};
  if (body) GetPlatformPoint(top);
  const QString text = toothPosition.isEmpty() ? name : toothPosition;
  if (!toothMarker) {
    toothMarker = std::make_unique<xMarker>(PlannerServices().GetRenderWindow(),
                                            body ? top : nullptr, text, kWarningColour, 0.00001);
  } else {
    if (body) toothMarker->SetPosition(top);
    toothMarker->SetText(text);
  }
  toothMarker->SetVisible(body ? 1 : 0);
}

void TImplant::ShowVertexColors(int on) {
  vertexColours = on;
  if (body) body->GetMapper()->SetScalarVisibility(on);
  RequestRender();
}

// ---- centerline tubes ------------------------------------------------------------------------------------

void TImplant::UpdateCenterlineTubes() {
  TRenderWindow* window = PlannerServices().GetRenderWindow();
  // Only an implant in the main 3D view shows its axes as tubes.
  if (!window || !renderer || window->GetRenderer() != renderer) return;
  centerlines[0].reset();
  centerlines[1].reset();
  if (!body || !centerlineVisible || !visible || deleted || implantType != 0 || IsFixationPin()) {
    return;
  }
  double a1[3], a2[3], platform[3], top[3], apex[3];
  GetPlatformPoint(platform);
  body->GetAxis(a1, a2);
  implantmath::Normalise(a1);
  Along(platform, a1, -body->GetLength(), apex);
  Along(platform, a1, MmToModel(ReadSettingInt("Implant", "Centerline_Height", 20)), top);
  const QColor colour = body->GetColor();
  const double prosthetic[6] = {platform[0], platform[1], platform[2], top[0], top[1], top[2]};
  const double axis[6] = {apex[0], apex[1], apex[2], platform[0], platform[1], platform[2]};
  const double radii[2] = {
      MmToModel(ReadSettingDouble("Implant", "Top_Centerline_Thickness", 1.0)),
      MmToModel(ReadSettingDouble("Implant", "Centerline_Thickness", 0.5))};
  const double* lines[2] = {prosthetic, axis};
  for (int i = 0; i < 2; ++i) {
    auto tube = std::make_unique<TCurveVTK>(renderer);
    tube->SetPoints(2, lines[i], radii[i]);
    tube->SetColorAndVisibility(colour.redF(), colour.greenF(), colour.blueF(), 1);
    tube->SetOpacityPercent(opacity);
    centerlines[static_cast<size_t>(i)] = std::move(tube);
  }
  window->RequestRender();
}
