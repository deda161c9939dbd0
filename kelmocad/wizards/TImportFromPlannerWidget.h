#pragma once
// TImportFromPlannerWidget: "Import From Planner" - the user picks one of the planner's STL-backed
// objects (item types 29, 30, 32 and 33, as the planner scene lists them: present and not
// deleted) and the kind it becomes (47 Model, 48 Model Antagonist, 49 Waxup, 50 Waxup Antagonist,
// 53 Marker Scan; with the chooser hidden the first stays chosen).  ImportObject hands the new
// mesh label (not added) to the caller: made from the object's mesh in the planner-to-CAD frame
// (xKelmoCAD::CreateMeshLabelFromPlannerObject), coloured as its kind and turning about the centre
// of its mesh.
//
// @warning GUI thread only; ImportObject runs a nested event loop.

#include <QDialog>

#include <memory>

class QComboBox;
class QListWidget;
class xMeshLabel;

class TImportFromPlannerWidget : public QDialog {
  Q_OBJECT

 public:
  TImportFromPlannerWidget(bool showKind, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TImportFromPlannerWidget() override;

  // Runs the dialog over its parent; the new label, or null without a document, on cancel,
  // without a chosen object or when the object has no usable mesh.
  std::shared_ptr<xMeshLabel> ImportObject();

 private:
  QListWidget* objects = nullptr;
  QComboBox* kinds = nullptr;
};
