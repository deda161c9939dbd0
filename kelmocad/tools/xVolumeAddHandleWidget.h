#pragma once
// xVolumeAddHandleWidget: the tool that adds a handle to a volume label (tool ids 37 and 38).
// The handle mesh (the shipped tray model for variant 0, an STL file the user picks for variant
// 1) follows the pointer over a selected, unlocked volume label in the 3D view, facing the
// viewer; a left press fixes it and hands it to a transform manipulator.  MergeHandle then melts
// it into the label's voxels as one undo step "Add Handle" that belongs to the label, so it
// outlives the tool.
//
// A handle file that cannot be read or holds no triangles is reported and the tool ends at once:
// nothing is placed and nothing can be merged.
//
// @warning GUI thread only.

#include "xToolClassDefaults.h"
#include "xVolumeAddHandleParams.h"
#include "xWidget.h"

#include <QObject>
#include <QString>

#include <vtkSmartPointer.h>

#include <functional>
#include <memory>

class QWidget;
class vtkImageData;
class vtkMatrix4x4;
class vtkPolyData;
class vtkTransform;
class xMeshLabel;
class xMeshLabelTransformWidget;
class xVolumeLabel;

class xVolumeAddHandleWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;
  // The class-wide variant flag (false: the built-in handle, true: a user STL), set by the factory.
  static inline bool variant = false;

  // Asks the user for the STL file of variant 1 (parent of the dialog); an empty answer cancels.
  // Tests replace it; the default is the "Open STL" file dialog.
  using StlFileChooser = std::function<QString(QWidget* parent)>;
  static StlFileChooser& FileChooser();

  // The process-wide handle mesh of the index (0 the tray model, 1 the tray retention).
  static vtkPolyData* GetHandleMesh(int index);

  // The union of the closed mesh (in the volume's own frame) with the volume's material: every
  // voxel within the mesh's bounds grown by 4 of the largest spacing takes the larger of its value
  // and minus the signed distance to the mesh.  `beforeChange` runs once the distances are known
  // and before a voxel changes (the caller's undo snapshot).  False, volume untouched, for a mesh
  // without triangles, an empty volume or a cancelled distance run.
  static bool MergeMeshIntoVolume(vtkImageData* volume, vtkPolyData* mesh, const std::function<void()>& beforeChange,
                                  const QString& progressTitle);

  // The handle's frame for a 3D view looking along `direction` with `up` as its view-up: the
  // handle's +y towards the viewer, its +z along `up`, its origin at `position`; the round
  // variant first turns its file's +z (the height above its base) into +y.
  static void HandleFrame(const double direction[3], const double up[3], const double position[3], bool round,
                          vtkTransform* frame);

  // The handle mesh (in its own frame, standing on its base with meshUp, a unit axis of its
  // frame, as its height: +y for the built-in handle, +z for a user file) placed by handleToWorld,
  // its feet lengthened down to the volume's material (xHandleFeet.h), melted into the voxels:
  // the grid grows first when the handle reaches beyond it, one "Add Handle" undo group for the
  // volume is filed before the first voxel changes, and its surface is rebuilt.  False, nothing
  // changed, when there is nothing to merge or the distance run was cancelled.
  static bool MergeHandleInto(xVolumeLabel& volume, vtkPolyData* handleMesh, const double meshUp[3],
                              vtkMatrix4x4* handleToWorld, const QString& progressTitle);
  // The handle mesh as the merge above melts it in: placed by handleToWorld, its feet lengthened
  // down to the volume's material, in the volume's own frame (inFrame false) or back in the
  // handle's own frame (true, what the preview shows under the same placement).  Null without
  // triangles, placement or voxels.
  static vtkSmartPointer<vtkPolyData> LengthenedHandle(xVolumeLabel& volume, vtkPolyData* handleMesh,
                                                       const double meshUp[3], vtkMatrix4x4* handleToWorld,
                                                       bool inFrame);

  explicit xVolumeAddHandleWidget(bool undo);
  ~xVolumeAddHandleWidget() override;
  bool GetVariant() const { return flag; }

  // Melts the fixed handle into the target's voxels ("Add Handle") and ends the tool once control
  // is back in the event loop; nothing before the handle is fixed, without a target or after a
  // merge.
  bool MergeHandle();

  // Called when a click fixes the handle; the second one is kept for the owner and not called.
  std::function<void()> onPlaced;
  std::function<void()> onSecond;

  xMeshLabel* GetHandleObject() const { return handle.get(); }
  xVolumeLabel* GetTarget() const { return target; }
  xMeshLabelTransformWidget* GetTransformTool() const { return transformTool.get(); }
  void GetHandlePosition(double out[3]) const;

  QString GetTitle() const override { return title; }
  ParameterList GetParameterObjects() const override;

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  // While the handle is being moved, the view input goes to its transform tool.
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  // The handle's frame from the 3D view's camera and the handle position.
  void PlaceHandle();
  void HideHandle();
  // The handle mesh of the variant; null (after telling the user) when there is none to use.
  vtkSmartPointer<vtkPolyData> LoadHandleMesh(QWidget* parent, bool& cancelled);
  bool TargetStillInDocument() const;
  // The shown handle takes the feet the merge will give it over the current target and placement.
  void ShowLengthenedFeet();
  // The up axis of the variant's mesh: +y for the built-in handle, +z for a user file.
  const double* MeshUp() const;

  bool flag;
  std::shared_ptr<xMeshLabelTransformWidget> transformTool;
  std::shared_ptr<xMeshLabel> handle;
  // The handle mesh as loaded (its feet unlengthened): the shown one changes with the placement.
  vtkSmartPointer<vtkPolyData> handleSource;
  // Set by a merge: the tool is about to end and merges nothing more.
  bool merged = false;
  std::unique_ptr<xVolumeAddHandleParams> volumeAddHandleParams;
  xVolumeLabel* target = nullptr;
  QString title;
  double position[3] = {0, 0, 0};
};
