// The implant tool box's displays: sleeves, guide parts and model tools on all implants, and the
// scan model and prosthesis objects shown, hidden, removed or loaded from a file.
#include "TfrmMainForm.h"

#include "GlobalSettings.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TObjectType.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Displays are switched through the item collection and the views then redrawn; an object to be
// shown that is not there yet is loaded from a picked file. All windows share this one chooser,
// and while it is empty Qt's own file dialog opens instead.
TfrmMainForm::ModelFileChooser& Chooser() {
  static TfrmMainForm::ModelFileChooser chooser;
  return chooser;
}

}  // namespace

void TfrmMainForm::SetModelFileChooser(ModelFileChooser chooser) { Chooser() = std::move(chooser); }

void TfrmMainForm::showGuideSleevesCBSlot(int whatToModify, int show, bool redraw) {
  if (!tItem3DCollection) return;
  const bool build = show != 0;
  switch (whatToModify) {
    case 0: tItem3DCollection->ShowSleeves(build); break;
    case 1: tItem3DCollection->ShowGuideParts(build, false); break;
    case 2: tItem3DCollection->ShowModelTools(build, false); break;
    default: break;
  }
  // Runs after the switch so that it sees the parts just shown; switching off skips it.
  if (build) tItem3DCollection->CheckCollisions(nullptr, 1);
  if (redraw) RedrawAllViews();
}

// Works on the first undeleted item whose type equals modelName: -1 deletes it, 0 hides it, any
// other value shows it or, if there is none, loads one. Returns 0 without a collection, on a
// cancelled pick or a failed import; deleting or hiding an absent object still returns 1.
int TfrmMainForm::SetImplantSTLModelVisibility(int visible, int modelName, QString modelText, int transparency) {
  if (!tItem3DCollection) return 0;
  const auto find = [this, modelName]() -> TObject3D* {
    for (int i = 0; i < tItem3DCollection->GetCount(); ++i) {
      TObject3D* item = tItem3DCollection->GetItem(i);
      if (item && item->GetType() == modelName && !item->IsDeleted()) return item;
    }
    return nullptr;
  };
  TObject3D* model = find();
  int result = 1;
  if (visible == -1) {
    if (model) tItem3DCollection->DeleteItemIndex(tItem3DCollection->IndexOf(model), 1);
  } else if (visible == 0) {
    if (model) model->SetVisible(0);
  } else if (model) {
    model->SetVisible(1);
  } else {
    QString start = ReadSettingString("MainSettings", "VL_FOLDER", "");
    if (start.isEmpty()) start = ReadSettingString("Implant", "ObjectsPath", QDir::homePath() + "/Desktop");
    const QString filter = tr("3D Files (*.stl *.obj *.off)");
    const QString file = Chooser() ? Chooser()(modelText, start, filter)
                                   : QFileDialog::getOpenFileName(this, modelText, start, filter);
    result = 0;
    if (!file.isEmpty()) {
      // Named and coloured by its kind (a model by its jaw, a prosthesis as such).
      if (ImportObjectFile(QFileInfo(file).completeBaseName(), modelName, _MESH_OBJECT, file, 1)) {
        OnChangeItemCount(1);
        result = 1;
      }
    }
    // The pointer was null before the import, so search again to let the opacity step reach the
    // new object.
    model = find();
  }
  // The -1 test keeps the pointer of an item just deleted from being used; a negative transparency
  // leaves the opacity unchanged.
  if (model && visible != -1 && transparency >= 0)
    if (auto* mesh = dynamic_cast<TImplant*>(model)) mesh->SetOpacity(transparency);
  RedrawAllViews();
  return result;
}
