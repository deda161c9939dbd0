#include "xQuietWarningsOutputWindow.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(xQuietWarningsOutputWindow);

std::atomic<int> xQuietWarningsOutputWindow::depth{0};

void xQuietWarningsOutputWindow::Install() {
  vtkOutputWindow* current = vtkOutputWindow::GetInstance();
  if (xQuietWarningsOutputWindow::SafeDownCast(current)) return;
  const auto quiet = vtkSmartPointer<xQuietWarningsOutputWindow>::New();
  quiet->next = current;
  vtkOutputWindow::SetInstance(quiet);
}

xQuietWarningsOutputWindow::Scope::Scope() {
  Install();
  ++depth;
}

xQuietWarningsOutputWindow::Scope::~Scope() { --depth; }

void xQuietWarningsOutputWindow::DisplayText(const char* text) {
  if (next) next->DisplayText(text);
}

void xQuietWarningsOutputWindow::DisplayErrorText(const char* text) {
  if (next) next->DisplayErrorText(text);
}

void xQuietWarningsOutputWindow::DisplayWarningText(const char* text) {
  if (!IsQuiet() && next) next->DisplayWarningText(text);
}

void xQuietWarningsOutputWindow::DisplayGenericWarningText(const char* text) {
  if (!IsQuiet() && next) next->DisplayGenericWarningText(text);
}

void xQuietWarningsOutputWindow::DisplayDebugText(const char* text) {
  if (next) next->DisplayDebugText(text);
}
