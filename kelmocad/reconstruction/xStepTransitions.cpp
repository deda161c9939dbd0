/*
 * Each helper looks up the runtime's current object at every call and, when there is none, does
 * nothing or answers yes.
 */
#include "xStepTransitions.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"

#include <QMessageBox>

void SwitchCADToolOff() {
  if (xInputMode* mode = GetInputMode()) mode->SetTool(0);
}

void UpdateCADViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

bool AskAnticipateMinimalThickness(const QString& question, const QString& title) {
  xDocument* document = GetDocument();
  if (!document || !document->ask) return true;
  return document->ask(question, title, true) != QMessageBox::No;
}

// An empty text opens no box, so callers may pass their problem text on untested; the answer is
// dropped.
void TellStepProblem(const QString& text, const QString& title) {
  xDocument* document = GetDocument();
  if (document && document->ask && !text.isEmpty()) document->ask(text, title, false);
}
