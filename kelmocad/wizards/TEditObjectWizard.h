#pragma once
// TEditObjectWizard: the CAD workflow wizard "Edit Object" (page code 36).  Each time it is
// shown it titles the main window's side panel "Edit Object", asks for one mesh object of the document (TSelectObjectToEditWidget), hides every
// other object, shows the chosen one opaque and puts up the mesh edit panel (TModelEditWidget)
// for it; hiding the page takes the panel down and gives the other objects their visibility
// back.  Nothing chosen: chooserCancelled, on which the main window returns to the project
// set-up page.
//
// @warning GUI thread only.

#include "TCADWizard.h"

#include <QPointer>

#include <map>

class QVBoxLayout;
class TModelEditWidget;
class xMeshLabel;
class xVisualObject;

class TEditObjectWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TEditObjectWizard(QWidget* parent);
  ~TEditObjectWizard() override;

  TModelEditWidget* GetEditPanel() const { return editPanel; }
  // Puts up the panel for `label` as a choice on showing does (hides the others); null takes it
  // down and restores them.
  void EditObject(xMeshLabel* label);

 signals:
  void chooserCancelled();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void RemovePanel();
  void RestoreVisibility();

  QVBoxLayout* itemsLayout = nullptr;
  TModelEditWidget* editPanel = nullptr;
  // The visibility each hidden object had, by object id (an object deleted meanwhile is skipped).
  std::map<int, bool> visibility;
};
