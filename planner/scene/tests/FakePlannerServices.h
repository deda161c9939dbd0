#pragma once
// A main window for the scene tests: records what the objects and collections ask of it and
// answers from its own settings.  Installed for its lifetime.

#include "TPlannerServices.h"
#include "TUndoObject.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class TMeasurementPanel;
class TPresenterWindow;

namespace scenetest {

class FakePlannerServices : public TPlannerServices {
 public:
  FakePlannerServices() { previous = SetPlannerServices(this); }
  ~FakePlannerServices() override { SetPlannerServices(previous); }
  FakePlannerServices(const FakePlannerServices&) = delete;
  FakePlannerServices& operator=(const FakePlannerServices&) = delete;

  // ---- settings ------------------------------------------------------------------------------
  bool hasLayoutManager = true;
  int layoutType = 0;
  std::map<int, TPresenterWindow*> windows;  // by image type
  TPresenterWindow* window3D = nullptr;
  QFont overlayFont{"Sans", 11};
  int displayMode = 0;
  TMeasurementPanel* measurementPanel = nullptr;

  // ---- records -------------------------------------------------------------------------------
  int mouseHandled = 0;
  int selectionChanges = 0;
  int itemCountChanges = 0;
  int undoInformationWithoutObject = 0;
  std::vector<TUndoObject*> undoInformationObjects;
  QStringList status;
  QStringList removedNames;
  QStringList removedBookmarks;
  int clearedNames = 0;
  std::vector<TObject3D*> forgotten;
  std::vector<TPresenterWindow*> draws;  // null: every window
  std::vector<TPresenterWindow*> closedToolPanels;
  int refreshes = 0;
  int renderWindowRenders = 0;
  int presenter3DRenders = 0;
  std::vector<int> progress;
  QStringList addedNames;
  QStringList bookmarks;
  std::vector<int> bookmarkTypes;
  std::vector<TPresenterWindow*> measurementToolbars;
  int finishSculptingCalls = 0;
  // Undo steps: the object and text of each start, the index and flag of each end.  With
  // snapshotOnUndoStart a start takes the object's snapshot, as the main window does, and
  // returns its index (else 0).
  std::vector<std::pair<TUndoObject*, QString>> undoStarts;
  std::vector<std::pair<int, int>> undoEnds;
  bool snapshotOnUndoStart = false;

  QWidget* GetMainWindow() override { return nullptr; }
  int StartUndoOperation(TUndoObject* object, const QString& text, int flag) override {
    undoStarts.push_back({object, text});
    return snapshotOnUndoStart && object ? object->SaveUndoState(flag) : 0;
  }
  int EndUndoOperation(int index, int itemSetChanged) override {
    undoEnds.push_back({index, itemSetChanged});
    return 1;
  }
  void UpdateUndoInformation(TUndoObject* object) override {
    if (object) {
      undoInformationObjects.push_back(object);
    } else {
      ++undoInformationWithoutObject;
    }
  }
  void ShowStatusMessage(QString text) override { status << text; }
  void OnChangeItemCount(int) override { ++itemCountChanges; }
  void onSelectionChange() override { ++selectionChanges; }
  QFont GetOverlayFont() override { return overlayFont; }
  QFont GetViewTextFont() override { return overlayFont; }
  QFont GetLabelFont() override { return overlayFont; }
  int GetMouseHandled() override { return mouseHandled; }
  void SetMouseHandled(int flag) override { mouseHandled = flag; }
  void AddItemName(const QString& name) override { addedNames << name; }
  void RemoveItemName(const QString& name) override { removedNames << name; }
  void ClearItemNames() override { ++clearedNames; }
  void AddBookmarkForItem(const QString& name) override { bookmarks << name; }
  void RemoveBookmarkOfItem(const QString& name) override { removedBookmarks << name; }
  void ForgetObject(TObject3D* object) override { forgotten.push_back(object); }
  void SetProgress(int percent) override { progress.push_back(percent); }
  void RequestRenderWindowRender() override { ++renderWindowRenders; }
  bool HasLayoutManager() override { return hasLayoutManager; }
  int GetLayoutType() override { return layoutType; }
  TPresenterWindow* GetPresenterWindow(int type, int) override {
    const auto found = windows.find(type);
    return found == windows.end() ? nullptr : found->second;
  }
  TPresenterWindow* Get3DPresenterWindow() override { return window3D; }
  int highQualityTimerStarts = 0;
  void Start3DViewHighQualityTimer() override { ++highQualityTimerStarts; }
  void Draw(TPresenterWindow* window) override { draws.push_back(window); }
  void RefreshVisibleWindows() override { ++refreshes; }
  void CloseToolPanel(TPresenterWindow* window) override { closedToolPanels.push_back(window); }
  void Request3DPresenterRender() override { ++presenter3DRenders; }
  void SetNewestBookmarkType(int type) override { bookmarkTypes.push_back(type); }
  int GetDisplayMode() override { return displayMode; }
  void ShowMeasurementToolbar(TPresenterWindow* window, int) override {
    measurementToolbars.push_back(window);
  }
  void FinishSculpting() override { ++finishSculptingCalls; }
  int cancelSculptingCalls = 0;
  // Runs inside CancelSculpting, as the main window deletes the sculpting item there.
  std::function<void()> onCancelSculpting;
  void CancelSculpting() override {
    ++cancelSculptingCalls;
    if (onCancelSculpting) onCancelSculpting();
  }
  int brushSize = 30;
  int GetBrushSize() override { return brushSize; }
  TMeasurementPanel* GetMeasurementPanel() override { return measurementPanel; }
  // The main window's 3D render window (not owned); null: none.
  TRenderWindow* renderWindow = nullptr;
  TRenderWindow* GetRenderWindow() override { return renderWindow; }
  // The main window's 3D item collection (not owned); null: none.
  TItem3DCollection* item3DCollection = nullptr;
  TItem3DCollection* GetItem3DCollection() override { return item3DCollection; }
  // The main window's control collection (not owned); null: none.
  TControl3DCollection* viewControls = nullptr;
  TControl3DCollection* GetViewControls() override { return viewControls; }
  // The guide-marker frame handed out for guideMarker (position, vertical, tangent, cross).
  const TObject3D* guideMarker = nullptr;
  double guideMarkerFrame[4][3] = {};
  bool GetGuideMarkerFrame(const TObject3D* implant, double position[3], double vertical[3], double tangent[3],
                           double cross[3]) override {
    if (!implant || implant != guideMarker) return false;
    double* out[4] = {position, vertical, tangent, cross};
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 3; ++k) out[i][k] = guideMarkerFrame[i][k];
    return true;
  }
  // What an implant's selection and placement read, and what they ask for.
  TWidget3D* view3D = nullptr;
  TWidget3D* GetMain3DView() override { return view3D; }
  bool implantLayout = false;
  bool IsImplantLayout() override { return implantLayout; }
  bool guideView = false;
  bool IsGuideView() override { return guideView; }
  // The guide-tool library stores by kind (not owned); null: none.
  QSettings* toolLibraries[4] = {nullptr, nullptr, nullptr, nullptr};
  QSettings* GetToolLibrary(int kind) override {
    return kind >= 0 && kind < 4 ? toolLibraries[kind] : nullptr;
  }
  bool sleeveAnnotationChecked = false;
  bool IsSleeveAnnotationChecked() override { return sleeveAnnotationChecked; }
  bool panorama = false;
  double panoramicAngle = 0;
  bool GetPanoramicFrameAngle(double* angle) override {
    if (panorama && angle) *angle = panoramicAngle;
    return panorama;
  }
  int partView = 0;
  int GetImplantPartView() override { return partView; }
  bool hasCamera = false;
  double cameraDirection[3] = {0, 0, -1};
  bool GetCameraDirection(double out[3]) override {
    for (int i = 0; i < 3; ++i) out[i] = cameraDirection[i];
    return hasCamera;
  }
  std::vector<int> toolModes;
  void Set3DToolMode(int mode) override { toolModes.push_back(mode); }
  std::vector<TObject3D*> centredOn;
  void CenterCoordinateSystemOn(TObject3D* object) override { centredOn.push_back(object); }
  std::vector<std::pair<TImplant*, int>> implantSelections;
  void ImplantSelectionChanged(TImplant* implant, int selected) override {
    implantSelections.push_back({implant, selected});
  }
  // Report pictures asked for, in order; the hook (when set) answers and may write the store.
  std::vector<TPresenter2D*> reportPresenters;
  std::function<bool(TPresenter2D*, CXml*, const QString&, const QString&)> onReportImage;
  bool SaveReportImage(TPresenter2D* presenter, CXml* store, const QString& imagesPrefix,
                       const QString& objectsPrefix) override {
    reportPresenters.push_back(presenter);
    return onReportImage ? onReportImage(presenter, store, imagesPrefix, objectsPrefix) : true;
  }

  // The report pass: the capture flag with every value set, and the data folder (empty: the
  // application's).
  int reportCapture = 0;
  std::vector<int> reportCaptureValues;
  int GetReportCaptureFlag() override { return reportCapture; }
  void SetReportCaptureFlag(int flag) override {
    reportCapture = flag;
    reportCaptureValues.push_back(flag);
  }
  QString plannerDataFolder;
  QString GetPlannerDataFolder() override { return plannerDataFolder; }

 private:
  TPlannerServices* previous = nullptr;
};

}  // namespace scenetest
