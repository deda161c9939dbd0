#pragma once
// TAddNewReconstructionWidget: "Add New Reconstruction", the modal frameless dialog in which the
// user starts a reconstruction: its name, the design (TReconstructionDesign: 0 Crown & Bridge,
// 1 Immediate Load Provisional, 2 Bar, 3 Denture, 4 Inlay/Onlay) and the design's workflow
// (TWorkflow, fifteen classes in all with the denture's), the model, the antagonists (objects,
// finished reconstructions' results, None; several are merged), the gingiva, waxup and marker
// scans, the teeth library and, in the embedded chart, the teeth.
//
// The rows follow the design and workflow (OnDesignChanged, OnWorkflowChanged).  An input the
// choice needs and the document lacks (implants, a marker, a waxup) opens the missing-input
// dialog, whose import may supply it on the spot; when nothing came, the combo goes back to its
// first entry.  OK stays disabled, with the reason beside it, while there is no teeth library
// or no model to build on.
//
// The implant-borne provisional designs check the teeth their implants are named after; an
// implant whose name gives no tooth gets a row under the chart to choose its tooth, and OK links
// it to that tooth (xImplantReconstruction::LinkImplantObjects).
//
// OK with a check unmet (no library, model or tooth, one tooth chosen for two implants) says why
// over the dialog and leaves it open with its entries.  ExecAndCreate runs the dialog and, on OK, Create builds the reconstruction
// in one undo group "Add Reconstruction" after clearing the history, so that a single undo
// gives the document back as it was: the merged antagonist, the clones of model and antagonist (their sources
// hidden), the kind changes of waxup and marker, the denture's renamed jaws, the selections and
// the reconstruction, which becomes the active one.  The code of the creation is in
// TAddNewReconstructionWidgetCreate.cpp.
//
// @warning GUI thread only; runs nested event loops.

#include "xISelection.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class TSelectTeethWidget;
class xMeshLabel;
class xReconstruction;
class xReconstructionRecord;

enum TReconstructionDesign { kDesignCrownBridge = 0, kDesignILProvisional = 1, kDesignBar = 2, kDesignDenture = 3,
                             kDesignInlayOnlay = 4 };

class TAddNewReconstructionWidget : public QDialog {
  Q_OBJECT

 public:
  enum TWorkflow {
    kTeethLibrary = 0,
    kWaxup = 1,
    kManualImplant = 2,
    kManualImplantWaxup = 3,
    kImplantLibrary = 4,
    kImplantLibraryWaxup = 5,
    kMockup = 6,
    kDigitalWaxup = 7,
    kEggShell = 8,
    kEggShellWaxup = 9,
    kILWaxup = 10,
    kBarManualImplant = 11,
    kBarImplantLibrary = 12,
    kInlayOnlay = 13
  };

  // Runs the missing-input dialog (title, description, button mask, kind for an imported mesh)
  // and answers whether a visible object was added.
  using MissingInputRunner = std::function<bool(const QString&, const QString&, int, int)>;

  TAddNewReconstructionWidget(QWidget* parent, Qt::WindowFlags flags = {});
  ~TAddNewReconstructionWidget() override;

  // Dims the parent, runs the dialog at 700 x 600 in the middle of the parent and on OK creates.
  void ExecAndCreate();
  // OK closes the dialog only when the creation's checks pass; otherwise the reason is shown over
  // the dialog, which stays open with everything entered.
  void accept() override;
  // The creation OK starts; the new reconstruction, or null when nothing was made (no library,
  // model or tooth: told to the user; a design without that workflow).
  xReconstruction* Create();

  void OnDesignChanged();
  void OnWorkflowChanged();
  void FillModels();
  void FillAntagonists();
  void FillWaxups();
  void FillGingivas();
  void FillMarkers();
  void FillWorkflows();
  // Checks the teeth the implants (kind 51) are named after; an implant whose name is no FDI
  // code (11 ... 48) checks nothing, is named in the note under the chart and gets a row there
  // to choose its tooth among the checked teeth that no numbered implant takes (None at first).
  // True when every implant gave a tooth.
  bool SelectImplantTeeth();
  // The teeth chosen in the rows of the unnumbered implants: implant id -> FDI code; rows left
  // at None are not in it.
  std::map<int, int> ChosenImplantTeeth() const;

  // The record of the design's workflow (null for a pair that does not go together).
  static std::unique_ptr<xReconstructionRecord> MakeReconstruction(int design, int workflow);
  // A copy of the source as a new object of the kind, added with undo and put into `pending`;
  // the source hidden with undo.  Null for a null source.
  static xMeshLabel* CloneObjectAsKind(xMeshLabel* source, int kind, xSelection& pending);

  void SetMissingInputRunner(MissingInputRunner runner) { missingInput = std::move(runner); }
  // The dialog's own run (exec); tests replace it to fill the dialog and answer.
  void SetExecutor(std::function<int(TAddNewReconstructionWidget&)> run) { executor = std::move(run); }

  QLineEdit* GetNameEdit() const { return nameEdit; }
  QComboBox* GetDesignBox() const { return designBox; }
  QComboBox* GetWorkflowBox() const { return workflowBox; }
  QComboBox* GetModelBox() const { return modelBox; }
  QListWidget* GetAntagonistList() const { return antagonistList; }
  QComboBox* GetGingivaBox() const { return gingivaBox; }
  QComboBox* GetWaxupBox() const { return waxupBox; }
  QComboBox* GetMarkerBox() const { return markerBox; }
  QComboBox* GetLibraryBox() const { return libraryBox; }
  TSelectTeethWidget* GetTeethWidget() const { return teethWidget; }
  QPushButton* GetOkButton() const { return okButton; }
  QLabel* GetMissingLabel() const { return missingLabel; }
  QLabel* GetImplantNote() const { return implantNote; }
  // The unnumbered implants' tooth rows, in document order: the implant's id and its combo box.
  const std::vector<std::pair<int, QComboBox*>>& GetImplantToothBoxes() const { return implantToothBoxes; }
  int GetObjectRowCount() const { return objectRows; }

 private:
  void BuildForm();
  void SetRow(const char* name, bool visible);
  bool RequireMarker();
  bool RequireWaxup();
  bool RunMissingInput(const QString& text, int mask, int kind);
  void UpdateOkState();
  // One row per implant (id, text) under the chart; none hides the rows.
  void BuildImplantToothRows(const std::vector<std::pair<int, QString>>& implants);
  // Each row offers None and the checked teeth that no numbered implant takes, keeping its
  // choice while that tooth stays offered.
  void FillImplantToothBoxes();
  // Why OK cannot create (no library, no model, no tooth, two implants given one tooth), empty
  // when it can.
  QString InputProblem() const;
  int CurrentDesign() const;
  int CurrentWorkflow() const;

  QLineEdit* nameEdit = nullptr;
  QComboBox* designBox = nullptr;
  QComboBox* workflowBox = nullptr;
  QComboBox* modelBox = nullptr;
  QListWidget* antagonistList = nullptr;
  QComboBox* gingivaBox = nullptr;
  QComboBox* waxupBox = nullptr;
  QComboBox* markerBox = nullptr;
  QComboBox* libraryBox = nullptr;
  TSelectTeethWidget* teethWidget = nullptr;
  QPushButton* okButton = nullptr;
  QLabel* missingLabel = nullptr;
  QLabel* implantNote = nullptr;
  QWidget* implantTeethRows = nullptr;
  std::vector<std::pair<int, QComboBox*>> implantToothBoxes;
  int objectRows = 0;
  // A required-input check that reruns OnWorkflowChanged is not entered again meanwhile.
  bool checking = false;
  MissingInputRunner missingInput;
  std::function<int(TAddNewReconstructionWidget&)> executor;
};

Q_DECLARE_METATYPE(TReconstructionDesign)
Q_DECLARE_METATYPE(TAddNewReconstructionWidget::TWorkflow)
