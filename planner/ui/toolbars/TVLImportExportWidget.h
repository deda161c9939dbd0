#pragma once
// TVLImportExportWidget: the chooser panel the top bars open for "What do you want to import",
// "What do you want to export" and "What do you like to do?": a frameless, translucent panel
// with four large choice buttons, shown over a dimming layer and a dark band that cover the main
// window.
//
// The two cover widgets are children of the panel's parent (not of the panel), placed once from
// the parent's geometry at construction and hidden until ShowOverlay.  Closing the panel removes
// both and emits closingImportExport(); the panel itself stays until its owner deletes it.
//
// Lives on the GUI thread; owned through Qt parenthood.

#include <QPointer>
#include <QWidget>

#include <memory>

class VLImportExporForm;

class TVLImportExportWidget : public QWidget {
  Q_OBJECT
 public:
  // `parent` is the main window the covers lie over.
  explicit TVLImportExportWidget(QWidget* parent);
  ~TVLImportExportWidget() override;

  // Builds the chooser form on the panel (once) and returns it; the panel keeps it.
  VLImportExporForm* CreateUi();
  VLImportExporForm* CreateForm() { return CreateUi(); }
  VLImportExporForm* Form() const { return form_.get(); }
  // Styles the dimming layer "rgba(0, 0, 0,<percent>%)" and the band 92 %, shows both and
  // raises the panel above them.
  void ShowOverlay(int percent);
  void SetOverlayOpacity(int percent) { ShowOverlay(percent); }

  // The covers while they exist (null once the panel was closed).
  QWidget* DimmingLayer() const { return dimming_; }
  QWidget* Band() const { return band_; }

 Q_SIGNALS:
  void closingImportExport();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<VLImportExporForm> form_;
  QPointer<QWidget> dimming_;
  QPointer<QWidget> band_;
};
