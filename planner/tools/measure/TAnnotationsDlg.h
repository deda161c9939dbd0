#pragma once
// TAnnotationsDlg: the "Insert Annotation" dialog.  The user types the annotation's text or picks
// it from the text templates, a list kept in "annotations.dat" in the planner's data folder (one
// template a line).  "OK" hands the text over (returnValue) and closes the dialog.
//
// A template file that is missing leaves the list empty; one that cannot be read or written is
// reported, and the list in the dialog stays as the user left it.  A template holding a line
// break cannot be kept in the one-line-a-template file: it is refused with a message rather than
// split into several templates.
//
// @warning GUI thread only.
//
// @sa TAnnotations, TTreeWidget

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;
class TTreeWidget;

class TAnnotationsDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TAnnotationsDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TAnnotationsDlg() override;

  // The template file: "annotations.dat" in the data folder.
  static QString TemplateFile();

  QPlainTextEdit* GetTextEdit() const { return mainTextEdit; }
  TTreeWidget* GetTree() const { return tree; }
  QPushButton* GetOkButton() const { return okButton; }
  QPushButton* GetSaveButton() const { return saveButton; }
  QPushButton* GetDeleteButton() const { return deleteButton; }

 signals:
  void returnValue(QString text);

 public slots:
  void addToTree();
  void removeFromTree();
  void finished();
  void updateCurrent(QTreeWidgetItem* item, int column);

 private:
  // Writes the list to the template file; false after a message when it could not.
  bool SaveTemplates();

  QPlainTextEdit* mainTextEdit = nullptr;
  QPushButton* okButton = nullptr;
  TTreeWidget* tree = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* deleteButton = nullptr;
};
