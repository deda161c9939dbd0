#pragma once
// xEditEmergencyProfilesWidget ("Edit Emergency Profiles", tool id 70): shows every emergency
// profile of a crown-and-bridge reconstruction as a mesh coloured by its distance to the
// reconstruction's model scan, and all their control points (xEmergencyProfile's rings) as
// small red spheres, the one under the pointer green.  A left drag moves that point in the view
// plane through it; with Shift alone its whole ring goes along, with Ctrl alone its neighbours
// along the closed ring follow with the weights exp(-j^2 / 4.5), j = 1 ... (n - 1) / 2 on each
// side.  Each drag is one undo step "Emergency Profile".  "Top Shape" and "Bottom Shape"
// reshape every profile at once; they start from the first profile's stored pair.  While the
// tool lives the document's own contact colouring rests; at the close each edited profile's
// document object takes the new surface.
//
// Built on a bag holding "Reconstruction".  A reconstruction without profiles (or with profiles
// read without their tube) gives a tool with nothing to show or drag.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "xEditEmergencyProfilesParams.h"
#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <QObject>
#include <QPointer>

#include <vtkSmartPointer.h>

#include <memory>
#include <vector>

class vtkActor;
class vtkGlyph3DMapper;
class vtkPoints;
class vtkPolyData;
class vtkSphereSource;
class vtkUnsignedCharArray;
class xCrownBridgeReconstruction;
class xEmergencyProfile;
class xMeshLabel;
class xObject;
class xPicker;

class xEditEmergencyProfilesWidget : public xWidget, public IxComputeContactEvent {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults): the normal and the highlight colour.
  static inline xToolClassDefaults classDefaults;
  static constexpr double kSphereRadius = 0.25;

  explicit xEditEmergencyProfilesWidget(xObject* params);
  ~xEditEmergencyProfilesWidget() override;

  QString GetTitle() const override { return QObject::tr("Edit Emergency Profiles"); }
  ParameterList GetParameterObjects() const override { return {{GetTitle(), params.get()}}; }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;
  void OnComputeContactChanged(IxComputeContactEvent* sender, bool enabled, bool option, float distance) override;

  xEditEmergencyProfilesParams* GetParams() const { return params.get(); }
  int GetProfileCount() const { return int(profiles.size()); }
  xEmergencyProfile* GetProfile(int index) const;
  xMeshLabel* GetProfileMesh(int index) const;
  vtkPolyData* GetControlPoints() const { return controlPoints; }
  vtkActor* GetControlPointActor() const;
  vtkIdType GetSelectedPoint() const { return selected; }
  int GetPointsPerRing() const { return ringSize; }
  int GetFurtherRingCount() const { return ringCount; }

  // The undo exchange: swaps the profile's rings with `copies`, shows the points and rebuilds.
  void ExchangeRings(int profileIndex, const std::vector<vtkSmartPointer<vtkPoints>>& copies);

 private:
  void ApplyShapes(int profileIndex);
  void ComputeDistances();
  void SetPointColor(vtkIdType index, const std::uint8_t rgb[3]);
  void Drag(int x, int y, int modifiers, xViewWidget* view);
  void MovePoint(int profile, int ring, int position, const double delta[3], double weight);
  int ProfileOfPoint(vtkIdType index) const;
  void Render(xViewWidget* view) const;

  std::unique_ptr<xEditEmergencyProfilesParams> params;
  xCrownBridgeReconstruction* reconstruction = nullptr;
  xMeshLabel* reference = nullptr;
  std::vector<xEmergencyProfile*> profiles;
  std::vector<std::unique_ptr<xMeshLabel>> profileMeshes;
  // Where each profile's points begin in the control points (one more entry: the total).
  std::vector<vtkIdType> offsets;
  // Which profiles' surfaces changed (their document objects take them at the close).
  std::vector<bool> edited;
  int ringSize = 0;
  int ringCount = 0;
  vtkSmartPointer<vtkPolyData> controlPoints;
  vtkSmartPointer<vtkUnsignedCharArray> colors;
  vtkSmartPointer<vtkSphereSource> sphere;
  vtkSmartPointer<vtkGlyph3DMapper> mapper;
  vtkSmartPointer<vtkActor> actor;
  std::unique_ptr<xPicker> picker;
  std::vector<QPointer<xViewWidget>> views;
  vtkIdType selected = -1;
  bool dragging = false;
  bool listening = false;
  double dragOrigin[3] = {0, 0, 0};
  double pickPosition[3] = {0, 0, 0};
  std::uint8_t normalColor[3] = {255, 0, 0};
  std::uint8_t highlightColor[3] = {0, 255, 0};
};
