// xKelmoCAD: the guide and tray results going back to the planner on the wizard's Next.
//
// The labels' surfaces leave the CAD frame through the inverse of the guide frame of the model
// they were made on (B = (G*A)^-1, A the model's planner placement), so that a load followed by
// an export gives the planner its own coordinates back.  Their voxels follow the same way, onto a
// new grid where that way turns them.

#include "xKelmoCAD.h"

#include "IxPlannerScene.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xCADRuntime.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xPlannerExchange.h"
#include "xSleeveExtrusionCut.h"
#include "xTrayMadeWith.h"
#include "xVolumeLabel.h"
#include "xVolumeLabelGrow.h"
#include "xVolumeLabelSurface.h"

#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kGuideUndercutKind = 25;
constexpr int kTrayUndercutKind = 26;
constexpr int kSurgicalGuideKind = 27;
constexpr int kTrayKind = 28;

std::array<double, 3> ColourOf(const xVolumeLabel& label) {
  const std::array<float, 4> c = label.GetColor();
  return {double(c[0]), double(c[1]), double(c[2])};
}

// Whether the matrix only scales (by positive factors) and shifts, so that it takes a grid to a
// grid along the same axes.
bool KeepsGridAxes(const vtkMatrix4x4& m) {
  double scale = 0;
  for (int i = 0; i < 3; ++i) scale = std::max(scale, std::abs(m.GetElement(i, i)));
  for (int i = 0; i < 3; ++i) {
    if (!(m.GetElement(i, i) > 0)) return false;
    for (int j = 0; j < 3; ++j)
      if (i != j && std::abs(m.GetElement(i, j)) > 1e-9 * scale) return false;
  }
  return true;
}

// `grid` (the label's voxels on its own grid) resampled through `m` onto a grid along the axes
// of the space m leads to: cubic voxels as long as the shortest voxel edge there (longer where
// that box would hold more than three times the voxels), over the box the turned grid fills;
// values trilinear, outside the label's grid `outside`.  `mask` (one value
// per voxel of `grid`, may be empty) goes along by nearest voxel, `maskOutside` outside.
vtkSmartPointer<vtkImageData> ResampleThrough(vtkImageData* grid, const vtkMatrix4x4& m, double outside,
                                              const std::vector<double>& mask, double maskOutside,
                                              std::vector<double>& maskOut) {
  int dims[3];
  double origin[3], spacing[3];
  grid->GetDimensions(dims);
  grid->GetOrigin(origin);
  grid->GetSpacing(spacing);
  double low[3] = {VTK_DOUBLE_MAX, VTK_DOUBLE_MAX, VTK_DOUBLE_MAX};
  double high[3] = {-VTK_DOUBLE_MAX, -VTK_DOUBLE_MAX, -VTK_DOUBLE_MAX};
  for (int corner = 0; corner < 8; ++corner) {
    double p[4] = {0, 0, 0, 1}, q[4];
    for (int k = 0; k < 3; ++k) p[k] = origin[k] + ((corner >> k) & 1) * (dims[k] - 1) * spacing[k];
    vtkMatrix4x4::MultiplyPoint(m.GetData(), p, q);
    for (int k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], q[k]);
      high[k] = std::max(high[k], q[k]);
    }
  }
  double step = VTK_DOUBLE_MAX;
  for (int k = 0; k < 3; ++k) {
    const double axis = std::hypot(m.GetElement(0, k), m.GetElement(1, k), m.GetElement(2, k));
    step = std::min(step, spacing[k] * axis);
  }
  if (!(step > 0) || !std::isfinite(step)) return nullptr;
  // The turned box holds more voxels than the grid; beyond three times as many (a turn of a few
  // degrees adds far less) the voxels grow, so that a large guide volume stays within memory.
  const double sourceCount = double(dims[0]) * dims[1] * dims[2];
  int out[3];
  for (;;) {
    double count = 1;
    for (int k = 0; k < 3; ++k) {
      out[k] = int(std::ceil((high[k] - low[k]) / step - 1e-9)) + 1;
      count *= out[k];
    }
    if (count <= 3 * sourceCount + 64) break;
    step *= 1.25;
  }
  vtkNew<vtkTransform> outputToGrid;
  outputToGrid->SetMatrix(m.GetData());
  outputToGrid->Inverse();
  const auto resample = [&](vtkImageData* input, bool nearest, double background) {
    vtkNew<vtkImageReslice> reslice;
    reslice->SetInputData(input);
    reslice->SetResliceTransform(outputToGrid);
    reslice->SetOutputOrigin(low);
    reslice->SetOutputSpacing(step, step, step);
    reslice->SetOutputExtent(0, out[0] - 1, 0, out[1] - 1, 0, out[2] - 1);
    if (nearest)
      reslice->SetInterpolationModeToNearestNeighbor();
    else
      reslice->SetInterpolationModeToLinear();
    reslice->SetBackgroundLevel(background);
    reslice->Update();
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->DeepCopy(reslice->GetOutput());
    return image;
  };
  vtkSmartPointer<vtkImageData> values = resample(grid, false, outside);
  maskOut.clear();
  if (!mask.empty() && vtkIdType(mask.size()) == grid->GetNumberOfPoints()) {
    vtkNew<vtkImageData> maskGrid;
    maskGrid->CopyStructure(grid);
    vtkNew<vtkDoubleArray> maskValues;
    maskValues->SetNumberOfTuples(vtkIdType(mask.size()));
    std::copy(mask.begin(), mask.end(), maskValues->GetPointer(0));
    maskGrid->GetPointData()->SetScalars(maskValues);
    vtkSmartPointer<vtkImageData> resampled = resample(maskGrid, true, maskOutside);
    vtkDataArray* taken = resampled->GetPointData()->GetScalars();
    maskOut.resize(size_t(resampled->GetNumberOfPoints()));
    for (vtkIdType i = 0; taken && i < resampled->GetNumberOfPoints(); ++i) maskOut[size_t(i)] = taken->GetTuple1(i);
  }
  return values;
}

// The label's voxels in the planner item's object space.  Where the way back only scales and
// shifts (labels made on the model they are exported with) the grid goes back as it is; where it
// turns the grid (a model placed with a rotation, or labels made in the CAD frame of another) the
// voxels are resampled onto a grid along the item's axes.  False without voxels.  The pins'
// sleeve channels are emptied first, as they are cut out of the surface.
bool VoxelsInPlannerSpace(xVolumeLabel& label, vtkTransform* back, const std::vector<xSleeveExtrusion>& channels,
                          xPlannerGuideVolume& out) {
  if (label.GetVoxelCount() == 0 || !label.GetVolume()) return false;
  vtkNew<vtkMatrix4x4> m;
  vtkMatrix4x4::Multiply4x4(back->GetMatrix(), label.GetTransform()->GetMatrix(), m);
  auto grid = vtkSmartPointer<vtkImageData>::New();
  grid->DeepCopy(label.GetVolume());
  double origin[4] = {0, 0, 0, 1}, spacing[3], placed[4];
  label.GetOrigin(origin);
  label.GetSpacing(spacing);
  grid->SetOrigin(origin);
  grid->SetSpacing(spacing);
  // The label's material lies above 0 whatever its flag says.
  ClearSleeveExtrusionVoxels(grid, label.GetTransform(), false, channels);
  std::vector<double> mask;
  if (const double* values = label.GetMaskValues()) mask.assign(values, values + label.GetVoxelCount());
  if (KeepsGridAxes(*m)) {
    m->MultiplyPoint(origin, placed);
    grid->SetOrigin(placed);
    grid->SetSpacing(spacing[0] * m->GetElement(0, 0), spacing[1] * m->GetElement(1, 1),
                     spacing[2] * m->GetElement(2, 2));
    out.volume = grid;
    out.mask = std::move(mask);
  } else {
    // Outside the label's grid lies what its emptiest voxel holds, at least one voxel outside.
    // Every label keeps its material above 0 (flipped intensities change only how its mask
    // works), so the empty end is the low one for the undercut as for the guide.
    double range[2];
    grid->GetScalarRange(range);
    const double outside = std::min(range[0], -label.GetMaxSpacing());
    // Where the mask reaches past the label's grid it limits nothing: a flipped mask of 0 there
    // would raise the empty voxels to the zero level once the label is loaded again and edited.
    out.volume = ResampleThrough(grid, *m, outside, mask, VolumeLabelNeutralMaskValue(label), out.mask);
    if (!out.volume) return false;
  }
  // The settings the volume was made with go back with it; the insertion direction is a world
  // direction, which the guide frame (a scale and a shift) leaves as it is.
  xPlannerBlockOut settings;
  settings.maxilla = label.IsMaxilla();
  settings.retention = label.GetRetention();
  label.GetUndercutDir(settings.undercutDir.data());
  out.blockOut = settings;
  // A tray's shell values travel with it, so that its step shows them when it is edited again.
  out.trayValues = TrayMadeWith(label);
  // The outline drawn on a block-out goes with it, so that a Delete after a reopen draws it again.
  out.outline.clear();
  out.outlineClosed = false;
  if (xDrawSurgicalGuideWidget::HeldContourOn(&label, out.outline, out.outlineClosed))
    for (std::array<double, 3>& p : out.outline) back->TransformPoint(p.data(), p.data());
  return true;
}

// Hands the label's voxels to the planner's result item, where they fit its object space.
void HandBackVoxels(IxPlannerScene& scene, TObject3D* item, xVolumeLabel& label, vtkTransform* back,
                    const std::vector<xSleeveExtrusion>& channels = {}) {
  xPlannerGuideVolume voxels;
  if (item && VoxelsInPlannerSpace(label, back, channels, voxels)) scene.SetItemGuideVolume(item, voxels);
}

}  // namespace

bool xKelmoCAD::ExportGuideResults(bool tray) {
  if (!RunsGuideTools() || !plannerScene) return true;
  xVolumeLabel* guide = FindVolumeLabelOfKind(tray ? kTrayKind : kSurgicalGuideKind);
  xVolumeLabel* undercut = guide ? FindVolumeLabelOfKind(tray ? kTrayUndercutKind : kGuideUndercutKind) : nullptr;
  if (!undercut) return true;
  double h = 0, o[3] = {0, 0, 0};
  if (!plannerScene->GetVolumeFrame(h, o) || !(h > 0)) return true;

  // The model the undercut was computed on shows again; its planner placement takes the results
  // back.
  const QVariant modelId = undercut->GetProperty("ModelId");
  xMeshLabel* model = modelId.isValid() ? document->FindMeshLabelById(modelId.toInt()) : nullptr;
  if (model) {
    model->SetVisible(true);
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
  }
  const void* modelMesh = model ? model->GetProperty("KelmoPolyObject").value<void*>() : nullptr;
  const vtkMatrix4x4* actor = nullptr;
  for (const xPlannerSceneItem& item : plannerScene->GetItems())
    if (modelMesh && item.mesh == modelMesh) actor = item.actorMatrix;

  vtkNew<vtkPolyData> guideMesh, undercutMesh;
  // The guide or tray goes back as a solid, capped where it runs to the end of its grid.
  if (!VolumeLabelSurface(*guide, guideMesh, true) || !VolumeLabelSurface(*undercut, undercutMesh)) {
    Log(QStringLiteral("Export of the guide results: a label has no surface"));
    return true;
  }
  // Each pin's sleeve channel (the union of its lower and upper extrusion) is cut out of the guide,
  // from its surface here and from its voxels when they are handed back.
  const std::vector<xSleeveExtrusion> pins = tray ? std::vector<xSleeveExtrusion>{} : SleeveExtrusionsOfPins();
  if (!tray) {
    const int cut =
        CutSleeveExtrusions(guideMesh, pins, [this](vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, int op) {
          return plannerScene->RunMeshBoolean(a, b, result, op, QObject::tr("Sleeve Extrusion"));
        });
    const auto withChannel = std::count_if(pins.begin(), pins.end(),
                                           [](const xSleeveExtrusion& pin) { return pin.lower && pin.upper; });
    if (cut < withChannel) {
      // The boolean's own reason is in the log already (the scene logs it).
      Log(QStringLiteral("Export of the guide results: %1 of %2 sleeve channels could not be cut; nothing handed on")
              .arg(withChannel - cut)
              .arg(withChannel));
      return false;
    }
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
  // Which planner item the block-out became, for the outline drawn on it (not a mirroring tag:
  // the planner item is hidden here while the block-out stays shown).
  undercut->SetProperty("HandedBackAs", QVariant::fromValue(static_cast<void*>(added.item)));
  if (added.item) plannerScene->SetItemVisible(added.item, false);
  plannerScene->RefreshItemLists();
  guideResultsExported = true;
  return true;
}
