#pragma once
// TVolumeOptionsToolBox: the floating "3D OPTIONS" tool box that controls how the planner renders
// its volume in 3D: the whole transfer function (full editor), its inner span (window editor,
// with the width and level boxes), the shading preset, maximum intensity projection, and saving
// the current settings as a volume-rendering template ("<name>.3dv").
//
// The window editor and the row of shading buttons leave the tool box at construction for the
// collapsible 3D view panel, where they stay visible over the 3D view while the tool box is
// hidden.  Every edit goes to the main render window (and the transfer-function edits to the
// layout's second 3D view): interactive renders while a handle is dragged, one high-quality
// render on the release.  The panel mirrors the main render window: whenever a transfer function
// is set there, the main window calls UpdateFromRenderWindow.
//
// The main window reaches it and is reached through TVolumeOptionsHost.  GUI thread only.
//
// ShadeWidget with HoverPoints, TVolumeOptionsToolBox, TThreeDWidget, TBackColorPickerToolbox:
// whole: the transfer-function editor in its curve and window forms, the "3D OPTIONS" panel
// (reached through TVolumeOptionsHost, which the main window implements in
// mainwindow/TfrmMainFormVolumeOptions.cpp; the Volume menu's "3D Options..." and the main
// toolbar's custom 3D button), its compact controls and the user template buttons in the
// collapsible "3D VIEW" panel (TLayoutManager::PlaceViewPanels), the anatomy window editor in
// widgetVolumeOptions, and the "BACKGROUND COLOR" panel (Volume menu, the 3D toolbar's entry);
// the CAD view's background call does nothing while the CAD module never runs.

#include "TVLToolBoxWidget.h"
#include "TVolumeTemplate.h"
#include "Ui_VolumeOptionsForm.h"

#include <QPointer>

#include <functional>
#include <vector>

class ShadeWidget;
class TRenderWindow;

class TVolumeOptionsToolBox : public TVLToolBoxWidget {
  Q_OBJECT
 public:
  explicit TVolumeOptionsToolBox(QWidget* parent);
  ~TVolumeOptionsToolBox() override;

  // Both editors, the window boxes, the shading buttons and the MIP box from the main render
  // window.
  void UpdateFromRenderWindow();

  // An edited curve on one 3D view: at interactive quality while the editor is dragged, at full
  // quality once it is released.
  static void ApplyEditedFunction(TRenderWindow* target, const std::vector<TransferFunctionPoint>& function,
                                  bool released);

  ShadeWidget* FullEditor() const { return fullEditor; }
  ShadeWidget* WindowEditor() const { return windowEditor; }
  Ui_VolumeOptionsForm& Form() { return form; }

  // The template name question ("Save 3D Template"); tests install their own.  Returns the
  // name, or an empty text when the user cancels.
  using NameAsker = std::function<QString()>;
  static NameAsker SetNameAsker(NameAsker asker);

 public slots:
  void optionsChanged();
  void optionsChangedSmall();
  void UpdateWLEditBoxes();
  void saveTemplate();
  void toggleAdvanced();
  void editBoxChange(int value);
  void cmbShadingChange(bool checked);
  void mipChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TRenderWindow* MainWindow() const;
  void SaveTemplateTo(const QString& path);

  Ui_VolumeOptionsForm form;
  QPointer<ShadeWidget> fullEditor;
  QPointer<ShadeWidget> windowEditor;
  QPointer<QWidget> shadingButtons;
};
