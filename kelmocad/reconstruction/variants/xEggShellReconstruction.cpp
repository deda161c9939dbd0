// The egg shell's record, its marker registrations, its blockout and the shell delegate it hands
// the abutments to.
#include "xEggShellReconstruction.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCrownBridgeShellReconstruction.h"
#include "xDocument.h"
#include "xDocumentProject.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"
#include "xVolumeLabel.h"

#include <vtkPolyData.h>
#include <vtkTransform.h>

namespace {

constexpr int kModelKind = 0;

void Log(const QString& text) {
  // A missing log drops the message without any error.
  if (xCADLog* log = GetCADLog()) log->Write(("EggShellReconstruction: " + text).toStdString());
}

}  // namespace

xEggShellReconstruction::~xEggShellReconstruction() = default;

xMeshLabel* xEggShellReconstruction::FindScanPart(const xToothInfo& tooth) const {
  xDocument* document = GetDocument();
  if (!document) return nullptr;
  const auto partOf = [](const std::map<int, int>& ids, int tooth) {
    const auto found = ids.find(tooth);
    return found == ids.end() ? -1 : found->second;
  };
  int id = partOf(IPSecondaryScanAbutmentId, tooth.GetId());
  // The fallback depends on the ids alone: a secondary id of 42 that no longer names a mesh object
  // gives null, even if the plain scan abutment has one.
  if (id < 0) id = partOf(IPScanAbutmentId, tooth.GetId());
  if (id < 0) return nullptr;
  auto* label = dynamic_cast<xMeshLabel*>(document->FindObject(id));
  // A mesh without points has no meaningful bounds, and PlaceMarkerRegistrations computes its
  // point from them.
  return label && label->GetMesh()->GetNumberOfPoints() > 0 ? label : nullptr;
}

void xEggShellReconstruction::PlaceMarkerRegistrations() {
  if (!GetDocument()) return;
  for (const auto& tooth : GetTeeth()) {
    if (!tooth || tooth->IsPontic()) continue;
    xMarkerRegistration* registration = tooth->GetMarkerRegistration();
    xMeshLabel* label = FindScanPart(*tooth);
    if (!label) continue;
    double bounds[6];
    label->GetMesh()->GetBounds(bounds);
    // VTK orders bounds as xmin, xmax, ymin, ymax, zmin, zmax, so {-2, 4, 0, 6, 1, 9} gives (1, 3,
    // 9). The top is along the mesh's own z axis, hence the transform to world only afterwards.
    const double top[3] = {0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]), bounds[5]};
    double world[3];
    label->GetTransform()->TransformPoint(top, world);
    // The box's top centre lies off a rounded or slanted top: the surface point nearest to it.
    const float worldF[3] = {float(world[0]), float(world[1]), float(world[2])};
    float local[3] = {worldF[0], worldF[1], worldF[2]};
    // The query goes in as world coordinates and the hit comes back in local ones, so it is
    // transformed again. On a negative result world still holds the box's top centre, which is
    // then registered.
    if (label->FindClosestSurfacePointF(worldF, local, 0) >= 0) {
      const double onSurface[3] = {local[0], local[1], local[2]};
      label->GetTransform()->TransformPoint(onSurface, world);
    }
    registration->AddRegistrationPoint({float(world[0]), float(world[1]), float(world[2])});
    registration->SetLabelId(label->GetId());
  }
}

// ---- Blockout ----

xMeshLabel* xEggShellReconstruction::GetModel() { return FindObjectByType(kModelKind, -1); }

xVolumeLabel* xEggShellReconstruction::GetBlockoutSurface() {
  xDocument* document = GetDocument();
  return document && BlockoutSurfaceId >= 0 ? document->FindVolumeLabelById(BlockoutSurfaceId) : nullptr;
}

void xEggShellReconstruction::AddBlockoutSurface(const xBlockoutParameters& params) {
  if (std::shared_ptr<xVolumeLabel> surface = CreateBlockoutSurface(params, nullptr, nullptr))
    AddObjectAndSelect(surface);
}

void xEggShellReconstruction::RemoveBlockoutSurface() {
  DeleteObject(BlockoutSurfaceId);
  // With the id at -1 GetBlockoutSurface returns null, and CanGoNext refuses to leave "Blockout"
  // until there is a surface again.
  BlockoutSurfaceId = -1;
}

void xEggShellReconstruction::CreateBlockoutModel() {
  xMeshLabel* model = GetModel();
  if (!model) {
    Log(QStringLiteral("no \"Model\": no blockout model"));
    return;
  }
  if (std::shared_ptr<xMeshLabel> made = xBlockoutReconstruction::CreateBlockoutModel(model)) AddObjectAndSelect(made);
}

// Also runs when LeaveBlockout gets no delegate, so the id may still be -1 here.
void xEggShellReconstruction::DeleteBlockoutModel() {
  DeleteObject(BlockoutModelId);
  BlockoutModelId = -1;
}

// ---- The shell delegate ----

std::unique_ptr<xCrownBridgeReconstruction> xEggShellReconstruction::MakeShell(QString& message) {
  // BlockoutModelId is read at this moment, so LeaveBlockout creates the blockout model first. A
  // null result passes through the cast below and is returned, and LeaveBlockout then shows the
  // message.
  std::unique_ptr<xCrownBridgeReconstruction> made = CreateShellReconstruction(message, BlockoutModelId);
  // The crowns of an egg shell stand each on its own abutment: no connectors between them.
  if (auto* crowns = dynamic_cast<xCrownBridgeShellReconstruction*>(made.get())) crowns->EnableConnectors = false;
  return made;
}

std::unique_ptr<xCrownBridgeReconstruction> xEggShellReconstruction::NewShellForReading() const {
  return std::make_unique<xCrownBridgeShellReconstruction>();
}

void xEggShellReconstruction::ReleaseShell() {
  if (!shell) return;
  // Must come before the reset, since the abutments get their tops back out of the delegate.
  RestoreAbutmentsFromShell(*shell);
  shell.reset();
}

// ---- Record ----

QDomElement xEggShellReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xScanAbutmentWaxupReconstruction::WriteData(doc, parent, project);
  WriteImplantKeys(doc, element);
  WriteBlockoutData(doc, element);
  // Written only during the shell phase; ReadData recognises the delegate by its element's tag.
  if (shell) shell->WriteData(doc, element, project);
  return element;
}

bool xEggShellReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  if (element.tagName() == QLatin1String(ShellElement())) {
    std::unique_ptr<xCrownBridgeReconstruction> read = NewShellForReading();
    // Reads into a local delegate, so a failed read leaves the shell member unchanged.
    if (!ReadChildren(read.get(), element, project, true)) return false;
    shell = std::move(read);
    return true;
  }
  bool ok = true;
  // The return value tells whether the key was recognised, ok whether its content could be read.
  // The blockout keys are tried only when the implant keys do not match.
  if (ReadImplantKey(element, ok) || ReadBlockoutKey(element, ok)) {
    if (!ok) return false;
    // A recognised key may hold nested elements, which are read into this same object; one without
    // children is complete.
    return element.firstChildElement().isNull() || ReadChildren(this, element, project, false);
  }
  return xScanAbutmentWaxupReconstruction::ReadData(element, project);
}
