// xKelmoCAD: the guide and tray results going back to the planner on the wizard's Next.
//
// The labels' surfaces leave the CAD frame through the inverse of the guide frame of the model
// they were made on (B = (G*A)^-1, A the model's planner placement), so that a load followed by
// an export gives the planner its own coordinates back.

#include "xKelmoCAD.h"

#include "IxPlannerScene.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xCADRuntime.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xPlannerExchange.h"
#include "xSleeveExtrusionCut.h"
#include "xVolumeLabel.h"
#include "xVolumeLabelSurface.h"

#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGuideUndercutKind = 25;
constexpr int kTrayUndercutKind = 26;
constexpr int kSurgicalGuideKind = 27;
constexpr int kTrayKind = 28;

std::array<double, 3> ColourOf(const xVolumeLabel& label) {
  const std::array<float, 4> c = label.GetColor();
  return {double(c[0]), double(c[1]), double(c[2])};
}

// The label's voxels in the planner item's object space, where the way back keeps its grid a grid
// (a scale and a translation, as for the labels the guide load made); false otherwise, or
// without voxels.  The pins' sleeve channels are emptied in the copy, as they are cut out of the
// surface.
bool VoxelsInPlannerSpace(xVolumeLabel& label, vtkTransform* back, const std::vector<xSleeveExtrusion>& channels,
                          xPlannerGuideVolume& out) {
  if (label.GetVoxelCount() == 0 || !label.GetVolume()) return false;
  vtkNew<vtkMatrix4x4> m;
  vtkMatrix4x4::Multiply4x4(back->GetMatrix(), label.GetTransform()->GetMatrix(), m);
  double scale = 0;
  for (int i = 0; i < 3; ++i) scale = std::max(scale, std::abs(m->GetElement(i, i)));
  for (int i = 0; i < 3; ++i) {
    if (!(m->GetElement(i, i) > 0)) return false;
    for (int j = 0; j < 3; ++j)
      if (i != j && std::abs(m->GetElement(i, j)) > 1e-9 * scale) return false;
  }
  out.volume = vtkSmartPointer<vtkImageData>::New();
  out.volume->DeepCopy(label.GetVolume());
  double origin[4] = {0, 0, 0, 1}, spacing[3], placed[4];
  label.GetOrigin(origin);
  label.GetSpacing(spacing);
  out.volume->SetOrigin(origin);
  out.volume->SetSpacing(spacing);
  ClearSleeveExtrusionVoxels(out.volume, label.GetTransform(), label.GetFlipIntensities(), channels);
  m->MultiplyPoint(origin, placed);
  out.volume->SetOrigin(placed);
  out.volume->SetSpacing(spacing[0] * m->GetElement(0, 0), spacing[1] * m->GetElement(1, 1),
                         spacing[2] * m->GetElement(2, 2));
  out.mask.clear();
  if (const double* mask = label.GetMaskValues()) out.mask.assign(mask, mask + label.GetVoxelCount());
  // The settings the volume was made with go back with it (the way back only scales and shifts).
  xPlannerBlockOut settings;
  settings.maxilla = label.IsMaxilla();
  settings.retention = label.GetRetention();
  label.GetUndercutDir(settings.undercutDir.data());
  out.blockOut = settings;
  return true;
}

// Hands the label's voxels to the planner's result item, where they fit its object space.
void HandBackVoxels(IxPlannerScene& scene, TObject3D* item, xVolumeLabel& label, vtkTransform* back,
                    const std::vector<xSleeveExtrusion>& channels = {}) {
  xPlannerGuideVolume voxels;
  if (item && VoxelsInPlannerSpace(label, back, channels, voxels)) scene.SetItemGuideVolume(item, voxels);
}

}  // namespace

void xKelmoCAD::ExportGuideResults(bool tray) {
  if (!RunsGuideTools() || !plannerScene) return;
  xVolumeLabel* guide = FindVolumeLabelOfKind(tray ? kTrayKind : kSurgicalGuideKind);
  xVolumeLabel* undercut = guide ? FindVolumeLabelOfKind(tray ? kTrayUndercutKind : kGuideUndercutKind) : nullptr;
  if (!undercut) return;
  double h = 0, o[3] = {0, 0, 0};
  if (!plannerScene->GetVolumeFrame(h, o) || !(h > 0)) return;

  // The model the undercut was computed on shows again; its planner placement takes the results
  // back.
  const QVariant modelId = undercut->GetProperty("ModelId");
  xMeshLabel* model = nullptr;
  for (const auto& object : document->GetObjects())
    if (modelId.isValid() && object && object->GetId() == modelId.toInt())
      model = dynamic_cast<xMeshLabel*>(object.get());
  if (model) {
    model->SetVisible(true);
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
  }
  const void* modelMesh = model ? model->GetProperty("KelmoPolyObject").value<void*>() : nullptr;
  const vtkMatrix4x4* actor = nullptr;
  for (const xPlannerSceneItem& item : plannerScene->GetItems())
    if (modelMesh && item.mesh == modelMesh) actor = item.actorMatrix;

  vtkNew<vtkPolyData> guideMesh, undercutMesh;
  if (!VolumeLabelSurface(*guide, guideMesh) || !VolumeLabelSurface(*undercut, undercutMesh)) {
    Log(QStringLiteral("Export of the guide results: a label has no surface"));
    return;
  }
  // Each pin's sleeve channel (the union of its lower and upper extrusion) is cut out of the guide,
  // from its surface here and from its voxels when they are handed back.
  const std::vector<xSleeveExtrusion> pins = tray ? std::vector<xSleeveExtrusion>{} : SleeveExtrusionsOfPins();
  if (!tray) {
    CutSleeveExtrusions(guideMesh, pins, [this](vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, int op) {
      return plannerScene->RunMeshBoolean(a, b, result, op, QObject::tr("Sleeve Extrusion"));
    });
  }
  vtkNew<vtkTransform> back;
  MakeGuideFrame(back, actor, h, o, true);
  TransformMesh(guideMesh, back, false);
  TransformMesh(undercutMesh, back, false);

  const QString guideName = PlannerNameOfGuideKind(tray ? kTrayKind : kSurgicalGuideKind);
  const QString undercutName = PlannerNameOfGuideKind(tray ? kTrayUndercutKind : kGuideUndercutKind);
  plannerScene->DeleteItems(guideName);
  plannerScene->DeleteItems(undercutName);
  const xPlannerSceneItem addedGuide = plannerScene->AddResultItem(guideName, guideMesh, ColourOf(*guide),
                                                                   guide->IsVisible(),
                                                                   OpacityToPercent(guide->GetOpacity()));
  // The results are in the model's object space: they take its placement.
  if (actor && addedGuide.item) plannerScene->SetItemPlacement(addedGuide.item, *actor);
  HandBackVoxels(*plannerScene, addedGuide.item, *guide, back, pins);
  const xPlannerSceneItem added = plannerScene->AddResultItem(undercutName, undercutMesh, ColourOf(*undercut),
                                                              undercut->IsVisible(),
                                                              OpacityToPercent(undercut->GetOpacity()));
  if (actor && added.item) plannerScene->SetItemPlacement(added.item, *actor);
  HandBackVoxels(*plannerScene, added.item, *undercut, back);
  if (added.item) plannerScene->SetItemVisible(added.item, false);
  plannerScene->RefreshItemLists();
  guideResultsExported = true;
}
