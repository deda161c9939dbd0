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

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

namespace {

constexpr int kGuideUndercutKind = 25;
constexpr int kTrayUndercutKind = 26;
constexpr int kSurgicalGuideKind = 27;
constexpr int kTrayKind = 28;

std::array<double, 3> ColourOf(const xVolumeLabel& label) {
  const std::array<float, 4> c = label.GetColor();
  return {double(c[0]), double(c[1]), double(c[2])};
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
  // Each pin's sleeve channel (the union of its lower and upper extrusion) is cut out of the guide.
  if (!tray) {
    const std::vector<xSleeveExtrusion> pins = SleeveExtrusionsOfPins();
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
  plannerScene->AddResultItem(guideName, guideMesh, ColourOf(*guide), guide->IsVisible(),
                              OpacityToPercent(guide->GetOpacity()));
  const xPlannerSceneItem added = plannerScene->AddResultItem(undercutName, undercutMesh, ColourOf(*undercut),
                                                              undercut->IsVisible(),
                                                              OpacityToPercent(undercut->GetOpacity()));
  if (added.item) plannerScene->SetItemVisible(added.item, false);
  plannerScene->RefreshItemLists();
  guideResultsExported = true;
}
