#pragma once
// TScanAbutmentMarginWidget: the "Margin Lines" step panel of the workflows on scan markers (the
// scan bodies screwed onto the implants): tooth by tooth the user registers each crown's marker.
// "Select Marker" picks the marker's implant library entry in the implant library dialog
// (TImplantLibraryWidget), and the marker's point is picked on the scan in the 3D view with the
// margin lines tool (43, "MarginLineIdx" -1), whose marker registration editor the panel starts
// on the current crown.  With an entry and the required points the panel fits the library
// marker onto the scan (xMarkerRegistration::Register) and moves on to the next row (the last
// wraps to the first); a failed fit is reported and the row stays.  With the type choice every
// tooth is listed and can be made a crown or a pontic (which drops its marker); without it
// pontics are not listed.
//
// The list icons tell a crown whose marker is registered (state 2) from one still to register
// (state 0) and a pontic (state 3).  Without a margin lines tool running (the user chose another
// tool) the buttons still change the tooth and store the entry, and nothing is picked or fitted.
// The panel keeps one copy of the entry chosen last, which preselects the dialog for teeth that
// have none yet.
//
// @warning GUI thread only; the reconstruction must outlive the panel.

#include "IxInputModeEvents.h"
#include "StepTeethList.h"
#include "xToolChangeListening.h"

#include <QWidget>

#include <memory>

class QLabel;
class QListWidget;
class QRadioButton;
class TActiveToolWidget;
class TVLButton;
class xImplantLibraryEntry;
class xMarginLinesWidget;
class xReconstruction;
class xToothInfo;

class TScanAbutmentMarginWidget : public QWidget, public IxToolChangeEvent {
  Q_OBJECT

 public:
  static constexpr int kToolId = 43;

  // `typeChoice` lists every tooth and shows the crown/pontic choice; without it pontics are
  // left out.
  TScanAbutmentMarginWidget(xReconstruction* reconstruction, bool typeChoice, QWidget* parent = nullptr);
  ~TScanAbutmentMarginWidget() override;

  bool HasTypeChoice() const { return typeChoice; }
  const xImplantLibraryEntry* GetLastChosenEntry() const { return lastChosenEntry.get(); }

  // IxToolChangeEvent
  void OnToolChanging(IxToolChangeEvent* sender, int newTool, int oldTool) override;
  void OnToolChanged(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolChangeFinished(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolStateChanged(IxToolChangeEvent* sender) override;

  // "Select Marker": the dialog's entry for the current tooth's registration.
  void SelectMarker();
  // The registration of the current tooth with its entry and points: the fit, then the next row.
  void OnMarkerPointsPicked();

 protected:
  void showEvent(QShowEvent* event) override;
  // The dialog run by SelectMarker: the chosen entry is copied into `chosen` (left empty on a
  // cancel).  Tests put a scripted choice in its place.
  virtual void RunImplantLibraryDialog(const xImplantLibraryEntry* preselected,
                                       std::unique_ptr<xImplantLibraryEntry>& chosen);

 private:
  void BuildForm();
  void FillTeethList();
  void OnToothSelectionChanged();
  void ToggleMarkerRegistration();
  void SetToothType(int type);
  xToothInfo* GetCurrentTooth() const;
  void UpdateToothIcons();
  void UpdateToothControls();

  xReconstruction* reconstruction = nullptr;
  bool typeChoice = true;
  std::unique_ptr<xImplantLibraryEntry> lastChosenEntry;
  vl::cad::ToothStateIcons icons;

  QListWidget* lstTeethList = nullptr;
  QLabel* lblATTitle = nullptr;
  QRadioButton* rbCrown = nullptr;
  QRadioButton* rbPontic = nullptr;
  TVLButton* btnSelectMarker = nullptr;
  TActiveToolWidget* activeToolWidget = nullptr;
  xToolChangeListening listening{this};
};
