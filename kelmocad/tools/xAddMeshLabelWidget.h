#pragma once
// xAddMeshLabelWidget: the tool that puts a prepared object into the document where the pointer
// is (tool id 22, "Add Object").  The object, half transparent, and an arrow along the placement
// direction follow the pointer over the 3D view: on a mesh they stand on the surface point under
// the pointer along its normal (or, placing at the centre, at the mesh's centre in its frame),
// over empty space on the camera's focal plane pointing up.  For the upper jaw the object sits on
// top of the point, for the lower jaw it hangs below it; Ctrl flips the direction.  A left click
// with Shift (or Ctrl+Shift) adds it as one mesh label per edge-connected shell, named
// "<name> P <i>" when there are several, selected, in one undo step "Add Mesh Label"; the tool
// stays for the next one.  "Cancel" ends it.
//
// The object, its name, kind, colour and first id are handed in by the caller (SetObject); the
// first id names the first label of the first click only, later ones take new ids.  Jaws are the
// document's numbering (1 the maxilla, 0 the mandible); the arrow is drawn in the 3D view's
// overlay.
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "xAddMeshLabelParams.h"
#include "xColor.h"
#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <QObject>
#include <QString>

#include <memory>

class vtkActor;
class vtkArrowSource;
class vtkPolyData;
class vtkTransform;
class xAuxiliaryMeshLabel;
class xMeshLabel;

class xAddMeshLabelWidget : public xWidget, public IxActiveJawEvent {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults): the arrow's colour first.
  static inline xToolClassDefaults classDefaults;

  xAddMeshLabelWidget();
  ~xAddMeshLabelWidget() override;

  // The object to place (copied) with the name, kind, colour and id of the first label it gives.
  void SetObject(vtkPolyData* mesh, const QString& name, int kind, const xColor& color, int firstId);
  // On a mesh: at its centre in its own frame instead of on the surface point.
  void SetPlaceAtCentre(bool on) { placeAtCentre = on; }
  // Applied to the object after centring it on the point, before moving it there.
  vtkTransform* GetExtraTransform() const { return extraTransform; }

  QString GetTitle() const override { return QObject::tr("Add Object"); }
  ParameterList GetParameterObjects() const override { return {{GetTitle(), addMeshLabelParams.get()}}; }
  xAddMeshLabelParams* GetParams() const { return addMeshLabelParams.get(); }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;
  void OnActiveJawChanged(IxActiveJawEvent* sender) override;

  // State, for the tests.
  xAuxiliaryMeshLabel* GetObject() const { return object.get(); }
  vtkTransform* GetObjectTransform() const { return objectTransform; }
  xMeshLabel* GetLabelUnderCursor() const { return labelUnderCursor; }
  const float* GetDirection() const { return direction; }
  const float* GetPoint() const { return point; }
  vtkActor* GetArrowActor() const { return arrowActor; }
  bool IsReady() const { return ready; }

  // Places the arrow and the object at the point along the direction for the active jaw.
  void UpdatePlacement();
  // Adds the object as mesh labels (one per shell) in one undo step and selects them.
  void AddObjects();

 private:
  vtkSmartPointer<vtkArrowSource> arrowSource;
  vtkSmartPointer<vtkActor> arrowActor;
  vtkSmartPointer<vtkTransform> arrowTransform;
  vtkSmartPointer<vtkTransform> extraTransform;
  // Where the object stands: what its preview shows and the new labels take.
  vtkSmartPointer<vtkTransform> objectTransform;
  std::unique_ptr<xAddMeshLabelParams> addMeshLabelParams = std::make_unique<xAddMeshLabelParams>();
  std::shared_ptr<xAuxiliaryMeshLabel> object;
  xMeshLabel* labelUnderCursor = nullptr;
  float direction[3] = {0, 0, 1};
  float point[3] = {0, 0, 0};
  bool placeAtCentre = false;
  bool ready = false;
  QString baseName;
  int kind = 0;
  xColor color{1, 1, 1, 1};
  int firstId = 0;
  bool firstIdUsed = false;
};
