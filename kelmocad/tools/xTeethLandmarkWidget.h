#pragma once
// xTeethLandmarkWidget: the tool that places one landmark on each landmark tooth of a
// reconstruction (tool id 77, "Teeth Landmark").  While landmarks are missing, a left press on
// the 3D view puts the next tooth's landmark on the closest surface point of that tooth's jaw
// model to the press point (the release point does not count) and the next tooth's label follows
// the cursor; once every tooth has one, hovering highlights the landmark under the cursor and a
// left drag without modifiers slides it over its jaw's surface.  Landmarks are red spheres, each
// tooth has a red FDI label beside its landmark (below an upper tooth's, above a lower tooth's),
// and every change writes the point into the tooth's first margin line (exactly one point when
// placed, none otherwise).  Presses, drags and "Reset Landmarks" are undone as "Points Modified".
//
// The bag's "Reconstruction" must be one with the landmark interface and a model for the jaw of
// every landmark tooth (the factory refuses the tool otherwise).
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "xTeethLandmarkParams.h"
#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class vtkPolyData;
class vtkTextActor;
class x3DPointsRepresentation;
class xITeethLandmarkReconstruction;
class xMeshLabel;
class xObject;
class xPicker;
class xToothInfo;

class xTeethLandmarkWidget : public xWidget, public IxActiveCameraEvent {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults): colours landmark, highlight, label;
  // numbers the label distance; text size the label's font size.
  static inline xToolClassDefaults classDefaults;
  static constexpr double kSphereRadius = 0.5;
  static constexpr int kSphereResolution = 20;

  explicit xTeethLandmarkWidget(xObject* params);
  ~xTeethLandmarkWidget() override;
  xTeethLandmarkWidget(const xTeethLandmarkWidget&) = delete;
  xTeethLandmarkWidget& operator=(const xTeethLandmarkWidget&) = delete;

  QString GetTitle() const override;
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), params.get()}}; }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;
  void OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) override;

  // Places the labels beside their landmarks in the main 3D view and writes every landmark
  // tooth's first margin line from the landmark points.
  void UpdateLabels();
  // Removes every landmark (one undo step).
  void ResetLandmarks();

  xTeethLandmarkParams* GetParams() const { return params.get(); }
  x3DPointsRepresentation* GetRepresentation() const { return representation.get(); }
  const std::vector<xToothInfo*>& GetTeeth() const { return teeth; }
  vtkTextActor* GetLabel(xToothInfo* tooth) const;
  int GetSelectedLandmark() const { return selected; }
  int GetLandmarkCount() const;

 private:
  // The model of the tooth's jaw, null without one.
  xMeshLabel* JawMesh(const xToothInfo* tooth) const;
  // p onto the closest surface point of the tooth's jaw model (p unchanged without one).
  void ProjectOntoJaw(const xToothInfo* tooth, float p[3]) const;
  void Render() const;

  xITeethLandmarkReconstruction* reconstruction = nullptr;
  std::vector<xToothInfo*> teeth;
  std::map<int, xMeshLabel*> jawMeshes;
  vtkSmartPointer<vtkPolyData> landmarks;
  std::unique_ptr<x3DPointsRepresentation> representation;
  std::unordered_map<xToothInfo*, vtkSmartPointer<vtkTextActor>> labels{8};
  std::unique_ptr<xTeethLandmarkParams> params;
  std::unique_ptr<xPicker> picker;
  // Per tooth of `teeth`: its label has been put beside its landmark or at the cursor.
  std::vector<bool> labelPlaced;
  int selected = -1;
  bool pressPending = false;
  float pendingPoint[3] = {0.f, 0.f, 0.f};
};
