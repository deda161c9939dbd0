/*
 * Keeps one label per tooth in a map keyed by the address of the tooth record. Ensure fills the
 * map, and Show only moves labels that Ensure has already made, so a tool calls Ensure for its
 * teeth first. A new label starts hidden.
 */
#include "xToothNumberLabels.h"

#include "xCADRuntime.h"
#include "xToothInfo.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkTextActor.h>
#include <vtkTextProperty.h>

namespace {

// RGB 0, 79, 0.
constexpr double kLabelColour[3] = {0.0, 79.0 / 255.0, 0.0};

}  // namespace

xToothNumberLabels::~xToothNumberLabels() {
  // The actors are reached through the labels, so they leave the views before the map member is
  // destroyed.
  if (xViewLayout* layout = GetViewLayout())
    for (auto& entry : labels) layout->RemovePropFromAllViews(entry.second->GetActor());
}

xToothNumberLabel* xToothNumberLabels::Ensure(const xToothInfo& tooth, xViewWidget* view) {
  auto& slot = labels[&tooth];
  if (!slot) {
    slot = std::make_unique<xToothNumberLabel>();
    slot->SetTooth(tooth.GetFDIName().toInt());
    slot->GetActor()->GetTextProperty()->SetColor(kLabelColour[0], kLabelColour[1], kLabelColour[2]);
    slot->SetVisible(false);
    if (view) view->AddPropPlain(slot->GetActor(), 0);
  }
  return slot.get();
}

xToothNumberLabel* xToothNumberLabels::Find(const xToothInfo* tooth) const {
  const auto it = labels.find(tooth);
  return it == labels.end() ? nullptr : it->second.get();
}

void xToothNumberLabels::HideAll() {
  for (auto& entry : labels) entry.second->SetVisible(false);
}

void xToothNumberLabels::Show(const xToothInfo* tooth, const double world[3], xViewWidget* view) {
  xToothNumberLabel* label = Find(tooth);
  if (!label || !view) return;
  label->SetAnchor(world);
  // Placed before it is made visible, so the label does not appear at its former position.
  label->Place(view->GetRenderer());
  label->SetVisible(true);
}
