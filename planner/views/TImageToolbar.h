#pragma once
// TImageToolbar: the base of the bars over the image panes (the slice, panoramic and 3D views).
// On the button row of TToolbar it holds the image-tools button (it only points the user to the
// right click on the image, which pops the image-tools menu up), the full-screen button with the
// screen menu ("Full Screen View", "Default View") and the capture button.
//
// A capture saves the pane's current picture.  With GUISettings/ScreenCaptureDialog 1 the user
// chooses the file (PNG or BMP, remembered as ImageFormat, the folder as Capture_Image_Folder);
// otherwise the picture is written into a private temporary folder and handed to the host
// program, which is told the file and the study apart; without a host program the user is asked
// for a file after all.  A picture that cannot be written is reported, never dropped silently.
//
// The bar's parent is its pane (a TPresenterWindow); the layout manager is reached through
// TViewServices.
//
// @warning GUI thread only.
//
// @sa TMPRToolbar, TCPRToolbar, TPresenterWindow

#include "TToolbar.h"

#include <QImage>

class QMenu;
class TButton;
class TPresenterWindow;

class TImageToolbar : public TToolbar {
  Q_OBJECT

 public:
  explicit TImageToolbar(QWidget* pane = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TImageToolbar() override;

  QMenu* GetImageToolsMenu() const { return imageToolsMenu; }
  QMenu* GetScreenMenu() const { return screenMenu; }
  TButton* GetImageToolsButton() const { return toolsButton; }
  TButton* GetFullScreenButton() const { return fullScreenButton; }
  TButton* GetCaptureButton() const { return captureButton; }
  bool GetCaptureCheck() const { return captureCheck; }

  // The style every pop-up menu of the view toolbars wears: black items 25 pixels high, grey
  // when selected, grey separators.
  static QString MenuStyleSheet();

  // Saves the pane's current picture to the file (the format from its suffix); false, after a
  // message naming the file, when the pane has no picture or it cannot be written.
  bool SaveCapture(const QString& fileName, const char* format = nullptr);

 public slots:
  void checkState(int state);
  virtual void ExportToXML();
  void SetFullSreen();
  void SetDefaultScreen();
  void SetLargeSreen();
  void CaptureImage();

 protected:
  TPresenterWindow* Pane() const;

 private:
  // The pane's picture; a null image without one.
  QImage PaneImage() const;

  QMenu* imageToolsMenu = nullptr;
  QMenu* screenMenu = nullptr;
  TButton* toolsButton = nullptr;
  TButton* fullScreenButton = nullptr;
  TButton* captureButton = nullptr;
  bool captureCheck = true;
};
