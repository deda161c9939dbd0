/*
 * Creates nine checkable tool buttons, lays them out in two grids with one button between them,
 * and binds each to a tool id and a property bag of its own. The buttons' bags are filled once, in
 * the constructor, whereas the default tool's bag is built again by DefaultBag at every show. Both
 * ways take the chain from TeethChain and leave the property out when that returns null.
 */
#include "TCrownBridgeTeethPlacementWidget.h"

#include "StepPanelKit.h"
#include "TVLButton.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xReconstructionRecord.h"
#include "xToolButtons.h"

#include <QGridLayout>

namespace {

// The library teeth.
constexpr int kCrownKind = 2;

}  // namespace

TCrownBridgeTeethPlacementWidget::TCrownBridgeTeethPlacementWidget(xReconstruction* owner, QWidget* parent)
    : TTelescopicStepWidget({"CrownBridgeTeethPlacementWidget", 5, 827, false, "activeTool"}, {}, owner, parent),
      reconstruction(owner) {
  // The base class receives an empty bag first, because DefaultBag reads the reconstruction
  // member, which is initialised only after the base constructor has run.
  SetProperties(DefaultBag());
  auto button = [this](const char* name, const char* text) {
    return vl::cad::MakeKitButton(this, name, Tr(text), true);
  };
  TVLButton* btnChainMode = button("btnChainMode", QT_TRANSLATE_NOOP("CrownBridgeTeethPlacementWidget", "Chain Mode"));
  TVLButton* btnModifyToothPlacement =
      button("btnModifyToothPlacement", QT_TRANSLATE_NOOP("CrownBridgeTeethPlacementWidget", "Modify Tooth Placement"));
  TVLButton* btnModifyTeethPlacement =
      button("btnModifyTeethPlacement", QT_TRANSLATE_NOOP("CrownBridgeTeethPlacementWidget", "Modify Teeth Placement"));
  TVLButton* btnReorientateTeethWidget = button(
      "btnReorientateTeethWidget", QT_TRANSLATE_NOOP("CrownBridgeTeethPlacementWidget", "Reorientate Teeth Widget"));
  TVLButton* btnSmooth = button("btnSmooth", QT_TRANSLATE_NOOP("CrownBridgeTeethPlacementWidget", "Smooth"));
  TVLButton* btnFill = button("btnFill", QT_TRANSLATE_NOOP("CrownBridgeTeethPlacementWidget", "Fill"));
  TVLButton* btnAdd = button("btnAdd", QT_TRANSLATE_NOOP("CrownBridgeTeethPlacementWidget", "Add Material"));
  TVLButton* btnRemove = button("btnRemove", QT_TRANSLATE_NOOP("CrownBridgeTeethPlacementWidget", "Remove Material"));
  TVLButton* btnLocalGeometryTransform = button(
      "btnLocalGeometryTransform", QT_TRANSLATE_NOOP("CrownBridgeTeethPlacementWidget", "Local Geometry Transform"));

  auto* sculpt = new QGridLayout;
  sculpt->setObjectName(QStringLiteral("gridLayout"));
  AddButtonGrid(sculpt, {{btnSmooth, 0, 0}, {btnFill, 0, 1}, {btnAdd, 1, 0}, {btnRemove, 1, 1}}, 2);
  AddControl(btnLocalGeometryTransform);
  auto* placement = new QGridLayout;
  placement->setObjectName(QStringLiteral("gridLayout_2"));
  AddButtonGrid(placement,
                {{btnModifyToothPlacement, 1, 0},
                 {btnModifyTeethPlacement, 1, 1},
                 {btnReorientateTeethWidget, 2, 0},
                 {btnChainMode, 2, 1}},
                2);

  struct Tool {
    TVLButton* button;
    int toolId;
    bool teeth;  // "ObjectType"
    bool chain;  // "TeethChain"
  };
  // The two flags decide what goes into a button's bag: tool 5 gets "ObjectType" 2 and
  // "TeethChain", tool 8 gets "ObjectType" 2 alone, and tool 7 gets the chain alone.
  const Tool tools[] = {
      {btnChainMode, 7, false, true},
      {btnModifyToothPlacement, 4, true, false},
      {btnModifyTeethPlacement, 5, true, true},
      {btnReorientateTeethWidget, 3, false, true},
      {btnSmooth, 8, true, false},
      {btnFill, 10, true, false},
      {btnAdd, 11, true, false},
      {btnRemove, 12, true, false},
      {btnLocalGeometryTransform, 13, true, false},
  };
  xTeethChain* chain = TeethChain();
  xToolButtons::Entries entries;
  for (const Tool& tool : tools) {
    auto bag = std::make_unique<xObject>();
    if (tool.teeth) bag->SetProperty("ObjectType", kCrownKind);
    if (tool.chain && chain) bag->SetProperty("TeethChain", vl::cad::AddressParam(chain));
    // The bag is moved into its entry, so no two buttons share properties.
    entries.push_back(std::make_shared<xToolButton>(tool.button, tool.toolId, std::move(bag)));
  }
  toolButtons = std::make_unique<xToolButtons>(std::move(entries));
}

TCrownBridgeTeethPlacementWidget::~TCrownBridgeTeethPlacementWidget() = default;

// The dynamic cast yields null for a null reconstruction as well as for one that is no record, so
// callers need only the one null test.
xTeethChain* TCrownBridgeTeethPlacementWidget::TeethChain() const {
  auto* record = dynamic_cast<xReconstructionRecord*>(reconstruction);
  return record ? record->GetTeethChain() : nullptr;
}

TSingleToolStepWidget::Properties TCrownBridgeTeethPlacementWidget::DefaultBag() const {
  Properties bag = {{"ObjectType", kCrownKind}};
  if (xTeethChain* chain = TeethChain()) bag.emplace_back("TeethChain", vl::cad::AddressParam(chain));
  return bag;
}

void TCrownBridgeTeethPlacementWidget::showEvent(QShowEvent* event) {
  // The default tool takes the chain the reconstruction has now, which may have been rebuilt.
  SetProperties(DefaultBag());
  // The bag has to be replaced before this call, since showing the panel starts the default tool
  // with the properties set by then.
  TTelescopicStepWidget::showEvent(event);
}
