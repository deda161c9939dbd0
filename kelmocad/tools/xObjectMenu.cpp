/*
 * Picks the menu entries by CAD mode and connects each action to the document state, which runs
 * the command when the entry is chosen.
 */
#include "xObjectMenu.h"

#include "xDocumentState.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

// The lookup context is "xPickWidget", so translations of these entries must be filed under that
// name.
QString Tr(const char* text) { return QCoreApplication::translate("xPickWidget", text); }

}  // namespace

bool FillObjectMenu(QMenu& menu, int mode, xDocumentState* state) {
  if (!state) return false;
  if (mode == 3) {
    QObject::connect(menu.addAction(Tr("Toggle Transparency")), &QAction::triggered, state,
                     &xDocumentState::OnToggleTransparency);
    QObject::connect(menu.addAction(Tr("Hide Object")), &QAction::triggered, state,
                     &xDocumentState::OnToggleVisibility);
    return true;
  }
  if (mode == 6 || mode == 7 || mode == 9) {
    const struct {
      const char* text;
      TRepresentation representation;
    } entries[] = {{"Wireframe", kRepresentationEdges}, {"Flat", kRepresentationFlat},
                   {"Shading", kRepresentationSmooth}};
    for (const auto& entry : entries) {
      // Captured by value: the action fires after this loop variable and the table are gone, so a
      // reference would dangle.
      const TRepresentation representation = entry.representation;
      QObject::connect(menu.addAction(Tr(entry.text)), &QAction::triggered, state,
                       [state, representation] { state->OnSetRepresentation(representation); });
    }
    return true;
  }
  return false;
}
