#pragma once
// TAnnotations: a text annotation in a 2D view, an arrow and a text.  The user places it with two
// clicks (point 0, the start of the arrow where the text belongs, and point 1, the arrow head),
// then picks or types its text in the "Insert Annotation" dialog (TAnnotationsDlg).  It draws a
// small disc at point 0, the arrow, and, when it has a text, its info box with a faint line from
// point 0 to the box.  Either point can be dragged afterwards; dragging point 0 leaves the text
// where it was (the faint line joins them) until the project is read again.
//
// Project keys: those of the 2D item base, then the text as UTF-8 under prefix + "ANNOTATION_TEXT".
//
// The 2D item collection makes annotations through the maker the main window installs
// (InstallAnnotationMaker), since this class sits above the collection's library.
//
// @warning GUI thread only.
//
// @sa TItem2D, TAnnotationsDlg, TItem2DCollection::SetAnnotationMaker

#include "TItem2D.h"
#include "TObjectType.h"

#include <functional>
#include <memory>

class TAnnotationsDlg;

class TAnnotations : public TItem2D {
  Q_OBJECT

 public:
  TAnnotations();
  ~TAnnotations() override;

  // How the placing click runs the dialog: modally, by default.  Tests put their own answer here.
  using DialogRunner = std::function<void(TAnnotationsDlg& dialog)>;
  static DialogRunner& RunDialog();
  // The collection's maker of annotations, connected to its finish slot.
  static void InstallAnnotationMaker();

  // Kind 1, two points, no dialog, the info box with "(empty)".
  void Reset() override;
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  void SetSelected(int value) override;
  void SaveToXML(CXml* store, const QString& prefix) override;
  void LoadFromXML(CXml* store, const QString& prefix) override;
  void ShowStatusText(int code) override;
  // The dialog, then the base finish, then annotFinish.
  void FinishDrawing() override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;

  // The annotation text (the info box's one line).
  QString GetText() const;
  TAnnotationsDlg* GetDialog() const { return dialog.get(); }

  // The status texts by interaction state; empty for other states.
  static QString StatusText(int code);

 signals:
  void annotFinish(TObjectType type);

 public slots:
  // The info box shows the one line and the views redraw.
  void AddAnnot(QString text);

 private:
  std::unique_ptr<TAnnotationsDlg> dialog;
};
