/*
 * Holds the CT resampled to a working grid together with three images made to match it, colours
 * the thresholds over the slice views and runs the bone segmentation. ImageSpacing builds the
 * grid, the images and the overlay slices; ReleaseViews lets them go. Panel changes either
 * recolour the overlay at once or set imagesDirty, which makes the next BoneSegmentAction rebuild
 * the grid first. A run goes from RunBoneSegment, which fills the mask, to RunBoneRelabel, and
 * ends by storing the tool data. A stored quality must be applied before its images, as they are
 * copied only into a grid of equal size.
 */
#include "xBoneSegmentationWidget.h"

#include "BoneWorkingGrid.h"
#include "SegmentBones.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xLambdaProgress.h"
#include "xMPRData.h"
#include "xResliceData.h"
#include "xRunWithProgress.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <QDebug>
#include <QElapsedTimer>

#include <vtkImageCast.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>

#include <cstring>

namespace {

constexpr int kOverlayViews[] = {1, 2, 3, 5};

xMPRData* CT() { return *GetVolumePropSlot(); }

// The working CT as the segmentation reads it: signed 16-bit.
vtkSmartPointer<vtkImageData> AsShort(vtkSmartPointer<vtkImageData> image) {
  if (!image || image->GetScalarType() == VTK_SHORT) return image;
  vtkNew<vtkImageCast> cast;
  cast->SetInputData(image);
  cast->SetOutputScalarTypeToShort();
  // Values beyond 16 bits stop at the limit instead of wrapping: 40000 becomes 32767, not -25536.
  cast->ClampOverflowOn();
  cast->Update();
  // The smart pointer takes its own reference, so the image outlives the local filter.
  vtkSmartPointer<vtkImageData> out = cast->GetOutput();
  return out;
}

// Copies only when the element counts agree; otherwise the image keeps what it has. T must be the
// image's scalar type, since the bytes are copied unconverted.
template <class T>
void CopyInto(vtkImageData* image, const xBoneSegmentationWidgetData::Array<T>& array) {
  if (!image || !array.Has() || array.count != image->GetNumberOfPoints()) return;
  std::memcpy(image->GetScalarPointer(), array.values->data(), size_t(array.count) * sizeof(T));
  image->Modified();
}

// Without an image the array stays absent, which later keeps the whole record from being written.
template <class T>
void CopyFrom(vtkImageData* image, xBoneSegmentationWidgetData::Array<T>& array) {
  if (!image) return;
  array.Set(static_cast<const T*>(image->GetScalarPointer()), image->GetNumberOfPoints());
}

void RenderAll() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}

}  // namespace

xBoneSegmentationWidget::xBoneSegmentationWidget(xObject*)
    : xWidget(true), params(std::make_shared<xBoneSegmentationParams>()) {
  xInputMode* mode = GetInputMode();
  const auto* stored =
      mode ? dynamic_cast<const xBoneSegmentationWidgetData*>(mode->GetDataForCurrentTool()) : nullptr;
  // A record read without its quality holds -1, which would give no grid at all.
  if (stored && stored->segmentationQuality >= 1.f &&
      stored->segmentationQuality != params->SegmentationQuality.GetValue())
    params->SegmentationQuality.Set(stored->segmentationQuality);
  // Runs after the stored quality is set, so the grid gets the size of the stored images, and
  // before InstallHooks, so that setting the quality does not mark the new grid dirty.
  ImageSpacing();
  if (stored) ApplyWidgetData(stored);
  InstallHooks();
}

xBoneSegmentationWidget::~xBoneSegmentationWidget() {
  ReleaseViews();
  slices.clear();
  mappers.clear();
}

void xBoneSegmentationWidget::InstallHooks() {
  params->ViewBoneThresholds.OnChanged = [this](bool, bool) {
    UpdateThresholdOverlay();
    RenderAll();
  };
  params->BoneFilling.OnChanged = [this](bool, bool) { imagesDirty = true; };
  params->BackgroundThreshold.OnChanged = [this](float, float) {
    UpdateThresholdOverlay();
    RenderAll();
  };
  // The document is told the threshold as a whole number, cut towards zero: 299.7 is passed as
  // 299.
  params->BoneThreshold.OnChanged = [this](float value, float) {
    UpdateThresholdOverlay();
    xDocument* document = GetDocument();
    if (document && document->boneThresholdChanged) document->boneThresholdChanged(int(value));
    RenderAll();
  };
  params->SegmentationQuality.OnChanged = [this](float, float) { imagesDirty = true; };
  params->BoneSegment.OnInvoke = [this] { BoneSegmentAction(); };
}

vtkImageSlice* xBoneSegmentationWidget::GetSlice(int viewId) const {
  const auto found = slices.find(viewId);
  return found == slices.end() ? nullptr : found->second.Get();
}

// Without a CT nothing changes. The task captures locals by reference and its images are used
// right after the call, so the call must not return before the task has ended.
void xBoneSegmentationWidget::ImageSpacing() {
  xMPRData* mpr = CT();
  vtkImageData* ct = mpr ? mpr->GetImage() : nullptr;
  if (!ct) return;
  ct->GetOrigin(ctOrigin);
  ct->GetSpacing(ctSpacing);
  ct->GetDimensions(ctDimensions);
  workingSpacing = WorkingSpacing(ctSpacing, params->SegmentationQuality.GetValue());
  if (xCADLog* log = GetCADLog())
    log->Write(WorkingSpacingLogLine(workingSpacing, SmallestSpacing(ctSpacing)).toStdString(), true);
  // The cubic resampling of a whole CT takes seconds: the user sees it working.
  RunTaskWithProgressDialog(
      [&] {
        workingCt = AsShort(ResampleToWorkingGrid(ct, workingSpacing));
        if (!workingCt) return;
        // The scalar types here are the ones CopyInto, CopyFrom and the smoothing of the mask rely
        // on when they cast the raw pointers.
        mask = MakeClearedImage(workingCt, VTK_UNSIGNED_CHAR);
        maskSmooth = MakeClearedImage(workingCt, VTK_SHORT);
        seeds = MakeClearedImage(workingCt, VTK_UNSIGNED_CHAR);
      },
      QObject::tr("Image Resampling"));
  if (!workingCt) return;
  workingCt->GetDimensions(workingDimensions);
  workingCt->GetOrigin(workingOrigin);
  lookupTable = vtkSmartPointer<vtkLookupTable>::New();
  xResliceData* reslice = *GetResliceDataSlot();
  for (const int v : kOverlayViews) {
    auto mapper = vtkSmartPointer<vtkImageResliceMapper>::New();
    mapper->ResampleToScreenPixelsOff();
    mapper->AutoAdjustImageQualityOn();
    if (v == 5) {
      if (reslice && reslice->GetImage()) {
        mapper->SetInputData(reslice->GetImage());
        mapper->SetSlicePlane(reslice->GetPlaneForView(5));
      }
    } else {
      mapper->SetInputData(ct);
      mapper->SetSlicePlane(mpr->GetPlane(v));
    }
    auto slice = vtkSmartPointer<vtkImageSlice>::New();
    slice->PickableOff();
    // All the slices share one table, so UpdateThresholdOverlay recolours every view by changing
    // it alone.
    slice->GetProperty()->SetLookupTable(lookupTable);
    // Takes the range from the table rather than from window and level; the below and above
    // colours depend on it.
    slice->GetProperty()->UseLookupTableScalarRangeOn();
    // Nearest keeps each shown value that of a real voxel, so no blended value lands on the wrong
    // side of a threshold.
    slice->GetProperty()->SetInterpolationTypeToNearest();
    slice->SetVisibility(params->ViewBoneThresholds.GetValue());
    slice->SetMapper(mapper);
    mappers[v] = mapper;
    slices[v] = slice;
  }
  UpdateThresholdOverlay();
}

// Whole CT values up to the background threshold turn red, those from the bone threshold on green,
// and those between stay clear. With 150 and 300 the table spans 151 to 299, so 150 is below the
// range and 300 above it. With the display off, the alpha of 0 hides both colours.
void xBoneSegmentationWidget::UpdateThresholdOverlay() {
  if (!lookupTable) return;
  const double a = params->ViewBoneThresholds.GetValue() ? 0.25 : 0.0;
  lookupTable->SetNumberOfTableValues(1);
  lookupTable->SetTableRange(params->BackgroundThreshold.GetValue() + 1.0, params->BoneThreshold.GetValue() - 1.0);
  lookupTable->SetBelowRangeColor(1, 0, 0, a);
  lookupTable->UseBelowRangeColorOn();
  lookupTable->SetAboveRangeColor(0, 1, 0, a);
  lookupTable->UseAboveRangeColorOn();
  lookupTable->Build();
  // Set after Build, which can fill the single entry with a default colour and so tint the values
  // between the thresholds.
  lookupTable->SetTableValue(0, 0, 0, 0, 0);
}

// Must run before ImageSpacing builds a new grid: that replaces the map entries, and the old
// slices would stay in the views with nothing left here to remove them by. The entries remain with
// null values, which GetSlice and OnViewEvent allow for.
void xBoneSegmentationWidget::ReleaseViews() {
  xViewLayout* layout = GetViewLayout();
  for (auto& entry : slices) {
    if (layout && entry.second) layout->RemovePropFromAllViews(entry.second);
    entry.second = nullptr;
  }
  for (auto& entry : mappers) entry.second = nullptr;
  lookupTable = nullptr;
  workingCt = nullptr;
  mask = nullptr;
  maskSmooth = nullptr;
  seeds = nullptr;
}

void xBoneSegmentationWidget::OnViewEvent(xViewWidget* view, int code) {
  if (!view || code != kViewUpdated) return;
  const auto found = slices.find(view->GetKind());
  if (found == slices.end() || !found->second) return;
  // View 5's mapper has nothing to show without the dental curve's volume.
  const auto mapper = mappers.find(view->GetKind());
  if (mapper == mappers.end() || !mapper->second || !mapper->second->GetInput()) return;
  view->AddProp(found->second, 0);
}

// True means the record had the right type, even if no image matched the grid and nothing was
// copied.
bool xBoneSegmentationWidget::ApplyWidgetData(const xWidgetData* data) {
  const auto* stored = dynamic_cast<const xBoneSegmentationWidgetData*>(data);
  if (!stored) return false;
  CopyInto(mask, stored->mask);
  CopyInto(maskSmooth, stored->maskSmooth);
  CopyInto(seeds, stored->seeds);
  return true;
}

bool xBoneSegmentationWidget::RestoreWidgetData(xWidgetData* data) {
  const auto* stored = dynamic_cast<const xBoneSegmentationWidgetData*>(data);
  if (!stored) return false;
  if (stored->segmentationQuality >= 1.f && stored->segmentationQuality != params->SegmentationQuality.GetValue()) {
    // The stored quality is the grid's, not a change of the user's: nothing becomes dirty.
    auto hook = std::move(params->SegmentationQuality.OnChanged);
    params->SegmentationQuality.Set(stored->segmentationQuality);
    params->SegmentationQuality.OnChanged = std::move(hook);
    ReleaseViews();
    ImageSpacing();
  }
  return ApplyWidgetData(stored);
}

// The record is a new object that the caller has to own. It holds copies, so later runs do not
// alter it.
xWidgetData* xBoneSegmentationWidget::CreateWidgetData() {
  auto* data = new xBoneSegmentationWidgetData;
  CopyFrom(mask, data->mask);
  CopyFrom(maskSmooth, data->maskSmooth);
  CopyFrom(seeds, data->seeds);
  data->segmentationQuality = params->SegmentationQuality.GetValue();
  return data;
}

void xBoneSegmentationWidget::BoneSegmentAction() {
  if (imagesDirty) {
    if (xUndoManager* undo = GetUndoManager()) {
      undo->Clear();
      // Added after Clear, which would otherwise remove the mark with the rest of the history.
      AddToolUndoMark();
    }
    ReleaseViews();
    ImageSpacing();
    imagesDirty = false;
    // The rebuilt slices are new props, and they enter a view only through OnViewEvent.
    if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
  }
  RunBoneSegment();
  // Comes last, so that the stored record holds the images of this run and the quality of their
  // grid.
  if (xInputMode* mode = GetInputMode()) mode->StoreToolData();
}

void xBoneSegmentationWidget::RunBoneSegment() {
  xMPRData* mpr = CT();
  vtkImageData* ct = mpr ? mpr->GetImage() : nullptr;
  if (!ct || !workingCt) return;
  double range[2] = {0, 0};
  // The value range comes from the original CT, not from the resampled copy that is segmented.
  ct->GetScalarRange(range);
  QElapsedTimer clock;
  clock.start();
  const float bone = params->BoneThreshold.GetValue();
  const float background = params->BackgroundThreshold.GetValue();
  // Local copies let the job capture plain pointers instead of this; the members keep the images
  // alive meanwhile.
  vtkImageData* image = workingCt;
  vtkImageData* seedImage = seeds;
  vtkImageData* maskImage = mask;
  std::unique_ptr<xProgress> job = std::make_unique<xLambdaProgress>([=] {
    SegmentBones(image, seedImage, maskImage, bone, background, range[0], range[1]);
  });
  RunWithProgressDialog(job, QObject::tr("Bone Segment"), false, true);
  mask->Modified();
  RunBoneRelabel();
  qDebug("Segment 8 %f", double(float(clock.elapsed()) * 0.001f));
}
