#pragma once
// TEditBarCrossSectionWidget: the modal dialog in which the user edits one cross-section of a
// bar: a standard shape (Square, Circle, Ellipse) sized by its minor and major diameter, or a
// Custom outline drawn from polyline and arc pieces in the cross-section view (view 6), which the
// dialog shows below its four edit buttons while the Custom shape is chosen.  The dialog edits a
// copy of the bar's section; only Apply (the edited index) or Apply To All (every control point)
// hands the copy to the bar, as one undo group "Bar Construction".  An open Custom outline is
// refused with "Cross-Section has to be closed!" and the dialog stays open.
//
// Drawing needs the bar construction tool (tool 66) to be the active tool: it hosts the editor
// of the pieces (xEditCrossSectionWidget).  Without it the Custom shape can be chosen but no view
// and no editing appear.  Leaving the Custom shape, or the dialog, always ends the tool's
// editing and takes view 6 out of the view layout.
//
// Without a working copy (no bar, or no section at the index) the Apply buttons are disabled.
//
// @warning GUI thread only; the bar part must outlive the dialog.

#include <QDialog>

#include <memory>

class QFrame;
class QShowEvent;
class QHideEvent;
class QToolButton;
class QVBoxLayout;
class TVLSettingsSlider;
class xIBarReconstruction;
class xParametricCrossSection;

class TEditBarCrossSectionWidget : public QDialog {
  Q_OBJECT

 public:
  TEditBarCrossSectionWidget(xIBarReconstruction* barPart, int crossSectionIndex, QWidget* parent = nullptr,
                             Qt::WindowFlags flags = Qt::WindowFlags());
  ~TEditBarCrossSectionWidget() override;

  // Runs the dialog over its dimmed parent (700 x 600 in the parent's middle); on acceptance
  // records the undo group and hands the edited section to the bar.
  void Edit();

  // The copy being edited (null when nothing could be loaded).
  xParametricCrossSection* GetWorkingCopy() const { return workingCopy.get(); }
  int GetShapeType() const { return shapeType; }
  int GetApplyToAll() const { return applyToAll; }

  QToolButton* GetShapeButton(int type) const;
  QToolButton* GetAddPolylineButton() const { return btnAddPolyline; }
  QToolButton* GetAddArcButton() const { return btnAddArc; }
  QToolButton* GetRemoveLastButton() const { return btnRemoveLast; }
  QToolButton* GetClearButton() const { return btnClearCrossSection; }
  QToolButton* GetApplyButton() const { return btnApply; }
  QToolButton* GetApplyToAllButton() const { return btnApplyToAll; }
  QToolButton* GetCloseButton() const { return btnX; }
  TVLSettingsSlider* GetMinorSlider() const { return sldMinorDiameter; }
  TVLSettingsSlider* GetMajorSlider() const { return sldMajorDiameter; }
  QFrame* GetStandardShapesFrame() const { return frmStandardShapes; }
  QFrame* GetCustomShapeFrame() const { return frmCustomShape; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildForm();
  void LoadCrossSection();
  void ApplyShapeType();
  void UpdateEditButtons();
  void OnApply(int toAll);
  // Ends the tool's editing of the working copy and takes view 6 away (when this dialog made it).
  void EndCustomEditing();
  void StartCustomEditing();

  xIBarReconstruction* barPart = nullptr;
  int crossSectionIndex = 0;
  int applyToAll = 0;
  int shapeType = 0;
  std::unique_ptr<xParametricCrossSection> workingCopy;
  // The slot the tool's editor reads the section through; it names workingCopy while editing.
  xParametricCrossSection* editSlot = nullptr;
  bool editing = false;

  QToolButton* btnX = nullptr;
  QToolButton* btnSquare = nullptr;
  QToolButton* btnCircle = nullptr;
  QToolButton* btnEllipse = nullptr;
  QToolButton* btnCustom = nullptr;
  QFrame* frmStandardShapes = nullptr;
  QFrame* frmCustomShape = nullptr;
  QVBoxLayout* lytCustomShape = nullptr;
  TVLSettingsSlider* sldMinorDiameter = nullptr;
  TVLSettingsSlider* sldMajorDiameter = nullptr;
  QToolButton* btnAddPolyline = nullptr;
  QToolButton* btnAddArc = nullptr;
  QToolButton* btnRemoveLast = nullptr;
  QToolButton* btnClearCrossSection = nullptr;
  QToolButton* btnApply = nullptr;
  QToolButton* btnApplyToAll = nullptr;
};
