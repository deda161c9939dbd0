#include "xToolButtons.h"

#include "xCADRuntime.h"
#include "xInputMode.h"

xToolButtons::xToolButtons(Entries list) : entries(std::move(list)) {
  for (const std::shared_ptr<xToolButton>& entry : entries)
    if (entry && entry->button)
      connect(entry->button, &QAbstractButton::clicked, this, [entry] { Clicked(*entry); });
  if (xInputMode* mode = GetInputMode()) {
    mode->xToolChangeEventSource::AddListener(this);
    listening = true;
  }
}

xToolButtons::~xToolButtons() {
  xInputMode* mode = GetInputMode();
  if (mode && listening) mode->xToolChangeEventSource::RemoveListener(this);
}

void xToolButtons::Clicked(const xToolButton& entry) {
  xInputMode* mode = GetInputMode();
  if (!GetDocument() || !mode) {
    // Nothing started: the click must not leave a checkable button looking on.
    if (entry.button) entry.button->setChecked(false);
    return;
  }
  if (entry.toolId != mode->GetToolId()) {
    mode->SetTool(entry.toolId, nullptr, entry.argument.get());
    return;
  }
  // Whatever the switch leaves in the empty argument goes with it.
  xObject empty;
  mode->SetTool(0, nullptr, &empty);
}

void xToolButtons::OnToolChanged(IxToolChangeEvent*, int tool, int) {
  for (const std::shared_ptr<xToolButton>& entry : entries)
    if (entry && entry->button) entry->button->setChecked(entry->toolId == tool);
}
