#pragma once
// TSelectObjectToEditWidget: the modal chooser of the "Edit Object" page: the document's mesh
// objects grouped as the objects tree groups them - those outside any reconstruction under the
// header "Imported", each row the object's name, then one header per reconstruction, its name,
// with the objects imported into it, each row the object's kind - and a 3D preview of the
// highlighted object.  Headers are bold and cannot be chosen.
//
// The preview shows a copy of the object in a standalone view (no part in the document's view
// events), so the document's objects are never touched by it.  While the chooser runs, a dimming
// overlay covers its parent; the dialog sits at the parent's middle, 1000 x 600, placed from the
// parent's size alone.
//
// @warning GUI thread only.

#include <QDialog>

#include <memory>

class QListWidget;
class QPushButton;
class QToolButton;
class x3DViewWidget;
class xMeshLabel;

class TSelectObjectToEditWidget : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectObjectToEditWidget(QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TSelectObjectToEditWidget() override;

  // Fills the list from the document and runs the dialog; the chosen label, or null for none
  // (no document, no object, Cancel, the close button, or OK on nothing).
  xMeshLabel* ChooseObject();
  // The object of the first selected row, null for none or a header.
  xMeshLabel* GetSelectedObject() const;
  // Fills the list (row 1 current); false when the document holds no visual object.
  bool FillList();
  // Puts the dialog at the parent's middle: (width / 2 - 500, height / 2 - 300), 1000 x 600.
  void PlaceOverParent();
  // The preview of the selected object: a copy shown in the preview view; cleared first.
  void ShowPreview();
  void ClearPreview();

  QListWidget* GetList() const { return list; }
  QPushButton* GetOkButton() const { return ok; }
  QPushButton* GetCancelButton() const { return cancel; }
  QToolButton* GetCloseButton() const { return close; }
  x3DViewWidget* GetPreview() const { return preview; }
  // The copy the preview shows; null when none is shown.
  xMeshLabel* GetPreviewObject() const { return previewObject.get(); }

 private:
  void BuildForm();

  QListWidget* list = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QToolButton* close = nullptr;
  x3DViewWidget* preview = nullptr;
  std::shared_ptr<xMeshLabel> previewObject;
};
