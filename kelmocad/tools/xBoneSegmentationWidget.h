#pragma once
// xBoneSegmentationWidget: the bone segmentation tool (tool 60).  While it is active it holds the
// working images of the segmentation on an isotropic grid (the CT resampled by the quality, the
// Mask, MaskSmooth and Seeds), shows the two thresholds as a red (background) and green (bone)
// overlay over the CT in the slice views 1-3 and 5, and on "Bone Segment" runs the seeded
// segmentation and then the relabel step, which replaces the document's bones (kind 45, "Bone 0",
// "Bone 1", ... largest first) in one undo group "Bone segmentation".  It has no mouse or key
// interaction: the parameter panel is its only input.
//
// The factory makes it only with a "Reconstruction" in the argument object.  A change of the
// quality or the filling rebuilds the working grid (clearing the undo history) before the next
// run; the images survive tool switches and the project through xBoneSegmentationWidgetData.
//
// @warning GUI thread only; the segmentation and relabel jobs run behind the modal progress dialog.

#include "xBoneSegmentationParams.h"
#include "xBoneSegmentationWidgetData.h"
#include "xWidget.h"

#include <QObject>

#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkSmartPointer.h>

#include <map>
#include <memory>

class vtkImageResliceMapper;
class xDocument;
struct BoneRelabelResult;
class vtkImageSlice;
class xObject;

class xBoneSegmentationWidget : public xWidget {
 public:
  explicit xBoneSegmentationWidget(xObject* params);
  ~xBoneSegmentationWidget() override;

  QString GetTitle() const override { return QString(); }
  ParameterList GetParameterObjects() const override { return {{QString(), params.get()}}; }
  xWidgetData* CreateWidgetData() override;
  // Takes the stored quality (rebuilding the grid for it) and the images whose sizes match.
  bool RestoreWidgetData(xWidgetData* data) override;
  // Copies the stored images whose element counts match the working grid; false for another record.
  bool ApplyWidgetData(const xWidgetData* data);
  void OnViewEvent(xViewWidget* view, int code) override;

  // The working grid: the CT resampled, cleared images and the overlay (nothing without a CT).
  void ImageSpacing();
  void UpdateThresholdOverlay();
  void ReleaseViews();
  // The "Bone Segment" action: rebuilds a dirty grid, runs, stores the tool data.
  void BoneSegmentAction();
  // The seeded segmentation into the mask, then RunBoneRelabel.
  void RunBoneSegment();
  // The smoothed mask from the mask, the relabel job, then the bones replaced with undo; a run
  // that finds no bone says so.  VTK's messages meanwhile go to the log, not into boxes.
  void RunBoneRelabel();
  // The relabel job's result into the document: a failure's texts in the question box; a failure
  // without bones keeps the document's bones; otherwise the bones (kind 45) are replaced by
  // "Bone 0", "Bone 1", ... (none for an empty result) in one undo group, the new ones selected.
  // A bone whose surface cannot be built (VTK's messages go to the log meanwhile) is left out and
  // the user told so.  Returns the number of bones made.
  static int ReplaceBones(xDocument& document, BoneRelabelResult& result, float boneThreshold);

  xBoneSegmentationParams* GetParams() const { return params.get(); }
  vtkImageData* GetWorkingCT() const { return workingCt; }
  vtkImageData* GetMask() const { return mask; }
  vtkImageData* GetMaskSmooth() const { return maskSmooth; }
  vtkImageData* GetSeeds() const { return seeds; }
  vtkLookupTable* GetLookupTable() const { return lookupTable; }
  vtkImageSlice* GetSlice(int viewId) const;
  double GetWorkingSpacing() const { return workingSpacing; }
  bool AreImagesDirty() const { return imagesDirty; }

 private:
  void InstallHooks();

  std::shared_ptr<xBoneSegmentationParams> params;
  std::map<int, vtkSmartPointer<vtkImageResliceMapper>> mappers;
  std::map<int, vtkSmartPointer<vtkImageSlice>> slices;
  vtkSmartPointer<vtkLookupTable> lookupTable;
  vtkSmartPointer<vtkImageData> workingCt;
  vtkSmartPointer<vtkImageData> mask;
  vtkSmartPointer<vtkImageData> maskSmooth;
  vtkSmartPointer<vtkImageData> seeds;
  int ctDimensions[3] = {0, 0, 0};
  double ctOrigin[3] = {0, 0, 0};
  double ctSpacing[3] = {1, 1, 1};
  int workingDimensions[3] = {0, 0, 0};
  double workingOrigin[3] = {0, 0, 0};
  double workingSpacing = 0;
  bool imagesDirty = false;
};
