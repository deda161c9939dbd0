#pragma once
// xCrownBridgeShrinkingWidget: the tool that shrinks the crowns of the reconstruction named by the
// property "Reconstruction" (tool id 54, "Shrinking").  It hosts one of two ways of shrinking,
// chosen with "Full Shrink" and "Partial Shrink" (exactly the current one's state is on): the full
// shrinking (xCrownBridgeFullShrinkingWidget) or the partial one
// (xCrownBridgePartialShrinkingWidget), whose panel follows its own.  It opens on the partial way
// when the shrinks have partial parts.  Choosing a way, the current one too, empties every
// shrink's result and drops every partial part.  Either way is handed the tooth of each shrink and
// why it must not be made (a crown its merge left open), so both name a refused tooth alike and
// leave it unshrunk.  The view input goes to the way shown.
//
// @warning GUI thread only.

#include "xCrownBridgeShrinkingParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>
#include <vector>

class xCrownBridgeReconstruction;
class xCrownShrink;
class xObject;

class xCrownBridgeShrinkingWidget : public xWidget {
 public:
  explicit xCrownBridgeShrinkingWidget(xObject* params);
  ~xCrownBridgeShrinkingWidget() override;

  QString GetTitle() const override { return QObject::tr("Shrinking"); }
  ParameterList GetParameterObjects() const override;
  xCrownBridgeShrinkingParams* GetParams() const { return crownBridgeShrinkingParams.get(); }
  // True for the partial way.
  bool IsPartial() const { return partial; }
  xWidget* GetSubTool() const { return subTool.get(); }
  const std::vector<xCrownShrink*>& GetShrinks() const { return shrinks; }

  // Discards every result and partial part and shows the way chosen.
  void SetShrinkMode(bool partialMode);
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  void MakeSubTool(bool partialMode);
  // The FDI name of each shrink's tooth in the list's order, empty where none is found.
  std::vector<QString> ToothNames() const;
  // Why each shrink of the list must not be made (UnclosedCrownRefusal of its tooth), in order.
  std::vector<QString> Refusals() const;

  std::unique_ptr<xCrownBridgeShrinkingParams> crownBridgeShrinkingParams =
      std::make_unique<xCrownBridgeShrinkingParams>();
  xCrownBridgeReconstruction* reconstruction = nullptr;
  std::vector<xCrownShrink*> shrinks;
  std::shared_ptr<xWidget> subTool;
  bool partial = false;
};
