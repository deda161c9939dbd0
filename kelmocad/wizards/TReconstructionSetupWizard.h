#pragma once
// TReconstructionSetupWizard: the "Reconstruction Setup" page (layout 37), where the user manages
// the document's reconstructions before a workflow runs.  "Add Reconstruction" opens the Add New
// Reconstruction dialog (once a model or antagonist scan is imported; otherwise "Model has to
// be imported first." and the project set-up page, layout 35, through the planner scene);
// "Delete Reconstruction" and "Select Active Reconstruction" go through the chooser
// TSelectActiveReconstructionWidget.  Below them the active reconstruction (the first of the
// document's reconstruction selection, read anew on every refresh): its kind as the header, a
// grid of its name, its objects by kind and its teeth library, and its teeth in a disabled chart.
//
// The page refreshes when built, shown and whenever the reconstruction selection changes (it
// listens to the document state between the module's start and end); hiding empties the grid.
// Next on the page starts the active reconstruction's wizard (the layout manager's).
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "TToolWidget.h"

class QFrame;
class QGridLayout;
class QLabel;
class TVLButton;
class TSelectTeethWidget;

class TReconstructionSetupWizard : public TToolWidget, public IxReconstructionsChangeEvent {
  Q_OBJECT

 public:
  explicit TReconstructionSetupWizard(QWidget* parent);
  ~TReconstructionSetupWizard() override;

  int GetPageCode() const { return 37; }

  void UpdateActiveReconstructionInfo();

  void OnCADModulStart() override;
  void OnCADModulEnd() override;
  void OnReconstructionsChanged(IxReconstructionsChangeEvent*) override {}
  void OnReconstructionSelectionChanged(IxReconstructionsChangeEvent*) override { UpdateActiveReconstructionInfo(); }

  TVLButton* GetAddButton() const { return addButton; }
  TVLButton* GetDeleteButton() const { return deleteButton; }
  TVLButton* GetSelectButton() const { return selectButton; }
  QLabel* GetKindLabel() const { return kindLabel; }
  QFrame* GetInfoFrame() const { return infoFrame; }
  QGridLayout* GetInfoGrid() const { return infoGrid; }
  TSelectTeethWidget* GetTeethWidget() const { return teeth; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void AddReconstruction();
  void DeleteReconstruction();
  void SelectActiveReconstruction();
  void ClearInfoGrid();
  void ListenToReconstructions(bool on);
  bool HasReconstructions();

  TVLButton* addButton = nullptr;
  TVLButton* deleteButton = nullptr;
  TVLButton* selectButton = nullptr;
  QFrame* headerFrame = nullptr;
  QLabel* kindLabel = nullptr;
  QFrame* infoFrame = nullptr;
  QGridLayout* infoGrid = nullptr;
  TSelectTeethWidget* teeth = nullptr;
  bool listening = false;
};
