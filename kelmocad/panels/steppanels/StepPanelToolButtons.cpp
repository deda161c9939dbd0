/*
 * Turns rows of button descriptions into one xToolButtons set and looks up its entries by tool id.
 * The lookups hand out pointers that stay with the set, so callers must not delete them.
 */
#include "StepPanelToolButtons.h"

#include "StepPanelKit.h"
#include "TVLButton.h"
#include "xObject.h"
#include "xToolButtons.h"

namespace vl::cad {

std::unique_ptr<xToolButtons> MakeStepToolButtons(QWidget* panel, const std::vector<StepToolButton>& rows,
                                                  const std::function<void(QWidget*)>& add) {
  xToolButtons::Entries entries;
  for (const StepToolButton& row : rows) {
    TVLButton* button = MakeKitButton(panel, row.objectName, row.text, true);
    add(button);
    // A new bag is filled for each row, so buttons with equal values still share no bag object.
    auto bag = std::make_unique<xObject>();
    for (const auto& [name, value] : row.bag) bag->SetProperty(name, value);
    entries.push_back(std::make_shared<xToolButton>(button, row.toolId, std::move(bag)));
  }
  return std::make_unique<xToolButtons>(std::move(entries));
}

QAbstractButton* FindToolButton(const xToolButtons& buttons, int toolId) {
  // The first match wins: if two rows used one tool id, the later button would not be found.
  for (const auto& entry : buttons.GetEntries())
    if (entry && entry->toolId == toolId) return entry->button;
  return nullptr;
}

const xObject* FindToolBag(const xToolButtons& buttons, int toolId) {
  for (const auto& entry : buttons.GetEntries())
    if (entry && entry->toolId == toolId) return entry->argument.get();
  return nullptr;
}

}  // namespace vl::cad
