#pragma once
// xILProvisionalBlockoutWidget: the tool that makes and edits the blockout surface of a
// provisional (tool id 68) on the bag's "Reconstruction" (its blockout part); "Label" titles it.
//
// Without a blockout surface it is in its direction phase: an insertion arrow with an undercut
// preview stands on the blockout model, the blockout parameters show, and "Generate Blockout
// Surface" hands them with the arrow's direction, as one xBlockoutParameters record, to the
// reconstruction, which builds the surface (kind 58).  With a surface it is in its surface phase:
// the parameters hide, "Delete Blockout Surface" shows, and the "Modelation" group's Smooth, Add
// Material, Remove Material and Fill open the volume brush (25-28) on the surface, pressing the
// open one again closing it.  Delete removes the surface and brings a new arrow back.
//
// "Diameter" and "Flat Tool" show while "Anticipate Milling" is on, "Flat Percentage" while Flat
// Tool is on too; the record's tool roundness is 1 - Flat Percentage / 100.
//
// The tool computes nothing itself; it owns at most one sub-tool (the arrow or a brush), which
// gets its input.  Without a blockout model no arrow is made: Generate then asks the
// reconstruction, which says why it cannot, and the direction from the view does nothing.
//
// @warning GUI thread only.

#include "xBlockoutParameters.h"
#include "xILProvisionalBlockoutParams.h"
#include "xModelationParams.h"
#include "xWidget.h"

#include <QString>

#include <memory>
#include <vector>

class xBlockoutReconstruction;
class xInsertDirectionWidget;
class xObject;
class xPicker;

class xILProvisionalBlockoutWidget : public xWidget {
 public:
  // The brush ids of the surface phase.
  static constexpr int kSmoothBrush = 25;
  static constexpr int kAddBrush = 26;
  static constexpr int kRemoveBrush = 27;
  static constexpr int kFillBrush = 28;

  explicit xILProvisionalBlockoutWidget(xObject* params);
  ~xILProvisionalBlockoutWidget() override;

  QString GetTitle() const override { return title; }
  // The blockout parameters; outside the direction phase then "Modelation" and the open brush's.
  ParameterList GetParameterObjects() const override;
  xILProvisionalBlockoutParams* GetParams() const { return params.get(); }
  xModelationParams* GetModelationParams() const { return modelationParams.get(); }
  xBlockoutReconstruction* GetReconstruction() const { return reconstruction; }
  xWidget* GetSubTool() const { return subTool.get(); }
  // The arrow of the direction phase; null outside it.
  xInsertDirectionWidget* GetArrow() const { return arrow; }
  int GetBrushId() const { return brushId; }
  // Before the blockout surface exists (the arrow's phase, or no model to stand it on).
  bool IsDirectionPhase() const;

  // The record Generate hands over: the parameters with the unit direction.
  static xBlockoutParameters MakeSettings(const xILProvisionalBlockoutParams& values, const double direction[3]);

  void GenerateBlockoutSurface();
  void DeleteBlockoutSurface();
  // Opens the brush of id (25-28), or closes the open brush for any other id.
  void SetBrush(int id, bool updateScene);
  void OnViewEvent(xViewWidget* view, int code) override;
  // With no button held the sub-tool's hit test runs on a reset record first, so the arrow lights
  // its head and a press on it drags; the move then goes to the sub-tool with that record.
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  void MakeArrow();
  void DropSubTool();
  void RefreshState();
  void ShowMillingRows(bool anticipate, bool flat);

  std::unique_ptr<xILProvisionalBlockoutParams> params = std::make_unique<xILProvisionalBlockoutParams>();
  std::unique_ptr<xModelationParams> modelationParams = std::make_unique<xModelationParams>();
  std::shared_ptr<xWidget> subTool;
  xInsertDirectionWidget* arrow = nullptr;  // subTool while it is the arrow
  int brushId = 0;
  std::unique_ptr<xPicker> picker;
  xBlockoutReconstruction* reconstruction = nullptr;
  QString title;
  bool middleDown = false;
};
