// TVLViewerToolbar: the mode entries of the More menu, ahead of the entries the main toolbar
// answers.
#include "TVLViewerToolbar.h"

#include <QAction>
#include <QMenu>

// Must run before ApplyModeState, which uses the bone analysis and tooth library actions made here
// without checking them.
void TVLViewerToolbar::AddModeActions() {
  QMenu* menu = moreMenu_.get();
  if (!menu) return;
  const auto add = [this, menu](const QString& text, const char* name) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    // Each entry goes directly ahead of the screenshot action, so the order of the calls below is
    // the order in the menu, Viewing Options first.
    menu->insertAction(screenshotAction, action);
    return action;
  };
  viewingOptionsAction = add(tr("Viewing Options"), "viewingOptionsAction");
  boneAnalysisAction = add(tr("Bone Analysis"), "boneAnalysisAction");
  boneAnalysisAction->setCheckable(true);
  assignTeethAction = add(tr("Assign Teeth # \nfor implants"), "assignTeethAction");
  toothLibraryAction = add(tr("Tooth Library"), "toothLibraryAction");
  cprModeAction = add(tr("CPR mode"), "cprModeAction");
  freeModeAction = add(tr("Free mode"), "freeModeAction");
}
