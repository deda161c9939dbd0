#include "TPlannerServices.h"

#include <QApplication>

namespace {

// Answers while no main window is installed: a planner without windows.
class TNoPlannerServices final : public TPlannerServices {
 public:
  QWidget* GetMainWindow() override { return nullptr; }
  // Index -1 means no step was opened, and EndUndoOperation answers 0 for whatever index it is
  // given.
  int StartUndoOperation(TUndoObject*, const QString&, int) override { return -1; }
  int EndUndoOperation(int, int) override { return 0; }
  void UpdateUndoInformation(TUndoObject*) override {}
  void ShowStatusMessage(QString) override {}
  void OnChangeItemCount(int) override {}
  void onSelectionChange() override {}
  QFont GetOverlayFont() override { return QApplication::font(); }
  QFont GetViewTextFont() override { return QApplication::font(); }
  QFont GetLabelFont() override { return QApplication::font(); }
  int GetMouseHandled() override { return mouseHandled; }
  void SetMouseHandled(int flag) override { mouseHandled = flag; }
  void AddItemName(const QString&) override {}
  void RemoveItemName(const QString&) override {}
  void ClearItemNames() override {}
  void AddBookmarkForItem(const QString&) override {}
  void RemoveBookmarkOfItem(const QString&) override {}
  void ForgetObject(TObject3D*) override {}
  void SetProgress(int) override {}
  void RequestRenderWindowRender() override {}
  bool HasLayoutManager() override { return false; }
  int GetLayoutType() override { return 0; }
  TPresenterWindow* GetPresenterWindow(int, int) override { return nullptr; }
  TPresenterWindow* Get3DPresenterWindow() override { return nullptr; }
  void Draw(TPresenterWindow*) override {}
  void RefreshVisibleWindows() override {}
  void CloseToolPanel(TPresenterWindow*) override {}
  void Request3DPresenterRender() override {}

 private:
  int mouseHandled = 0;
};

// Returns a reference so the setter can assign through it; the local static is initialised even
// when called during another file's static initialisation.
TPlannerServices*& Installed() {
  static TPlannerServices* services = nullptr;
  return services;
}

}  // namespace

TPlannerServices& PlannerServices() {
  static TNoPlannerServices none;
  TPlannerServices* services = Installed();
  return services ? *services : none;
}

TPlannerServices* SetPlannerServices(TPlannerServices* services) {
  TPlannerServices* previous = Installed();
  Installed() = services;
  return previous;
}
