/*
 * Cuts crowns of a reconstruction where they overlap, either against a marked area or against each
 * other. The constructor turns the tool id into a mode, collects the crowns and, for the area
 * modes, wraps the area mesh in a label; the crowns are then coloured by distance until the cut
 * runs. Modes 0 to 2 build one offset body, take the protected zones out of it and subtract it
 * from the crowns; mode 3 parts consecutive crowns pairwise. Both routes finish in UpdateCrown,
 * which swaps the mesh, records the undo step and rebuilds the protection mask. The destructor
 * gives the document's contact display back, so it must also work after a constructor that
 * returned early.
 */
#include "xCrownBridgeCutIntersectionsWidget.h"

#include "RunCarveBoolean.h"
#include "xBooleanOperandNames.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xCrownAreaCut.h"
#include "xCrownBottom.h"
#include "xCrownBridgeReconstruction.h"
#include "xCrownPairCut.h"
#include "xCutProtectionQuestion.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xMeshLabelDistance.h"
#include "xMeshLabelUpdateUndo.h"
#include "xRunWithProgress.h"
#include "MessageSink.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xToothInfo.h"
#include "xUndoManager.h"

#include <QCoreApplication>
#include <QStringList>

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The log keeps the boolean's own text (the user's message box has it without the job's prefix).
void LogFailedBoolean(const std::string& what, const std::string& message) {
  if (xCADLog* log = GetCADLog()) log->Write("CrownBridgeCutIntersections: " + what + " failed: " + message);
}

constexpr int kMergedCrownKind = 5;
// The reconstruction type whose cut crowns keep every connected part.
constexpr int kKeepAllRegionsType = 22;
// A recut crown is a new mesh, so protection is carried over by position and not by point index.
// The tiny reach keeps it to surface that practically coincides with the old region or with the
// cut body.
constexpr double kProtectionDistance = 0.0001;

// Null when there is no document or its contact object is of another type. Callers test for null
// before use, except ComputeDistances, which passes the null on as its settings.
xComputeContact* DocumentContacts() {
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
}

// Only asks for the end of the tool; the constructor must still return by itself right after the
// call, before it uses what it found missing.
void EndAtOnce() {
  if (xInputMode* mode = GetInputMode()) mode->RequestToolEnd();
}

// One mesh of the crowns' world bounding boxes.
void BuildCrownBoxes(const std::vector<xMeshLabel*>& crowns, vtkPolyData* out) {
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> faces;
  // Corner c of a box has bit 0 for x, 1 for y and 2 for z; two triangles per side.  The sides
  // matter: the body's frame is set from the boxes' cells, and points alone leave it undefined.
  static constexpr vtkIdType kSides[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (xMeshLabel* crown : crowns) {
    vtkNew<vtkPolyData> world;
    crown->GetWorldMesh(world);
    // An empty mesh has no valid bounds, and a box made from them would distort the region the
    // crowns span.
    if (world->GetNumberOfPoints() == 0) continue;
    double b[6];
    world->GetBounds(b);
    // Shifts the side table to this box's own points. The second box starts at 8, so its side {4,
    // 5, 7, 6} refers to points 12, 13, 15 and 14.
    const vtkIdType first = points->GetNumberOfPoints();
    for (int corner = 0; corner < 8; ++corner)
      points->InsertNextPoint(b[(corner & 1) ? 1 : 0], b[(corner & 2) ? 3 : 2], b[(corner & 4) ? 5 : 4]);
    for (const auto& side : kSides) {
      // Each side is split along the diagonal from its first to its third corner: {0, 1, 3, 2}
      // gives the triangles (0, 1, 3) and (0, 3, 2).
      const vtkIdType t1[3] = {first + side[0], first + side[1], first + side[2]};
      const vtkIdType t2[3] = {first + side[0], first + side[2], first + side[3]};
      faces->InsertNextCell(3, t1);
      faces->InsertNextCell(3, t2);
    }
  }
  out->Initialize();
  out->SetPoints(points);
  out->SetPolys(faces);
}

// The crown takes the world mesh (recorded in the open undo group) and protects again what lay
// within reach of its former protected region.
void UpdateCrown(xMeshLabel* crown, vtkPolyData* world, vtkPolyData* protectedRegion, xUndoManager* undo) {
  // The record's constructor is the only place that receives the new mesh, so a record is built
  // even when no undo manager exists and is then deleted here. Otherwise it is handed to the undo
  // manager and must not be deleted.
  auto* record = new xMeshLabelUpdateUndo(crown, world);
  if (undo) {
    undo->AddUndo(crown, record);
  } else {
    delete record;
  }
  // The mask starts afresh before the old region is marked again. This wipes the crown's former
  // protection, so callers must extract protectedRegion before calling.
  crown->InitProtectionMask(false);
  if (protectedRegion->GetNumberOfPoints() > 0) crown->ProtectNearMesh(protectedRegion, true, kProtectionDistance);
}

}  // namespace

// Mode 3 has no area of its own and gets an empty name, as does any unknown mode.
QString xCrownBridgeCutIntersectionsWidget::AreaOfMode(int mode) {
  switch (mode) {
    case 0: return QStringLiteral("PonticArea");
    case 1: return QStringLiteral("OcclusalArea");
    case 2: return QStringLiteral("ApproximalArea");
    default: return QString();
  }
}

// The modes do not follow the order of the ids: tool 52 is mode 0, while 50 and 51 are modes 1 and
// 2. Any other id, 53 included, falls to the pairwise mode 3.
int xCrownBridgeCutIntersectionsWidget::ModeOfTool(int toolId) {
  switch (toolId) {
    case 50: return 1;
    case 51: return 2;
    case 52: return 0;
    default: return 3;
  }
}

xCrownBridgeCutIntersectionsWidget::xCrownBridgeCutIntersectionsWidget(xObject* params)
    : xWidget(false), title(QCoreApplication::translate("QObject", "Cut Intersections")) {
  xCrownBridgeCutIntersectionsParams& p = *crownBridgeCutIntersectionsParams;
  // The document's own contact display is stopped and loses its source while the tool colours the
  // crowns itself. The destructor reverses both.
  if (xComputeContact* contacts = DocumentContacts()) {
    contacts->SetBlocked(true);
    contacts->SetContactSource(nullptr, false);
  }
  reconstruction = dynamic_cast<xCrownBridgeReconstruction*>(vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"));
  if (params && params->HasProperty("Label")) title = params->GetProperty("Label").toString();
  xInputMode* input = GetInputMode();
  // Without an input mode, id 53 stands in, which selects the pairwise cut.
  mode = ModeOfTool(input ? input->GetToolId() : 53);
  // Only the pontic tool sets this range, in which the offset can also be negative.
  if (input && input->GetToolId() == 52) {
    p.Offset.min = -1.f;
    p.Offset.max = 1.f;
    p.Offset.step = 0.01f;
  }
  if (!reconstruction) {
    EndAtOnce();
    return;
  }
  // AreaOfMode gives nothing for mode 3, so the pairwise cut checks the approximal area here. The
  // check is made only when the caller passes a true "AreaDefined".
  const QString area = mode == 3 ? QStringLiteral("ApproximalArea") : AreaOfMode(mode);
  if (params && params->HasProperty("AreaDefined") && params->GetProperty("AreaDefined").toBool() &&
      !reconstruction->HasAreaSelection(area)) {
    vl::ShowOkMessage(vl::MessageKind::Warning, title, QCoreApplication::translate("QObject", "Area has to be defined first!"));
    EndAtOnce();
    return;
  }
  xReconstruction::ObjectList objects;
  // Pontics only for the pontic area, no pontics for the approximal one.
  reconstruction->GetCrownMeshes(objects, mode == 0 ? 0 : mode == 2 ? 2 : 1);
  for (xVisualObject* object : objects)
    if (auto* label = dynamic_cast<xMeshLabel*>(object)) crowns.push_back(label);
  // The pairwise mode leaves cutLabel null. The other modes need it before the first
  // ComputeDistances, which dereferences it.
  if (mode != 3) {
    vtkNew<vtkPolyData> areaMesh;
    reconstruction->GetAreaMesh(AreaOfMode(mode), areaMesh);
    if (areaMesh->GetNumberOfPoints() == 0) {
      EndAtOnce();
      return;
    }
    cutLabel = std::make_unique<xMeshLabel>(QStringLiteral("Cut Label"), 0, -1, areaMesh, false);
  }
  for (xMeshLabel* crown : crowns) crown->SetComputeContacts(true);
  ComputeDistances();
  // The hook belongs to a parameter this widget owns, so the tool's end is deferred until the hook
  // has returned and does not destroy the widget while its code still runs.
  p.Cut.OnInvoke = [this] {
    CutCrowns();
    if (xInputMode* current = GetInputMode()) current->EndToolLater();
  };
  // CutByArea reads this visibility too, so a hidden option has no effect even if its value is
  // true.
  p.ProtectCutSurface.visible = mode == 0 || mode == 2;
  if (input) {
    // Registered last, so an early return above leaves nothing to remove; the flag tells the
    // destructor whether to unregister.
    input->xComputeContactSource::AddListener(this);
    listening = true;
  }
}

xCrownBridgeCutIntersectionsWidget::~xCrownBridgeCutIntersectionsWidget() {
  if (listening)
    if (xInputMode* input = GetInputMode()) input->xComputeContactSource::RemoveListener(this);
  for (xMeshLabel* crown : crowns) crown->SetComputeContacts(false);
  // The source is put back only if a reconstruction was found, and the enabled state is read now,
  // so a change made while the tool was open is kept.
  if (xComputeContact* contacts = DocumentContacts()) {
    contacts->SetBlocked(false);
    if (reconstruction) contacts->SetContactSource(reconstruction->GetContactPairs(), contacts->IsEnabled());
  }
}

// In the area modes each crown is measured against the cut label. In mode 3 it is measured against
// every other crown, with the flag false for the first and true for the rest: of crowns A, B and
// C, B takes A with false, then C with true. A lone crown in mode 3 gets no measurement.
void xCrownBridgeCutIntersectionsWidget::ComputeDistances() {
  const xComputeContact* settings = DocumentContacts();
  for (xMeshLabel* crown : crowns) {
    if (mode != 3) {
      ComputeDistanceTo(*crown, cutLabel.get(), false, settings);
      continue;
    }
    bool first = true;
    for (xMeshLabel* other : crowns) {
      if (other == crown) continue;
      ComputeDistanceTo(*crown, other, !first, settings);
      first = false;
    }
  }
}

// The event's values are not used, since ComputeDistances reads the settings from the document
// again.
void xCrownBridgeCutIntersectionsWidget::OnComputeContactChanged(IxComputeContactEvent*, bool, bool, float) {
  ComputeDistances();
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

void xCrownBridgeCutIntersectionsWidget::CutCrowns() {
  if (!reconstruction) return;
  if (std::none_of(crowns.begin(), crowns.end(), [this](const xMeshLabel* crown) { return IsCut(crown); })) {
    // Nothing can change; the user learns why instead of seeing the tool end without a trace.
    vl::ShowOkMessage(vl::MessageKind::Information, GetTitle(),
                      mode == 0 ? QCoreApplication::translate("QObject", "There is no pontic crown to cut.")
                                : QCoreApplication::translate("QObject", "There are no crowns to cut."));
    return;
  }
  if (mode == 3) {
    CutPairs();
  } else {
    CutByArea();
  }
  // Must follow the cut, because UpdateCrown has just reset the protection masks of the crowns it
  // changed.
  reconstruction->ProtectMergedBoundaries();
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

bool xCrownBridgeCutIntersectionsWidget::IsCut(const xMeshLabel* crown) const {
  // The pontic cut spares a merged crown that is not the pontic's.
  return !(mode == 0 && crown->GetKind() == kMergedCrownKind && !crown->IsPontic());
}

// Adds up the undercut directions of the crown bottoms, or of the crowns if there are no bottoms,
// and scales the sum to length 1. For example (0, 0, 1) and (0, 1, 0) give about (0, 0.71, 0.71).
void xCrownBridgeCutIntersectionsWidget::InsertDirection(double out[3]) const {
  out[0] = out[1] = out[2] = 0;
  std::vector<xMeshLabel*> sources = reconstruction->GetBottomLabels();
  if (sources.empty()) sources = crowns;
  for (xMeshLabel* source : sources) {
    double d[3];
    source->GetUndercutDir(d);
    vtkMath::Add(out, d, out);
  }
  // Normalize returns the former length, so 0 means no sources or directions that cancel out, and
  // the z axis is used.
  if (vtkMath::Normalize(out) == 0) out[2] = 1;
}

// A true result does not promise a usable body: it may be empty, and the caller has to test for
// that. False comes only from the closing confirmation.
bool xCrownBridgeCutIntersectionsWidget::BuildCutBody(vtkPolyData* body) {
  double direction[3];
  InsertDirection(direction);
  // The occlusal cut works from the opposite side, so its body is built against the insertion
  // direction.
  if (mode == 1)
    for (double& x : direction) x = -x;
  const float offset = crownBridgeCutIntersectionsParams->Offset.GetValue();
  const QString area = AreaOfMode(mode);
  RunTaskWithProgressDialog([&] { reconstruction->CleanAreaMesh(area, body, offset); },
                            QCoreApplication::translate("QObject", "Cut Preprocessing"));
  vtkNew<vtkPolyData> boxes;
  BuildCrownBoxes(crowns, boxes);
  BuildOffsetCutBody(body, boxes, direction, offset);
  // What the crown bottoms must keep stays out of the body.
  if (!HasPointsAndPolys(body)) return true;
  // protections, owners and the results in taken share one index, which is how a failed
  // subtraction finds its tooth. The bottoms without a tooth still add an empty name to keep the
  // lists in step.
  std::vector<vtkSmartPointer<vtkPolyData>> protections;
  QStringList owners;
  for (xCrownBottom* bottom : reconstruction->GetCrownBottomList()) {
    protections.push_back(vtkSmartPointer<vtkPolyData>::New());
    bottom->BuildOffsetCutProtection(protections.back(), false);
    const xToothInfo* tooth = bottom->GetTooth();
    owners << (tooth ? tooth->GetFDIName() : QString());
  }
  std::vector<vtkPolyData*> meshes(protections.begin(), protections.end());
  const std::vector<BooleanResult> taken = SubtractCutProtections(body, meshes);
  QStringList failed;
  for (std::size_t i = 0; i < taken.size(); ++i)
    if (!taken[i].ok) {
      LogFailedBoolean("the protection of " + owners[int(i)].toStdString(), taken[i].message);
      failed << owners[int(i)] + QStringLiteral(": ") +
                    WithOperandsNamed(UserTextOfBooleanMessage(taken[i].message),
                                      QCoreApplication::translate("QObject", "The area to cut"),
                                      QCoreApplication::translate("QObject", "The protected zone"));
    }
  return ConfirmCutWithoutProtections(GetTitle(), failed);
}

// Works in three passes: gather the meshes and old protected regions, cut them all in one call,
// then write back the successes. No crown is changed before the boolean results are in.
void xCrownBridgeCutIntersectionsWidget::CutByArea() {
  vtkNew<vtkPolyData> body;
  if (!BuildCutBody(body)) return;
  if (!HasPointsAndPolys(body)) {
    // The area lies wholly outside the crowns' region (or is all protected): no crown is touched.
    vl::ShowOkMessage(vl::MessageKind::Information, GetTitle(),
                      QCoreApplication::translate("QObject", "The area does not reach the crowns: there is nothing to cut."));
    return;
  }
  // Opened only after the body is confirmed and not empty, so a declined or pointless cut leaves
  // no group in the history.
  xUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginGroup("Cut Intersections", 1);
  const bool keepAll = reconstruction->GetType() == kKeepAllRegionsType;
  const bool protectCut = crownBridgeCutIntersectionsParams->ProtectCutSurface.visible &&
                          crownBridgeCutIntersectionsParams->ProtectCutSurface.GetValue();
  // The crowns are cut in one call, which reads and checks the body once for all of them.
  std::vector<xMeshLabel*> cutCrowns;
  std::vector<vtkSmartPointer<vtkPolyData>> worlds, protectedRegions, results;
  for (xMeshLabel* crown : crowns) {
    // Switched off for spared crowns as well, as the distance colouring ends with the cut.
    crown->SetComputeContacts(false);
    if (!IsCut(crown)) continue;
    cutCrowns.push_back(crown);
    worlds.push_back(vtkSmartPointer<vtkPolyData>::New());
    crown->GetWorldMesh(worlds.back());
    protectedRegions.push_back(vtkSmartPointer<vtkPolyData>::New());
    // Taken from the crown before UpdateCrown clears the mask; afterwards the old region could not
    // be recovered.
    crown->ExtractMarkedRegion(protectedRegions.back(), false, true, false);
    results.push_back(vtkSmartPointer<vtkPolyData>::New());
  }
  // Plain pointer views for the call; the smart pointer vectors keep owning the meshes. Entry i
  // stands for cutCrowns[i], which need not be crowns[i] when some crowns are spared.
  std::vector<vtkPolyData*> worldMeshes, resultMeshes;
  for (std::size_t i = 0; i < cutCrowns.size(); ++i) {
    worldMeshes.push_back(worlds[i]);
    resultMeshes.push_back(results[i]);
  }
  const std::vector<BooleanResult> cuts = CutCrownsByBody(worldMeshes, body, keepAll, resultMeshes);
  QStringList failed;
  for (std::size_t i = 0; i < cutCrowns.size(); ++i) {
    // A crown whose boolean failed keeps its mesh, and the user learns which and why.
    if (!cuts[i].ok) {
      LogFailedBoolean("the cut of " + cutCrowns[i]->GetName().toStdString(), cuts[i].message);
      failed << cutCrowns[i]->GetName() + QStringLiteral(": ") +
                    WithOperandsNamed(UserTextOfBooleanMessage(cuts[i].message),
                                      QCoreApplication::translate("QObject", "The crown"),
                                      QCoreApplication::translate("QObject", "The area to cut"));
      continue;
    }
    // Has to come before the cut face is protected, since it resets the mask.
    UpdateCrown(cutCrowns[i], results[i], protectedRegions[i], undo);
    // The crown's cut face lies on the body.
    if (protectCut) cutCrowns[i]->ProtectNearMesh(body, true, kProtectionDistance);
  }
  if (undo) undo->EndGroup();
  if (!failed.isEmpty())
    vl::ShowOkMessage(vl::MessageKind::Warning, GetTitle(),
                      QCoreApplication::translate("QObject", "These crowns were left as they were, as their cut failed:") +
                          QLatin1Char('\n') + failed.join(QLatin1Char('\n')));
}

// Cuts copies of the world meshes along the chain of crowns and writes them back at the end, so
// list order decides which crowns count as neighbours.
void xCrownBridgeCutIntersectionsWidget::CutPairs() {
  std::vector<vtkSmartPointer<vtkPolyData>> copies;
  float mean[3] = {0, 0, 0};
  for (xMeshLabel* crown : crowns) {
    auto copy = vtkSmartPointer<vtkPolyData>::New();
    crown->GetWorldMesh(copy);
    copies.push_back(copy);
    float d[3];
    crown->GetUndercutDirF(d);
    for (int k = 0; k < 3; ++k) mean[k] += d[k];
  }
  if (!crowns.empty())
    for (float& x : mean) x /= float(crowns.size());
  // Three crowns give the pairs (0, 1) and (1, 2), so the middle copy enters the second cut
  // already trimmed by the first. Writing i + 1 < size also keeps an empty list from wrapping
  // around, as size - 1 would.
  for (size_t i = 0; i + 1 < copies.size(); ++i) {
    xCrownPairCut pair(crownBridgeCutIntersectionsParams->Offset.GetValue());
    pair.Cut(copies[i], copies[i + 1], mean);
  }
  xUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginGroup("Cut Intersections", 1);
  // Every crown is written back, and copies[i] belongs to crowns[i] because both were filled in
  // the same order.
  for (size_t i = 0; i < crowns.size(); ++i) {
    xMeshLabel* crown = crowns[i];
    crown->SetComputeContacts(false);
    vtkNew<vtkPolyData> protectedRegion;
    crown->ExtractMarkedRegion(protectedRegion, false, true, false);
    UpdateCrown(crown, copies[i], protectedRegion, undo);
  }
  if (undo) undo->EndGroup();
}
