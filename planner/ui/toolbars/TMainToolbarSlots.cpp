// TMainToolbar: the view and tool slots behind its buttons and Tools menu.  Nearly everything is
// forwarded to the main window, its layout manager and its three collections; the toolbar keeps
// only its buttons' states.

#include "TMainToolbar.h"

#include "ConfirmDialog.h"
#include "FlyCameraPlacement.h"
#include "GlobalSettings.h"
#include "MessageSink.h"
#include "TControl3D.h"
#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TItem2DCollection.h"
#include "TSimpleLogger.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TObjectType.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TRenderWindow.h"
#include "TThreeDWidget.h"
#include "TVLButton.h"
#include "TViewToolbarDialogs.h"
#include "TWidget3D.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

TLayoutManager* Layout(TfrmMainForm* window) { return window ? window->tLayoutManager : nullptr; }

void DrawAll(TfrmMainForm* window) {
  if (TLayoutManager* layout = Layout(window)) layout->Draw();
}

TPresenterWindow3D* ThreeDWindow(TfrmMainForm* window) {
  TLayoutManager* layout = Layout(window);
  return layout ? dynamic_cast<TPresenterWindow3D*>(layout->Get3DPresenterWindow()) : nullptr;
}

void SetDrawMode(TfrmMainForm* window, int mode) {
  if (window && window->GetItem2DCollection()) window->GetItem2DCollection()->SetMode(mode);
}

void Uncheck(QAbstractButton* button) {
  if (button) button->setChecked(false);
}

}  // namespace

// ---- clipping planes ------------------------------------------------------------------------

void TMainToolbar::ClippingPlanesOn() {
  TfrmMainForm* window = MainWindow();
  if (!window || !window->GetControl3DCollection()) return;
  window->GetControl3DCollection()->EnableClippingPlanes(true);
  // The cropped volume is smaller: the slices fit their panes again.
  if (TLayoutManager* layout = Layout(window)) layout->FitSliceViews();
}

void TMainToolbar::ClippingPlanesOff() {
  TfrmMainForm* window = MainWindow();
  if (!window || !window->GetControl3DCollection()) return;
  window->GetControl3DCollection()->EnableClippingPlanes(false);
}

void TMainToolbar::toggleClippPlanes() {
  TfrmMainForm* window = MainWindow();
  if (!ThreeDWindow(window)) {
    Uncheck(btnCropping);
    return;
  }
  if (btnCropping && btnCropping->isChecked())
    ClippingPlanesOn();
  else
    ClippingPlanesOff();
  DrawAll(window);
}

// ---- cursor-cross display mode -----------------------------------------------------------------
// 0 small, 1 invisible, 2 full, 3 centred: every cursor cross and panoramic frame takes the mode,
// which is remembered for the next run.

namespace {

void SetCrossDisplayMode(TfrmMainForm* window, int mode) {
  if (window && window->GetControl3DCollection()) {
    TControl3DCollection* controls = window->GetControl3DCollection();
    for (int i = 0; i < controls->GetCount(); ++i) {
      TObject3D* control = controls->GetItem(i);
      if (!control || (control->GetType() != _CURSOR_CROSS && control->GetType() != _DENTAL_CONTROL))
        continue;
      if (auto* cross = dynamic_cast<TCoordinateSystem*>(control)) cross->SetDisplayMode(mode);
    }
    DrawAll(window);
  }
  WriteSettingInt("coordinateSystem", "displayMode", mode);
}

}  // namespace

void TMainToolbar::normalCoordinates() { SetCrossDisplayMode(MainWindow(), 0); }
void TMainToolbar::hideCoordinates() { SetCrossDisplayMode(MainWindow(), 1); }
void TMainToolbar::showCoordinates() { SetCrossDisplayMode(MainWindow(), 2); }
void TMainToolbar::smallCoordinates() { SetCrossDisplayMode(MainWindow(), 3); }

// ---- bookmarks -----------------------------------------------------------------------------------

void TMainToolbar::bookmarkClick() { UpdateBookmarkMenu(); }
void TMainToolbar::ShowToolMenu() { UpdateBookmarkMenu(); }

void TMainToolbar::UpdateBookmarkMenu() {
  if (!mnuBookmarks_) return;
  mnuBookmarks_->clear();
  TLayoutManager* layout = Layout(MainWindow());
  QStringList names;
  if (layout)
    for (const TLayoutBookmark& bookmark : layout->bookmarks)
      if (bookmark.bookType == 0) names << bookmark.stateId;
  for (const QString& name : names) mnuBookmarks_->addAction(name);
  mnuBookmarks_->addSeparator();
  QAction* save = mnuBookmarks_->addAction(tr("Save Bookmark"));
  save->setToolTip(tr("Save Bookmark"));
  mnuBookmarks_->addSeparator();
  QMenu* deleteMenu = mnuBookmarks_->addMenu(tr("Delete Bookmark"));
  for (const QString& name : names) deleteMenu->addAction(name)->setToolTip(tr("Delete Bookmark"));
  connect(deleteMenu, &QMenu::triggered, this, &TMainToolbar::mnuBookmarkTriggered, Qt::UniqueConnection);
}

void TMainToolbar::UpdateFindMeasurementsMenu() {
  if (!mnuFindMeasurements_) return;
  mnuFindMeasurements_->clear();
  if (TLayoutManager* layout = Layout(MainWindow()))
    for (const TLayoutBookmark& bookmark : layout->bookmarks)
      if (bookmark.bookType == 1) mnuFindMeasurements_->addAction(bookmark.stateId);
}

void TMainToolbar::mnuBookmarkTriggered(QAction* action) {
  TfrmMainForm* window = MainWindow();
  if (!action || !window) return;
  // The delete entries sit in a submenu whose triggers also reach the Bookmarks menu.
  if (sender() == mnuBookmarks_ && action->parent() != mnuBookmarks_) return;
  const QString tip = action->toolTip();
  if (tip == tr("Delete Bookmark")) {
    const QString question = tr("Do you want to delete the bookmark: ") + action->text() + "?";
    if (ShowConfirmDialog(window, tr("Delete Bookmark"), question, QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::Yes)
      window->DeleteBookmarkOfObject(action->text());
    return;
  }
  if (tip == tr("Save Bookmark")) {
    TLayoutManager* layout = Layout(window);
    const int next = (layout ? layout->GetCreatedBookmarkCount() : 0) + 1;
    bool ok = false;
    const QString name = QInputDialog::getText(nullptr, tr("Save Bookmark"), tr("Bookmark name:"), QLineEdit::Normal,
                                               tr("Bookmark") + " " + QString::number(next), &ok);
    if (ok && !name.isEmpty()) window->AddBookmark(name);
    return;
  }
  window->ApplyBookmark(action->text());
}

// ---- volume templates --------------------------------------------------------------------------

// The user's templates are the ".3dv" files beside the 3D view's current template (else beside
// the default one); the built-in templates have buttons of their own on the main window's form.
namespace {

QString TemplateFolder(TfrmMainForm* window, const QString& dataFolder) {
  QString current = window && window->Get3DPresenter() ? window->Get3DPresenter()->GetTemplatePath() : QString();
  if (current.isEmpty()) current = TPresenter3D::DefaultTemplatePath();
  return current.isEmpty() ? dataFolder + "3D_Templates" : QFileInfo(current).absolutePath();
}

}  // namespace

void TMainToolbar::volumeTemplateClick() { UpdateTemplateButtons(); }

QStringList TMainToolbar::UpdateTemplateButtons() {
  for (TButton* button : templateButtons) {
    button->hide();
    button->deleteLater();
  }
  templateButtons.clear();
  TfrmMainForm* window = MainWindow();
  const QStringList files = QDir(TemplateFolder(window, DataFolder())).entryList({"*.3dv"}, QDir::Files);
  TLayoutManager* layout = Layout(window);
  TThreeDWidget* panel = layout ? layout->threeDWidget : nullptr;
  if (panel) panel->ClearWidgets();
  for (const QString& file : files) {
    bool builtIn = false;
    if (window)
      for (const QString& name : window->volumeTemplateNames) builtIn = builtIn || file.contains(name);
    if (builtIn || !panel) continue;
    auto* button = new TVLButton(panel->GetContrastPanel());
    button->setCheckable(false);
    button->setText(file.left(file.size() - 4));
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    button->setFixedHeight(27);
    connect(button, &QWidget::customContextMenuRequested, this, &TMainToolbar::ShowContextMenu);
    connect(button, &QAbstractButton::clicked, this, &TMainToolbar::mnuVolumeTemplatesTriggered);
    panel->AddWidget(button);
    templateButtons << button;
  }
  return files;
}

void TMainToolbar::mnuVolumeTemplatesTriggered(bool /*checked*/) {
  TfrmMainForm* window = MainWindow();
  auto* button = qobject_cast<QAbstractButton*>(sender());
  if (!window || !button || !window->Get3DPresenter()) return;
  window->Get3DPresenter()->LoadVolumeTemplate(TemplateFolder(window, DataFolder()) + "/" + button->text() + ".3dv");
  if (TLayoutManager* layout = Layout(window))
    if (TRenderWindow* view = layout->GetRenderWindow(true)) view->RenderProgressive();
  if (window->ui)
    for (QAbstractButton* preset : {static_cast<QAbstractButton*>(window->ui->xRayBtn),
                                    static_cast<QAbstractButton*>(window->ui->bonesBtn),
                                    static_cast<QAbstractButton*>(window->ui->softTissueBtn),
                                    static_cast<QAbstractButton*>(window->ui->teethBtn)})
      Uncheck(preset);
}

void TMainToolbar::ShowContextMenu(QPoint point) {
  auto* button = qobject_cast<QAbstractButton*>(sender());
  if (!button) return;
  QMenu menu(button);
  QAction* remove = menu.addAction(tr("Delete Template"));
  remove->setData(TemplateFolder(MainWindow(), DataFolder()) + "/" + button->text() + ".3dv");
  connect(remove, &QAction::triggered, this, &TMainToolbar::deleteActionTriggered);
  menu.exec(button->mapToGlobal(point));
}

void TMainToolbar::deleteActionTriggered(bool /*checked*/) {
  auto* action = qobject_cast<QAction*>(sender());
  if (action &&
      ShowConfirmDialog(MainWindow(), tr("Delete Template"), tr("Do you want to delete the template?"),
                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
    QFile::remove(action->data().toString());
  UpdateTemplateButtons();
}

// ---- screenshot, tutorial, exit ------------------------------------------------------------------

void TMainToolbar::takeScreenshot() {
  TfrmMainForm* window = MainWindow();
  const QString folder = ReadSettingString("MainSettings", "VL_FOLDER", QDir::homePath() + "/Desktop");
  QString filter = tr("PNG image (*.png)");
  const QString path =
      AskToolbarSaveFile(window, tr("Save File"), folder + tr("/untitled.png"), tr("PNG image (*.png)"), &filter);
  if (path.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::BusyCursor);
  QApplication::processEvents();
  TPresenterWindow3D* threeD = ThreeDWindow(window);
  TWidget3D* view = threeD ? threeD->GetView3D() : nullptr;
  if (view)
    view->SaveScreenshot(path);  // reports a file it could not write
  QApplication::restoreOverrideCursor();
  if (!view)
    vl::ShowOkMessage(vl::MessageKind::Warning, tr("Screenshot"),
                      tr("There is no 3D view to take the screenshot of."));
}

void TMainToolbar::btnTutorialSlot() {
  const QString file = DataFolder() + "tutorials/" + "General.mp4";
  const auto open = [&file] { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
  if (QFileInfo::exists(file)) {
    open();
    return;
  }
  QMessageBox box(QMessageBox::Information, tr("Missing tutorial file"),
                  tr("The tutorial has not been installed yet.\n\n") +
                      tr("Please contact the technical support to download the files.\n\n") +
                      tr("If you have already downloaded them, click the button to import them."),
                  QMessageBox::Close, this);
  QPushButton* import = box.addButton(tr("Import"), QMessageBox::AcceptRole);
  box.exec();
  TfrmMainForm* window = MainWindow();
  if (box.clickedButton() == import && window && window->ImportTutorials(this) && QFileInfo::exists(file)) open();
}

void TMainToolbar::btnExitSlot() {
  if (TfrmMainForm* window = MainWindow()) window->close();
}

// ---- measurement and annotation tools ------------------------------------------------------------

void TMainToolbar::openRuler(bool checked) { SetDrawMode(MainWindow(), checked ? TItem2DCollection::kModeDistance : 0); }
void TMainToolbar::openAnnotation(bool checked) {
  SetDrawMode(MainWindow(), checked ? TItem2DCollection::kModeAnnotation : 0);
}
void TMainToolbar::openAngle(bool checked) { SetDrawMode(MainWindow(), checked ? TItem2DCollection::kModeAngle : 0); }
void TMainToolbar::openPoly(bool checked) {
  TfrmMainForm* window = MainWindow();
  if (checked)
    SetDrawMode(window, TItem2DCollection::kModePolygon);
  else if (window)
    window->FinishPoly();
}

// Deleting every annotation and measurement at once cannot be undone, so it is asked first.
void TMainToolbar::openDeleteanntotation(bool /*checked*/) {
  TfrmMainForm* window = MainWindow();
  Uncheck(btnDeleteAnnotations);
  if (!window || !window->GetItem2DCollection()) return;
  SetDrawMode(window, 0);
  if (window->GetItem2DCollection()->GetCount() == 0) return;
  if (ShowConfirmDialog(window, tr("Delete annotations"),
                        tr("Do you want to delete all annotations and measurements?"),
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  window->GetItem2DCollection()->DeleteAllItems();
  DrawAll(window);
}

void TMainToolbar::annotationFinish() { Uncheck(btnAnnotate); }
void TMainToolbar::distanceFinish() { Uncheck(btnMeasureDistance); }
void TMainToolbar::angleFinish() { Uncheck(btnMeasureAngle); }
void TMainToolbar::polyFinish() { Uncheck(btnMeasureSurface); }
// Sculpting finished: the 3D bar's sculpting button goes off.
void TMainToolbar::sculptingFinish() {
  if (frmmainform && frmmainform->ui && frmmainform->ui->sculptingBtn) frmmainform->ui->sculptingBtn->setChecked(false);
}

// ---- mouse mode and 3D tools -----------------------------------------------------------------------

// Cursor/Rotate and Change W/L are an exclusive pair; with Change W/L down the mouse windows the
// views through the contrast control.
void TMainToolbar::toggleContrast(bool /*checked*/) {
  if (!btnCursorRotate || !btnChangeWL) return;
  if (sender() == btnCursorRotate)
    btnChangeWL->setChecked(!btnCursorRotate->isChecked());
  else
    btnCursorRotate->setChecked(!btnChangeWL->isChecked());
  TfrmMainForm* window = MainWindow();
  if (!window || !window->GetControl3DCollection()) return;
  if (btnChangeWL->isChecked())
    window->GetControl3DCollection()->ContrastControlOn();
  else
    window->GetControl3DCollection()->ContrastControlOff();
}

void TMainToolbar::toggle3DToolbar(bool checked) {
  for (int i = 0; i < k3DToolGroupCount && i < toolbarActions_.size(); ++i) toolbarActions_[i]->setVisible(checked);
  QApplication::processEvents();
}

void TMainToolbar::toggleFlyCamera() {
  TfrmMainForm* window = MainWindow();
  TItem3DCollection* items = window ? window->GetItem3DCollection() : nullptr;
  if (!items) return;
  if (!ThreeDWindow(window)) {
    Uncheck(btnCameraFly);
    return;
  }
  if (btnCameraFly && btnCameraFly->isChecked()) {
    // With the panorama shown the camera stands on its curve at once; elsewhere the next two
    // clicks in a slice view place it (position, target).
    if (PlaceFlyCameraOnPanorama(*window)) {
      DrawAll(window);
      return;
    }
    items->SetMode(TItem3DCollection::kModeFlyCamera);
    return;
  }
  items->ClearMode();
  TObject3D* camera = items->FindItemOfType(_FLY_CAMERA);
  if (camera && camera->IsEnabled()) {
    camera->SetEnabled(0);
    DrawAll(window);
  }
}

// ---- settings switches ---------------------------------------------------------------------------

void TMainToolbar::textIconActSelected(bool checked) {
  WriteSettingInt("MainSettings", "TextIconShow", checked ? 1 : 0);
  for (TButton* button : findChildren<TButton*>()) TButton::SetTextUnderIcon(button, checked);
  if (TButton* select = btnSelect3DType) {
    if (checked)
      select->ApplyDefaultStyle();
    else
      select->ApplyFrameStyle("rgba(0, 0, 0, 50%)");
  }
}

void TMainToolbar::WLOnMiddleButtonClicked(bool checked) {
  if (TfrmMainForm* window = MainWindow()) window->SetWLOnMiddleButton(checked ? 1 : 0);
}

void TMainToolbar::screenCaptureDialogClicked(bool checked) {
  WriteSettingInt("GUISettings", "ScreenCaptureDialog", checked ? 1 : 0);
}

void TMainToolbar::ShowVolumeMeasurement(bool /*checked*/) {
  if (frmmainform) frmmainform->StartVolumeMeasurement();
}
