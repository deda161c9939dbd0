#pragma once
// xVLVolumeImpressionWidget: the tool that presses a cylinder (tool id 33) or a slot (34) into the
// selected volume label.  While the pointer moves over the volume in the 3D view the shape is cut
// out of it as a live preview, each preview starting again from a backup copy of the volume; the
// shape's axis is the view direction, the surface normal ("Normal To Surface") or the axis of the
// pin under the pointer.  A left click commits the preview as the undo step "Use Extrusion Tool";
// the wheel with Shift, Shift+Ctrl or Ctrl changes size, height or angle at once.  Leaving the
// tool puts the volume back as the backup holds it, so an uncommitted preview disappears.
//
// Picking the volume goes through the backup's surface (a cell ray cast, the backup is not drawn),
// so the hole of the running preview never deflects the pick.
//
// @warning GUI thread only.

#include "xToolClassDefaults.h"
#include "xVolumeImpressionParams.h"
#include "xWidget.h"

#include <vtkCellPicker.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <QObject>

#include <memory>
#include <vector>

class xPicker;
class xPinLabel;
class xVolumeLabel;

class xVLVolumeImpressionWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;
  // The class-wide shape (0 cylinder, 1 slot), set by the factory just before it builds the tool.
  static inline int variant = 0;

  explicit xVLVolumeImpressionWidget(bool undo);
  ~xVLVolumeImpressionWidget() override;
  int GetVariant() const { return kind; }

  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override { return {{GetTitle(), params.get()}}; }
  xVolumeImpressionParams& GetParams() const { return *params; }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMouseWheel(double delta, int modifiers, xViewWidget* view) override;

  xVolumeLabel* GetTarget() const { return target; }
  xVolumeLabel* GetBackup() const { return backup.get(); }
  vtkTransform* GetToolTransform() const { return toolTransform; }
  // One preview step: the target restored from the backup (unless the caller just did), the tool
  // transform set at p (along d when given, else from the view or the normal) and the shape
  // pressed; the caller updates the target's surface.
  void PreviewAt(const double p[3], const double* d, xViewWidget* view, bool restore = true);
  // Backup voxels := target voxels (after an undo or redo changed the target), surface rebuilt.
  void CopyTargetToBackup();
  // Backup voxels := the given values (as many as the volume has), surface rebuilt.
  void CopyToBackup(const std::vector<double>& values);

 private:
  void RestoreTarget();
  void PressPreview();
  void SetToolTransform(const double p[3], const double* d, xViewWidget* view);
  void Commit();

  std::unique_ptr<xVolumeImpressionParams> params = std::make_unique<xVolumeImpressionParams>();
  int kind;
  std::unique_ptr<xPicker> pinPicker;
  vtkSmartPointer<vtkCellPicker> volumePicker;
  std::vector<xPinLabel*> pins;
  xVolumeLabel* target = nullptr;
  std::unique_ptr<xVolumeLabel> backup;
  vtkSmartPointer<vtkTransform> toolTransform;
  double lastPoint[3] = {0, 0, 0};
  double lastDirection[3] = {0, 0, 1};
  bool hasLast = false;
  bool placed = false;
};
