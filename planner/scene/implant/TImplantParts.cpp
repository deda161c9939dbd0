// TImplant: the part meshes that follow the implant (their slots, colours and visibility), the
// centerline tubes, the tooth marker and the recorded settings of the subsystems not built yet.
// The sleeve, guide part and model tool are built in TImplantToolParts.cpp.

#include "TImplant.h"

#include "GlobalSettings.h"
#include "ImplantMath.h"
#include "TCurveVTK.h"
#include "TImplantVTK.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "xMarker.h"

#include <algorithm>
#include <utility>

#include <vtkPolyDataMapper.h>

using implantmath::Along;
using implantmath::MmToModel;
using implantmath::ModelToMm;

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

void TImplant::SetAnalogVisible(int on, QObject* sender) {
  if (!parts[kAnalog]) return;
  parts[kAnalog]->SetVisible(on, sender);
  RequestRender();
}

void TImplant::SetScanAbutmentVisible(int on, QObject* sender) {
  if (!parts[kScanAbutment]) return;
  parts[kScanAbutment]->SetVisible(on, sender);
  RequestRender();
}

void TImplant::SetHealingCapVisible(int on, QObject* sender) {
  if (!parts[kHealingCap]) return;
  parts[kHealingCap]->SetVisible(on, sender);
  RequestRender();
}

void TImplant::SetAbutmentVisible(int on, QObject* sender) {
  if (!parts[kAbutment]) return;
  parts[kAbutment]->SetVisible(on, sender);
  UpdateCenterlineTubes();
  RequestRender();
}

void TImplant::SetSecondaryAbutmentVisible(int on, QObject* sender) {
  if (!parts[kSecondaryAbutment]) return;
  parts[kSecondaryAbutment]->SetVisible(on, sender);
  RequestRender();
}

namespace {

TImplant::CenterlineSync& InstalledCenterlineSync() {
  static TImplant::CenterlineSync sync;
  return sync;
}

}  // namespace

TImplant::CenterlineSync TImplant::SetCenterlineSync(CenterlineSync sync) {
  return std::exchange(InstalledCenterlineSync(), std::move(sync));
}

void TImplant::SetCenterlineVisible(int on, QObject* sender) {
  centerlineVisible = on;
  UpdateCenterlineTubes();
  RequestRender();
  // A copy: the sync may install another one while it runs.
  const auto notify = InstalledCenterlineSync().visibility;
  if (notify) notify(this, on != 0, sender);
}

void TImplant::UpdateGuidePart(int build, int partMode, QObject* sender) {
  if (!body) return;
  BuildGuidePart(build, partMode);
  const auto notify = InstalledCenterlineSync().guidePart;
  if (notify) notify(this, build != 0, sender);
}

void TImplant::SetOpacity(int percent, QObject* sender) {
  opacity = percent;
  UpdateCenterlineTubes();
  RequestRender();
  const auto notify = InstalledCenterlineSync().opacity;
  if (notify) notify(this, percent / 100.0, sender);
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
  // Only an implant in the main 3D view shows its axes as tubes, and the report picture's
  // stand-in in its own renderer.
  const bool inMainView = window && renderer && window->GetRenderer() == renderer;
  if (!inMainView && !(reportStandIn && renderer)) return;
  if (!body || !centerlineVisible || !visible || deleted || implantType != 0 || IsFixationPin()) {
    // Hidden tubes are kept aside for a show from the same inputs (Hide all / Show all); a
    // deleted implant or one without a mesh keeps nothing.
    for (size_t i = 0; i < centerlines.size(); ++i) {
      if (!centerlines[i]) continue;
      centerlines[i]->SetVisible(0);
      hiddenCenterlines[i] = std::move(centerlines[i]);
    }
    if (deleted || !body) {
      for (auto& tube : hiddenCenterlines) tube.reset();
    }
    if (inMainView) window->RequestRender();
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
  std::array<double, 18> inputs{};
  std::copy(prosthetic, prosthetic + 6, inputs.begin());
  std::copy(axis, axis + 6, inputs.begin() + 6);
  inputs[12] = radii[0];
  inputs[13] = radii[1];
  inputs[14] = colour.redF();
  inputs[15] = colour.greenF();
  inputs[16] = colour.blueF();
  inputs[17] = opacity;
  // Showing or hiding a part asks for the tubes again: the same inputs keep them, but the view
  // still needs its frame for the part that changed.
  if (!centerlines[0] && !centerlines[1] && hiddenCenterlines[0] && hiddenCenterlines[1]) {
    for (size_t i = 0; i < centerlines.size(); ++i) {
      centerlines[i] = std::move(hiddenCenterlines[i]);
      centerlines[i]->SetVisible(1);
    }
  }
  for (auto& tube : hiddenCenterlines) tube.reset();
  const bool unchanged = centerlines[0] && centerlines[1] && centerlineRenderer == renderer && centerlineInputs == inputs;
  if (unchanged) {
    if (inMainView) window->RequestRender();
    return;
  }
  // Every collision recount resets the colour and sets the warning one again: a new colour on
  // the same axes only repaints the tubes, as a rebuild would have painted them.
  constexpr size_t kShapeInputs = 14;
  const bool sameShape = centerlines[0] && centerlines[1] && centerlineRenderer == renderer &&
                         std::equal(inputs.begin(), inputs.begin() + kShapeInputs, centerlineInputs.begin());
  if (sameShape) {
    for (auto& tube : centerlines) {
      tube->SetColorAndVisibility(colour.redF(), colour.greenF(), colour.blueF(), 1);
      tube->SetOpacityPercent(opacity);
    }
    centerlineInputs = inputs;
    if (inMainView) window->RequestRender();
    return;
  }
  centerlines[0].reset();
  centerlines[1].reset();
  const double* lines[2] = {prosthetic, axis};
  for (int i = 0; i < 2; ++i) {
    auto tube = std::make_unique<TCurveVTK>(renderer);
    tube->SetPoints(2, lines[i], radii[i]);
    tube->SetColorAndVisibility(colour.redF(), colour.greenF(), colour.blueF(), 1);
    tube->SetOpacityPercent(opacity);
    centerlines[static_cast<size_t>(i)] = std::move(tube);
  }
  centerlineInputs = inputs;
  centerlineRenderer = renderer;
  if (inMainView) window->RequestRender();
}
