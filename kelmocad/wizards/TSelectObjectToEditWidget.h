#pragma once
// TSelectObjectToEditWidget: the modal chooser of the "Edit Object" page: the document's mesh
// objects, those outside any reconstruction under the header "Imported", then one header per
// reconstruction with its first list; headers are bold and cannot be chosen.
//
// Built so far: the list and its buttons; the 3D preview of the highlighted object is not
// there yet.
//
// @warning GUI thread only.

#include <QDialog>

class QListWidget;
class QPushButton;
class xMeshLabel;

class TSelectObjectToEditWidget : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectObjectToEditWidget(QWidget* parent);

  // Fills the list from the document and runs the dialog; the chosen label, or null for none
  // (no document, no object, Cancel, or OK on nothing).
  xMeshLabel* ChooseObject();
  // The object of the first selected row, null for none or a header.
  xMeshLabel* GetSelectedObject() const;
  // Fills the list; false when the document holds no visual object.
  bool FillList();
  QListWidget* GetList() const { return list; }
  QPushButton* GetOkButton() const { return ok; }

 private:
  QListWidget* list = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};
