/*
 * Gives an image pane three buttons, for image tools, screen size and picture capture. The bar
 * stores no pane pointer of its own; it asks its parent widget at each use. Size changes go
 * through the view services, while a capture flows from the pane to a file or a host program.
 */
#include "TImageToolbar.h"

#include "CaptureSaving.h"
#include "GlobalSettings.h"
#include "MenuActions.h"
#include "TButton.h"
#include "TPresenterWindow.h"
#include "TViewServices.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>

namespace {

QString Icon30(const char* name) {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/30x30/") + QLatin1String(name);
}

}  // namespace

TImageToolbar::TImageToolbar(QWidget* pane, Qt::WindowFlags flags) : TToolbar(pane, flags) {
  toolsButton = AppendButton(new TButton(Icon30("small-tools-up.png"), Icon30("small-tools-down.png"), this));
  toolsButton->setObjectName(QStringLiteral("imageToolsButton"));
  toolsButton->setToolTip(tr("Image Tools (Right Click on the Image)"));
  fullScreenButton =
      AppendButton(new TButton(Icon30("small-fullscreen-up.png"), Icon30("small-fullscreen-down.png"), this));
  fullScreenButton->setObjectName(QStringLiteral("fullScreenButton"));
  fullScreenButton->setToolTip(tr("Toggle Full Screen (Double Click)"));
  captureButton =
      AppendButton(new TButton(Icon30("small-captureimage-up.png"), Icon30("small-captureimage-down.png"), this));
  captureButton->setObjectName(QStringLiteral("captureButton"));
  captureButton->setToolTip(tr("Capture Image"));

  imageToolsMenu = new QMenu(this);
  imageToolsMenu->setObjectName(QStringLiteral("imageToolsMenu"));
  imageToolsMenu->addSeparator();

  screenMenu = new QMenu(this);
  screenMenu->setObjectName(QStringLiteral("screenMenu"));
  screenMenu->addAction(tr("Full Screen View"), this, &TImageToolbar::SetFullSreen);
  screenMenu->addAction(tr("Default View"), this, &TImageToolbar::SetDefaultScreen);
  fullScreenButton->setMenu(screenMenu);
  // With InstantPopup a press opens the menu and the button's own action is not triggered, so the
  // two entries do the work.
  fullScreenButton->setPopupMode(QToolButton::InstantPopup);

  connect(captureButton, &TButton::clicked, this, &TImageToolbar::CaptureImage);
  setLayoutDirection(Qt::LeftToRight);
  LayoutButtons();
  screenMenu->setStyleSheet(MenuStyleSheet());
  imageToolsMenu->setStyleSheet(MenuStyleSheet());
}

TImageToolbar::~TImageToolbar() = default;

QString TImageToolbar::MenuStyleSheet() {
  // Thinner separators than the main toolbar's menus.
  return DarkMenuStyleSheet(1);
}

// Null when there is no parent or it is of another type, so callers test the result before using
// it.
TPresenterWindow* TImageToolbar::Pane() const { return qobject_cast<TPresenterWindow*>(parentWidget()); }

void TImageToolbar::checkState(int state) { captureCheck = (state & 1) == 0; }

void TImageToolbar::ExportToXML() {
  if (TPresenterWindow* pane = Pane()) pane->SaveReportImages(QString());
}

void TImageToolbar::SetFullSreen() {
  if (TPresenterWindow* pane = Pane()) ViewServices().TogglePaneFullScreen(pane);
}

void TImageToolbar::SetLargeSreen() {
  if (TPresenterWindow* pane = Pane()) ViewServices().SetPaneEnlarged(pane);
}

void TImageToolbar::SetDefaultScreen() { ViewServices().SetPaneEnlarged(nullptr); }

// A failed capture returns a fresh null image, so anything the pane may have written into the
// local one is dropped.
QImage TImageToolbar::PaneImage() const {
  QImage image;
  TPresenterWindow* pane = Pane();
  if (!pane || !pane->CaptureImage(&image)) return QImage();
  return image;
}

bool TImageToolbar::SaveCapture(const QString& fileName, const char* format) {
  return SaveCapturePicture(PaneImage(), fileName, format);
}

// With ScreenCaptureDialog at 1 the picture goes straight to a file the user chooses. With 0, the
// default, or another value a host program is offered it first, and the file choice follows only
// on NoHost; any other answer ends the capture here.
void TImageToolbar::CaptureImage() {
  // No edition of ours lists BMP first in the dialog.
  const bool bmpFirst = false;
  // Passed as a function so that the picture is taken when a helper calls it, not at this line; it
  // uses this, so the bar must still exist then.
  const CaptureGrab grab = [this] { return PaneImage(); };
  if (ReadSettingInt(QStringLiteral("GUISettings"), QStringLiteral("ScreenCaptureDialog"), 0) == 1) {
    SaveCaptureToChosenFile(window(), bmpFirst, grab);
    return;
  }
  // No host program takes pictures: the user keeps the picture in a file of their choice.
  if (HandCaptureToHostProgram(grab) == HostCapture::NoHost) SaveCaptureToChosenFile(window(), bmpFirst, grab);
}
