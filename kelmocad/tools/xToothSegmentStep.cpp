// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xToothSegmentationWidget.h"

#include "SegmentTeeth.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xMPRData.h"
#include "xRunWithProgress.h"
#include "xToothSegmentationUndo.h"
#include "xUndoManager.h"
#include "xVolumeLabel.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QObject>

#include <vtkImageData.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <exception>

namespace {

// Passes on only the voxel indices, in list order; the world points are not needed by the
// segmentation.
std::vector<VoxelTriple> Voxels(const ToothSeedList& seeds) {
  std::vector<VoxelTriple> voxels;
  voxels.reserve(seeds.size());
  for (const ToothSeed& seed : seeds) voxels.push_back({seed.index[0], seed.index[1], seed.index[2]});
  return voxels;
}

// The label's volume from the mask: -1 outside through 127/128 inside, 0 where the mask is 128.
bool FillToothVolume(xVolumeLabel& label, vtkImageData* mask) {
  if (!mask || mask->GetScalarType() != VTK_SHORT || !mask->GetScalarPointer()) return false;
  // The grid is set before the values are fetched, because the loop below writes one value per
  // mask voxel by the same running index.
  if (!label.SetGrid(mask->GetDimensions(), mask->GetSpacing(), mask->GetOrigin())) return false;
  double* volume = label.GetVolumeValues();
  const short* values = static_cast<const short*>(mask->GetScalarPointer());
  vtkSMPTools::For(0, mask->GetNumberOfPoints(), [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) volume[i] = (double(values[i]) - 128.0) / 128.0;
  });
  label.ResetVolumeMask(0.0);
  label.SetEnableVolumeMask(false);
  label.UpdatePipeline();
  // A mask that yields no surface points counts as a failure, and MakeTeeth then drops the label.
  return label.GetMesh() && label.GetMesh()->GetNumberOfPoints() > 0;
}

}  // namespace

void xToothSegmentationUndo::Swap() {
  // The tool's lists are copied before SetSeeds replaces them. Afterwards the record holds what
  // the tool had, so the next Swap reverses this one.
  ToothSeedList fore = tool->GetForeSeeds(), back = tool->GetBackSeeds();
  tool->SetSeeds(std::move(foreSeeds), std::move(backSeeds));
  foreSeeds = std::move(fore);
  backSeeds = std::move(back);
}

// The caller takes ownership: Press holds the record in a unique_ptr, while AddUndoGroup hands it
// to the undo manager.
xToothSegmentationUndo* MakeToothSegmentationUndo(xToothSegmentationWidget* tool) {
  return new xToothSegmentationUndo(tool, tool->GetForeSeeds(), tool->GetBackSeeds());
}

void xToothSegmentationWidget::RunToothSegment() {
  if (backSeeds.empty() || foreSeeds.empty() || !HasCT()) return;
  QElapsedTimer clock;
  clock.start();
  ToothRunSettings settings;
  settings.quality = params->SegmentationQuality.GetValue();
  settings.qualityMinimum = params->SegmentationQuality.GetMin();
  settings.qualityMaximum = params->SegmentationQuality.GetMax();
  settings.smoothing = params->Smoothing.GetValue();
  // The task works on copies of the seeds and the region, not on the tool's own members.
  const std::vector<VoxelTriple> tooth = Voxels(foreSeeds), background = Voxels(backSeeds);
  const std::array<double, 6> box = region;
  ToothRunOutput run;
  vtkImageData* image = ct;
  const auto task = [&] { SegmentTeeth(image, box.data(), tooth, background, settings, clock, run); };
  // An installed runner replaces the progress dialog. Its exceptions are turned into run.error, so
  // both paths report failure in the same way below.
  if (ToothSegmentRunner()) {
    try {
      ToothSegmentRunner()(task);
    } catch (const std::exception& e) {
      run.error = e.what();
    }
  } else {
    bool failed = false;
    RunTaskWithProgressDialog(task, QObject::tr("Tooth Segment"), &failed);
    // A message already set by the segmentation is more specific and is kept.
    if (failed && run.error.empty()) run.error = "the segmentation stopped";
  }
  if (!run.error.empty()) {
    // The earlier teeth stay; the user hears why nothing replaced them.
    run.masks.clear();
    if (xDocument* document = GetDocument(); document && document->ask)
      document->ask(QObject::tr("Tooth segmentation failed: %1").arg(QString::fromStdString(run.error)),
                    QObject::tr("Check the seeds and the segmentation region, then try again."), false);
    return;
  }
  MakeTeeth(run);
  qDebug("Relabel 3 %f", double(clock.elapsed()) * 0.001);
}

void xToothSegmentationWidget::MakeTeeth(ToothRunOutput& run) {
  xDocument* document = GetDocument();
  if (!document) return;
  xUndoManager* undo = GetUndoManager();
  const bool wasEmpty = document->GetObjects().empty();
  bool opened = false;
  // A group is opened only when teeth will be removed or masks were made, and none is open yet.
  // The flag makes sure that EndGroup closes only a group begun here.
  if ((!teeth.empty() || !run.masks.empty()) && undo && !undo->IsGroupOpen()) {
    undo->BeginGroup("Razed izozavedivor", 2);
    opened = true;
  }
  // Removed before the objects are counted, so a rerun reuses the numbers of the teeth it
  // replaces.
  if (!teeth.empty()) document->RemoveObjects(teeth);
  xDocument::ObjectSelection selection = document->GetSelection();
  const int m = int(document->GetObjects().size());
  teeth.clear();
  int k = 0;
  for (vtkSmartPointer<vtkImageData>& mask : run.masks) {
    // Numbering follows the objects that remain: with 3 of them the first tooth is "Tooth 4" and
    // takes the palette at 3/19. k grows only for teeth that were kept, so a failed mask leaves no
    // gap. Colours repeat after 20.
    const int v = m + k, n = v + 1;
    auto label =
        std::make_shared<xVolumeLabel>(QStringLiteral("Tooth %1").arg(n), kToothKind, document->NextObjectId());
    const double* rgb = document->GetLabelPalette().GetColor(double(v % 20) / 19.0);
    label->SetColor({float(rgb[0]), float(rgb[1]), float(rgb[2]), 1.0f});
    if (FillToothVolume(*label, mask)) {
      document->AddObject(label, true);
      // Erasing before appending leaves a single entry for the label, at the end of the selection.
      selection.erase(std::remove(selection.begin(), selection.end(), label.get()), selection.end());
      selection.push_back(label.get());
      teeth.push_back(label.get());
      ++k;
    }
    // Drops this reference to the mask as soon as its tooth is made, so the masks need not all
    // stay in memory until the end.
    mask = nullptr;
  }
  document->SetSelection(selection, nullptr, true);
  UpdateSeedRegion();
  if (opened) undo->EndGroup();
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(wasEmpty);
}
