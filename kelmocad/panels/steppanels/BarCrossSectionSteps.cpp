/*
 * Changes a bar's cross section with undo, and gives the dialogs around it their messages and
 * style sheet. The undo manager, input mode and document state are looked up on each call, and a
 * missing one just skips its step. The bar itself is changed either way once the index is valid.
 */
#include "BarCrossSectionSteps.h"

#include "CADDialogFrame.h"

#include "xBarConstructionWidget.h"
#include "xBarUndo.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xIBar.h"
#include "xInputMode.h"
#include "xUndoManager.h"

#include <QObject>

namespace vl::cad {

bool ApplyBarCrossSection(xIBar& bar, int index, const xParametricCrossSection& section, bool toAll) {
  // With four control points 0 to 3 pass. The check holds for toAll as well, although the index is
  // not used there.
  if (index < 0 || index >= static_cast<int>(bar.ControlPoints.size())) return false;
  // The record must be made before the section is set, because it holds the bar as it is at this
  // moment. release() gives up the unique pointer's hold and passes the bare record on.
  if (xUndoManager* undo = GetUndoManager())
    undo->AddUndoGroup(&bar, bar.CreateUndo().release(), QObject::tr("Bar Construction").toStdString(), 2);
  if (toAll)
    bar.SetCrossSectionForAll(section);
  else
    bar.SetCrossSection(index, section);
  // The running tool may be another one or be working on a different bar, so it is redrawn only
  // when it holds this very bar.
  if (xInputMode* mode = GetInputMode())
    if (auto* tool = dynamic_cast<xBarConstructionWidget*>(mode->GetActiveWidget()); tool && tool->GetBar() == &bar)
      tool->ShowBar();
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
  return true;
}

QMessageBox::StandardButton TellUser(const QString& text, const QString& title, bool question) {
  xDocument* document = GetDocument();
  if (!document || !document->ask) return QMessageBox::No;
  return document->ask(text, title, question);
}

QString CrossSectionDialogStyleSheet() {
  return ReconstructionDialogStyleSheet() +
         QStringLiteral(
             "QToolButton{ background-color: #323232; color: #ffffff; border: 1px solid #646464; padding: 3px 12px;"
             " min-height: 24px; }"
             "QToolButton:hover{ border: 1px solid #ffffff; }"
             "QToolButton:checked, QToolButton:pressed{ border: 1px solid #ff8c3c; color: #ff8c3c; }"
             "QToolButton:disabled{ color: #646464; border: 1px solid #3c3c3c; }"
             "QToolButton[closeXButton=true]{ background: transparent; border: none; min-height: 0; padding: 0; }");
}

}  // namespace vl::cad
