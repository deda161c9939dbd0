#include "xQuietWarningsOutputWindow.h"

#include "ThreadLog.h"

#include <vtkObjectFactory.h>

#include <QString>

vtkStandardNewMacro(xQuietWarningsOutputWindow);

std::atomic<int> xQuietWarningsOutputWindow::depth{0};
std::atomic<int> xQuietWarningsOutputWindow::logDepth{0};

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

xQuietWarningsOutputWindow::LogScope::LogScope() {
  Install();
  ++logDepth;
}

xQuietWarningsOutputWindow::LogScope::~LogScope() { --logDepth; }

bool xQuietWarningsOutputWindow::LogInstead(const char* text) {
  if (!IsLogOnly()) return false;
  GlobalLogFromAnyThread(QString::fromUtf8(text ? text : ""));
  return true;
}

void xQuietWarningsOutputWindow::DisplayText(const char* text) {
  if (LogInstead(text)) return;
  if (next) next->DisplayText(text);
}

void xQuietWarningsOutputWindow::DisplayErrorText(const char* text) {
  if (LogInstead(text)) return;
  if (next) next->DisplayErrorText(text);
}

void xQuietWarningsOutputWindow::DisplayWarningText(const char* text) {
  if (LogInstead(text)) return;
  if (!IsQuiet() && next) next->DisplayWarningText(text);
}

void xQuietWarningsOutputWindow::DisplayGenericWarningText(const char* text) {
  if (LogInstead(text)) return;
  if (!IsQuiet() && next) next->DisplayGenericWarningText(text);
}

void xQuietWarningsOutputWindow::DisplayDebugText(const char* text) {
  if (LogInstead(text)) return;
  if (next) next->DisplayDebugText(text);
}
