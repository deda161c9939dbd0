#pragma once
// The tool buttons of the multi-tool step panels (freeform, waxup edit): one checkable kit button
// (MakeKitButton) a row, each lending its own parameter bag to the tool it starts, bound by an xToolButtons set
// (a click starts the tool, a click on the running tool's button leaves it, and exactly the
// button of the active tool is checked).
//
// @warning GUI thread only.

#include "TSingleToolStepWidget.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class xObject;
class xToolButtons;

namespace vl::cad {

struct StepToolButton {
  const char* objectName;
  QString text;  // already translated in the panel's context
  int toolId;
  TSingleToolStepWidget::Properties bag;
};

// Makes the buttons as children of `panel`, hands each to `add` in row order (the panel lays it
// out) and returns the set that binds them; the panel owns the set and deletes it before its
// widgets.
std::unique_ptr<xToolButtons> MakeStepToolButtons(QWidget* panel, const std::vector<StepToolButton>& rows,
                                                  const std::function<void(QWidget*)>& add);

// The button of a tool id in the set, and the bag it lends; null for an id the set has no button for.
QAbstractButton* FindToolButton(const xToolButtons& buttons, int toolId);
const xObject* FindToolBag(const xToolButtons& buttons, int toolId);

}  // namespace vl::cad
