#pragma once
// TObjectsTreeListWidget: the CAD module's objects panel at the right edge of the CAD view area in
// the reconstruction layouts: a button bar ("O" shows or hides the tree, "C" the contacts, "KR"
// asks the planner for its layout 26), the document's object tree (TTreeListWidget, at most 200
// pixels tall) and the contact options of the document's contact computation ("Enable",
// "Intersections Only", "Scale" 0 to 5 in steps of 0.05).
//
// While shown (and the module runs) it listens to the contact options, so a change made in any
// other contact panel shows here; its own changes name it as their sender and do not come back.
// Shown again, it reads the options anew.  Owned by its parent.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "TToolWidget.h"

class QCheckBox;
class QFrame;
class TTreeListWidget;
class TVLButton;
class TVLSettingsSlider;
class xComputeContact;

class TObjectsTreeListWidget : public TToolWidget, public IxComputeContactEvent {
  Q_OBJECT

 public:
  static constexpr int kTreeMaxHeight = 200;

  explicit TObjectsTreeListWidget(QWidget* parent);
  ~TObjectsTreeListWidget() override;

  TTreeListWidget* GetTreeList() const { return lstObjectsTreeList; }
  QCheckBox* GetEnableBox() const { return chkEnable; }
  QCheckBox* GetIntersectionsOnlyBox() const { return chkIntersectionsOnly; }
  TVLSettingsSlider* GetScaleSlider() const { return scaleSlider; }
  TVLButton* GetObjectsButton() const { return btnObjects; }
  TVLButton* GetContactsButton() const { return btnComputeContacts; }
  TVLButton* GetLayoutButton() const { return btnKorvandelstrom; }
  QFrame* GetTreeFrame() const { return frmObjectsTree; }
  QFrame* GetContactsFrame() const { return frmContacts; }

  // The panel never follows tool switches.
  void OnCADModulStart() override {}
  void OnCADModulEnd() override;
  void OnComputeContactChanged(IxComputeContactEvent* sender, bool enabled, bool option, float scale) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  static xComputeContact* Contact();
  void BuildForm();

  TVLButton* btnObjects = nullptr;
  TVLButton* btnComputeContacts = nullptr;
  TVLButton* btnKorvandelstrom = nullptr;
  QFrame* frmObjectsTree = nullptr;
  TTreeListWidget* lstObjectsTreeList = nullptr;
  QFrame* frmContacts = nullptr;
  QCheckBox* chkEnable = nullptr;
  QCheckBox* chkIntersectionsOnly = nullptr;
  TVLSettingsSlider* scaleSlider = nullptr;
};
