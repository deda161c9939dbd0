#pragma once
// TImportFromFileWidget: "Import From File" - the user picks the kind the new mesh object gets and
// where it goes (at the files' own coordinates, or in the frame the data of an object already
// there was in, as the user has moved that object since: xMeshLabel::GetSourceFrame), then
// the mesh files (STL, OBJ, OFF); they are read and merged into one new mesh label by
// ReadMeshFiles, as a progress job.  The dialog adds nothing: ImportMesh hands the label to the
// caller (the project set-up page, the missing-input dialog), which adds it.
//
// Kinds offered: 0 Model, 1 Model Antagonist, 12 Waxup, 15 Gingiva, 13 Generic, 66 Scan Marker;
// with the chooser hidden the first stays chosen.  Reference objects ("Same As"): the document's
// mesh objects of kinds 0, 1, 12, 13, 15, 47-50 and 66, in document order, each by a text of its
// own (ChoiceLabels: a shared name gets the reconstructions holding the object, then a number)
// and carrying its object's id.  Files left out (not readable, empty, broken, of another kind)
// are named in one message through the document's message callback; when none gives triangles
// nothing is made.
//
// @warning GUI thread only; ImportMesh runs nested event loops.

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QToolButton;
class xMeshLabel;

class TImportFromFileWidget : public QDialog {
  Q_OBJECT

 public:
  TImportFromFileWidget(bool showKind, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TImportFromFileWidget() override;

  // Runs the dialog over its parent, then asks for the files; the new label (not added), or null
  // without a document, on cancel, without files or when no file gave triangles.
  std::shared_ptr<xMeshLabel> ImportMesh();

  // 0 keep the files' coordinates (the start), 1 the chosen reference object's frame.
  int GetPositionMode() const { return positionMode; }
  void UpdatePositionMode();

  // How the files are asked for (tests answer here); the default is the open-files dialog.
  using FileChooser = std::function<QStringList(QWidget* parent, const QString& caption, const QString& filter)>;
  void SetFileChooser(FileChooser chooser) { chooseFiles = std::move(chooser); }

 private:
  void SetPositionMode(int mode);

  QComboBox* kinds = nullptr;
  QComboBox* sameAs = nullptr;
  QToolButton* keepPosition = nullptr;
  QToolButton* sameAsButton = nullptr;
  int positionMode = 0;
  FileChooser chooseFiles;
};
