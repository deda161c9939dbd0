#pragma once
// TAddReconstructionErrorWidget: the small frameless dialog that tells the user which input a new
// reconstruction still lacks ("Marker has to be imported first." ...) and offers the imports
// that can supply it, one button per bit of the mask: 1 "Import From File", 2 "Import From
// Planner", 4 "Import Teeth As Waxup", 8 "Import Implants".  A button remembers its action and
// closes the dialog; Run then carries the import out (no undo record: the Add New Reconstruction
// dialog that asked starts its own history) and answers whether the scene gained a visible object.
//
// The two mesh imports go through the importer (SetMeshImporter), which answers the new object
// or null: by default a file's mesh (STL) picked in a file dialog, or a planner object picked in
// the planner-object dialog; the imported mesh takes the given kind and its default colour.
//
// @warning GUI thread only; Run runs a nested event loop.

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QToolButton;
class xVisualObject;

class TAddReconstructionErrorWidget : public QDialog {
  Q_OBJECT

 public:
  // The object for action 1 (file) or 2 (planner), or null when the user gave up.
  using MeshImporter = std::function<std::shared_ptr<xVisualObject>(int action, QWidget* parent)>;

  TAddReconstructionErrorWidget(const QString& title, const QString& description, int mask, QWidget* parent,
                                Qt::WindowFlags flags = {});

  // Shows the dialog centred over its parent (the parent dimmed), then runs the chosen import
  // with `kind` for an imported mesh (-1: keep the importer's).  True when the number of visible
  // objects grew; false without a document.
  bool Run(int kind);

  int GetAction() const { return action; }
  void SetMeshImporter(MeshImporter importer) { meshImporter = std::move(importer); }
  // The dialog's own run, replaceable so that tests choose a button without a nested loop.
  void SetExecutor(std::function<void(TAddReconstructionErrorWidget&)> run) { executor = std::move(run); }

  QToolButton* GetButton(int action) const;

 private:
  void Choose(int value);
  static std::shared_ptr<xVisualObject> DefaultImport(int action, QWidget* parent);

  int action = 0;
  QLabel* titleLabel = nullptr;
  QLabel* descriptionLabel = nullptr;
  QToolButton* closeButton = nullptr;
  QToolButton* buttons[4] = {};
  MeshImporter meshImporter;
  std::function<void(TAddReconstructionErrorWidget&)> executor;
};
