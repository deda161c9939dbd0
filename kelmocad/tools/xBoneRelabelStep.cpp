// The relabel step of the bone segmentation tool: the smoothed mask from the segmentation's mask,
// the relabelling into separate bones behind the progress dialog, and the document's bones
// (kind 45) replaced by "Bone 0", "Bone 1", ... in one undo group.
// Before any Qt header: TBB names a member "emit", which Qt defines as a macro.
#include <vtkSMPTools.h>

#include "xBoneSegmentationWidget.h"

#include "RelabelBones.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xLambdaProgress.h"
#include "xQuietWarningsOutputWindow.h"
#include "xRunWithProgress.h"
#include "xUndoManager.h"
#include "xVolumeLabel.h"

#include <QDebug>
#include <QElapsedTimer>

#include <vtkImageData.h>
#include <vtkPolyData.h>

#include <algorithm>

namespace {

constexpr int kBoneKind = 45;

// MaskSmooth := 255 wherever the mask is not 0, else 0.
void SmoothedMaskFromMask(vtkImageData* mask, vtkImageData* maskSmooth) {
  const vtkIdType n = std::min(mask->GetNumberOfPoints(), maskSmooth->GetNumberOfPoints());
  const auto* in = static_cast<const unsigned char*>(mask->GetScalarPointer());
  auto* out = static_cast<short*>(maskSmooth->GetScalarPointer());
  vtkSMPTools::For(0, n, 1, [in, out](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) out[i] = in[i] != 0 ? 255 : 0;
  });
  maskSmooth->Modified();
}

// A bone label of the sub-volume: Volume = CT - T, its surface the iso-surface at T.
std::shared_ptr<xVolumeLabel> MakeBone(xDocument& document, vtkImageData* bone, float threshold, int number,
                                       int count) {
  const double t = count >= 2 ? double(number) / double(count - 1) : 0.0;
  const double* rgb = document.GetLabelPalette().GetColor(t);
  const std::array<float, 4> colour = {float(rgb[0]), float(rgb[1]), float(rgb[2]), 1.f};
  auto label = std::make_shared<xVolumeLabel>(QStringLiteral("Bone %1").arg(number), kBoneKind,
                                              document.NextObjectId());
  label->SetColor(colour, true);
  int dims[3];
  double spacing[3], origin[3];
  bone->GetDimensions(dims);
  bone->GetSpacing(spacing);
  bone->GetOrigin(origin);
  if (!label->SetGrid(dims, spacing, origin)) return nullptr;
  const auto* in = static_cast<const short*>(bone->GetScalarPointer());
  double* out = label->GetVolumeValues();
  vtkSMPTools::For(0, bone->GetNumberOfPoints(), 1, [in, out, threshold](vtkIdType begin, vtkIdType end) {
    for (vtkIdType j = begin; j < end; ++j) out[j] = double(float(in[j]) - threshold);
  });
  label->GetVolume()->Modified();
  label->ResetVolumeMask(0.0);
  label->SetEnableVolumeMask(false);
  label->SetObtainedByThreshold(true);
  label->UpdatePipeline();
  return label;
}

}  // namespace

void xBoneSegmentationWidget::RunBoneRelabel() {
  xDocument* document = GetDocument();
  if (!document || !mask || !maskSmooth || !workingCt) return;
  SmoothedMaskFromMask(mask, maskSmooth);

  QElapsedTimer clock;
  clock.start();
  BoneRelabelSettings settings;
  settings.fillHoles = params->BoneFilling.GetValue();
  settings.smooth = params->Smooth.GetValue();
  settings.maximalObjects = params->MaximalNumberOfObjects.GetValue();
  settings.boneThreshold = params->BoneThreshold.GetValue();
  BoneRelabelResult result;
  // VTK's own texts mean nothing to a user: they go to the log, and the step says what failed.
  const xQuietWarningsOutputWindow::LogScope vtkMessages;
  vtkImageData* ct = workingCt;
  vtkImageData* smooth = maskSmooth;
  std::unique_ptr<xProgress> job =
      std::make_unique<xLambdaProgress>([&result, ct, smooth, settings] { result = RelabelBones(ct, smooth, settings); });
  bool thrown = false;
  RunWithProgressDialog(job, QObject::tr("Bone Relabel"), false, true, &thrown);
  if (thrown) {
    // Whatever the job made went with its result.
    result = BoneRelabelResult();
    result.failed = true;
    result.problem = QStringLiteral("An error occured during bone segmentation!");
    result.advice = QStringLiteral("Disable fill bones or change the selected thresholds.");
  }
  qDebug("Relabel 5 %f", double(float(clock.elapsed()) * 0.001f));
  const bool reported = result.failed;
  const bool none = result.bones.empty();
  ReplaceBones(*document, result, settings.boneThreshold);
  if (none && !reported && document->ask)
    document->ask(QObject::tr("Lower the bone threshold or raise the segmentation quality."),
                  QObject::tr("No bone was found!"), false);
}

int xBoneSegmentationWidget::ReplaceBones(xDocument& document, BoneRelabelResult& result, float boneThreshold) {
  if (result.failed && document.ask)
    document.ask(QObject::tr(result.advice.toUtf8().constData()), QObject::tr(result.problem.toUtf8().constData()),
                 false);

  // A run that failed before it made any bone keeps the bones the document has.
  if (result.failed && result.bones.empty()) return 0;

  // A surface VTK fails to build is logged, not boxed, and told below in the step's words.
  const xQuietWarningsOutputWindow::LogScope vtkMessages;
  int offered = 0;

  const std::vector<xVolumeLabel*> old = document.GetVolumeLabelsOfKind(kBoneKind);
  xUndoManager* undo = GetUndoManager();
  const bool group = undo && (!old.empty() || !result.bones.empty()) && !undo->IsGroupOpen();
  if (group) undo->BeginGroup(QObject::tr("Bone segmentation").toStdString(), 1);
  if (!old.empty()) document.RemoveObjects(std::vector<xVisualObject*>(old.begin(), old.end()));
  xDocument::ObjectSelection selection;
  selection.reserve(1000);
  int number = 0;
  const int count = int(result.bones.size());
  for (const auto& bone : result.bones) {
    if (!bone) continue;
    ++offered;
    std::shared_ptr<xVolumeLabel> label = MakeBone(document, bone, boneThreshold, number, count);
    // A bone whose surface came out empty gets no object and leaves its number to the next.
    if (!label || !label->GetMesh() || label->GetMesh()->GetNumberOfPoints() == 0) continue;
    document.AddObject(label, true);
    selection.erase(std::remove(selection.begin(), selection.end(), label.get()), selection.end());
    selection.push_back(label.get());
    ++number;
  }
  result.bones.clear();
  document.SetSelection(selection, nullptr, true);
  if (undo && undo->IsGroupOpen()) undo->EndGroup();
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(true, nullptr);
  if (!result.failed && number < offered && document.ask)
    document.ask(QObject::tr("Raise the segmentation quality or change the selected thresholds."),
                 QObject::tr("Not every bone could be built!"), false);
  return number;
}
