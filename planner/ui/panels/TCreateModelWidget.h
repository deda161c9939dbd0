#pragma once
// TCreateModelWidget: the model creation panel (layout 32) on its form createModelUI.  It turns
// the planner's source scan (an open surface scan, TfrmMainForm::CheckScanSource) into the closed
// planner object "model_object" and works on the planner's own objects and views, not on the CAD
// module.  Only three buttons act: "Clear" starts the region drawing again (a new, empty
// selection curve in the 3D view while a source scan exists), "Model Region" says "Please define
// the guide region!", and "Extrude" closes the scan by extruding its rim along the undercut
// display's arrow onto the plane through its tip (TPolyObjectVTK::ExtrudeToBasePlane), replacing
// an older "model_object" and hiding the scan.  The first Extrude makes the display (its arrow
// shown, no shading); dragging the arrow's tip with the right button changes the next one.  "Draw Region" is a check button the main window
// sets; "New Text" starts the CAD module's text tool (39) where the module runs and otherwise
// only toggles; the other buttons and the text field have no action here.
//
// @warning GUI thread only.

#include <QWidget>

#include <memory>

class QToolButton;
namespace Ui {
class createModelUI;
}

class TCreateModelWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TCreateModelWidget(QWidget* parent = nullptr);
  ~TCreateModelWidget() override;

  Ui::createModelUI& Form() const { return *form; }
  // "Draw Region", which the main window checks when the page opens.
  QToolButton* GetDrawRegionButton() const;
  // The first tool button of the panel ("Draw Region").
  QToolButton* GetFirstToolButton() const { return GetDrawRegionButton(); }

 public slots:
  // "Clear": the 3D view's selection curve goes and, with a source scan, a new empty one comes.
  void CancelBiteMarginClick();
  // "Model Region": logs and warns; nothing else.
  void CutRegion();
  // "Extrude": nothing without a source scan with a mesh or without an insertion direction.
  void GenerateModelExtrusion();

 private:
  std::unique_ptr<Ui::createModelUI> form;
};
