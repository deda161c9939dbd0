#pragma once
// xILProvisionalPillarSpacerSetupWidget: the tool with which the user shapes, tooth by tooth, what
// an immediate-load provisional stands on: the pillar body, the pillar's slot (the screw channel,
// straight or inclined) and the spacer.  One class serves tool ids 63 to 65; the factory writes
// the modes into the bag as "Pillar", "Slot" and "Spacer" (63: pillar and slot, 64: spacer,
// 65: slot and spacer); "Reconstruction" carries the address of the reconstruction's
// xIPillarReconstruction interface.
//
// The step panel hands the tool a tooth (SelectTooth); the tool loads the tooth's pillar and
// spacer into its parameter objects (diameters shown, radii stored) and writes every change back
// through the reconstruction.  A red handle on the slot origin moves the slot: a drag slides it
// along the pillar axis, with Shift it follows the cursor in the view plane; one undo step puts
// back handle and slot.  "Reset Origin" puts the slot back on the pillar (its own undo step).
//
// @warning GUI thread only.  The reconstruction, its pillars and spacers outlive the tool.

#include "IxInputModeEvents.h"
#include "IxPerToothTool.h"
#include "xILProvisionalPillarSetupInclinedParams.h"
#include "xILProvisionalPillarSetupParams.h"
#include "xILProvisionalPillarSetupSlotParams.h"
#include "xILProvisionalSpacerSetupParams.h"
#include "xPillar.h"
#include "xSpacer.h"
#include "xToolClassDefaults.h"
#include "xToothNumberLabel.h"
#include "xUndo.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <map>
#include <memory>
#include <vector>

class vtkPolyData;
class x3DMeshRepresentation;
class x3DPointsRepresentation;
class xIPillarReconstruction;
class xObject;
class xToothInfo;

class xILProvisionalPillarSpacerSetupWidget : public xWidget, public IxActiveCameraEvent, public IxPerToothTool {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xILProvisionalPillarSpacerSetupWidget(xObject* params);
  ~xILProvisionalPillarSpacerSetupWidget() override;

  bool HasPillar() const { return pillarMode; }
  bool HasSlot() const { return slotMode; }
  bool HasSpacer() const { return spacerMode; }

  // Makes the tooth's pillar and spacer current and loads their values; null or a tooth with
  // neither leaves nothing current and hides the label.
  void SelectTooth(xToothInfo* tooth) override;
  // Writes the values to the current pillar and spacer (every value-changed hook).
  void ApplyToSelected();
  // Writes the values to the pillars and spacers of every tooth of the list.
  void ApplyToAll(std::vector<xToothInfo*> teeth);
  // Puts the current pillar's slot back on the pillar, as an undo step "Origin Reset".
  void ResetOrigin();
  // Puts the label (and unless keepHandle the handle) at the current pillar's slot origin, or
  // the current spacer's origin; only for the 3D view.
  void UpdateLabelPosition(xViewWidget* view, bool keepHandle);

  xPillarParameters BuildPillarParameters() const;
  xSpacerParameters BuildSpacerParameters() const;

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  QString GetTitle() const override { return QObject::tr("Pillar Setup"); }
  ParameterList GetParameterObjects() const override;
  void OnViewEvent(xViewWidget* view, int code) override;
  void OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) override;

  // For the step panels and the tests.
  xPillar* GetCurrentPillar() const { return currentPillar; }
  xSpacer* GetCurrentSpacer() const { return currentSpacer; }
  const xToothNumberLabel& GetLabel() const { return label; }
  x3DPointsRepresentation* GetHandle() const { return handle.get(); }
  x3DMeshRepresentation* GetBodyRepresentation(xPillar* pillar) const;
  x3DMeshRepresentation* GetSlotRepresentation(xPillar* pillar, bool inclined) const;
  int GetSpacerRepresentationCount() const { return static_cast<int>(spacerRepresentations.size()); }
  xILProvisionalPillarSetupParams* GetPillarParams() const { return pillarParams.get(); }
  xILProvisionalSpacerSetupParams* GetSpacerParams() const { return spacerParams.get(); }
  xILProvisionalPillarSetupSlotParams* GetSlotParams() const { return slotParams.get(); }
  xILProvisionalPillarSetupInclinedParams* GetInclinedParams() const { return inclinedParams.get(); }

 private:
  using RepresentationMap = std::map<xPillar*, std::unique_ptr<x3DMeshRepresentation>>;

  void BindHooks();
  void LoadPillar(const xPillarParameters& values);
  void LoadSpacer(const xSpacerParameters& values);
  void UpdateSlotVisibility(xPillar* pillar);
  // The undo callback: rebuilds the pillar and, while it is current, moves the handle back.
  void AfterSlotUndo(xPillar* pillar, xViewWidget* view);
  bool GetSlotOrigin(double out[3]) const;

  std::unique_ptr<xILProvisionalPillarSetupParams> pillarParams;
  std::unique_ptr<xILProvisionalSpacerSetupParams> spacerParams;
  std::unique_ptr<xILProvisionalPillarSetupSlotParams> slotParams;
  std::unique_ptr<xILProvisionalPillarSetupInclinedParams> inclinedParams;
  xIPillarReconstruction* reconstruction = nullptr;
  std::vector<xPillar*> pillars;
  RepresentationMap bodyRepresentations;
  RepresentationMap straightSlotRepresentations;
  RepresentationMap inclinedSlotRepresentations;
  std::vector<xSpacer*> spacers;
  std::vector<std::unique_ptr<x3DMeshRepresentation>> spacerRepresentations;
  xToothNumberLabel label;
  xPillar* currentPillar = nullptr;
  xSpacer* currentSpacer = nullptr;
  vtkSmartPointer<vtkPolyData> handlePoints;
  std::unique_ptr<x3DPointsRepresentation> handle;
  // The owner of the handle's own undo records, dropped when another tooth is selected.
  xUndo handleUndoOwner;
  bool spacerMode = false;
  bool pillarMode = false;
  bool slotMode = false;
  bool loading = false;
  vtkIdType pickedHandlePoint = -1;
  bool dragStarted = false;
  float dragAnchor[3] = {0.0f, 0.0f, 0.0f};
};
