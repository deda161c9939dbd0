/*
 * Connects two transfer-function editors, the width and level boxes, the shading buttons and the
 * MIP box to the render window that the installed host names. Edits flow out through the slots,
 * which set the window's state and pick a render quality; UpdateFromRenderWindow brings the state
 * back into the controls. The window is asked for anew on each call, so a changed host takes
 * effect at once, and a null window turns the slots that edit it into no-ops. The full editor and
 * the MIP box also drive a second 3D window, the other controls only the main one.
 */
#include "TVolumeOptionsToolBox.h"

#include "GlobalSettings.h"
#include "MessageSink.h"
#include "ResourcePaths.h"
#include "ShadeWidget.h"
#include "TRenderWindow.h"
#include "TVLButton.h"
#include "TVolumeOptionsHost.h"
#include "x3DEngine.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Holds the replacement for the name dialog; it starts empty, which makes AskTemplateName open the
// real one. Being a function-local static, it is built on first use.
TVolumeOptionsToolBox::NameAsker& InstalledAsker() {
  static TVolumeOptionsToolBox::NameAsker asker;
  return asker;
}

QString AskTemplateName() {
  if (InstalledAsker()) return InstalledAsker()();
  bool ok = false;
  const QString name = QInputDialog::getText(nullptr, TVolumeOptionsToolBox::tr("Save 3D Template"),
                                             TVolumeOptionsToolBox::tr("Template name:"), QLineEdit::Normal,
                                             QString(), &ok);
  // Cancelling and confirming an empty name both give an empty string, which saveTemplate takes as
  // "do not save".
  return ok ? name : QString();
}

// A template name is a file name in the template folder: no folder parts.
bool IsPlainFileName(const QString& name) {
  // "a/b" is refused while "jaw.v2" passes. An empty name passes as well, so the caller has to
  // test for it.
  return !name.contains('/') && !name.contains('\\') && name != "." && name != "..";
}

// Value range of both editors, ends included: 4096 values.
constexpr int kEngineLow = -1024;
constexpr int kEngineHigh = 3071;

}  // namespace

// Hands back the previous asker so that a caller can restore it afterwards. The moved-from slot is
// assigned at once, so its unspecified state is never used.
TVolumeOptionsToolBox::NameAsker TVolumeOptionsToolBox::SetNameAsker(NameAsker asker) {
  NameAsker previous = std::move(InstalledAsker());
  InstalledAsker() = std::move(asker);
  return previous;
}

TVolumeOptionsToolBox::TVolumeOptionsToolBox(QWidget* parent) : TVLToolBoxWidget(parent) {
  form.setupUi(this);
  // The full editor draws the volume's histogram.
  if (x3DEngine* engine = x3DEngine::Global()) {
    // Computed only when the engine has none yet, so opening another panel does not repeat the
    // work.
    if (!engine->GetHistogram()) engine->ComputeHistogram();
  }
  const QString images = QApplication::applicationDirPath() + "/../Resources/24x24/checkboxWhite";
  form.chkMIP->setStyleSheet(
      QStringLiteral("QCheckBox { background-color: black; color: white; }"
                     "QCheckBox::indicator { width: 13px; height: 13px; }"
                     "QCheckBox::indicator:unchecked { image: url(%1-off.png); }"
                     "QCheckBox::indicator:checked { image: url(%1-on.png); }")
          .arg(images));
  for (TVLButton* button : {form.btnNoShade, form.btnLightShade, form.btnDarkShade, form.btnShinyShade}) {
    button->ApplyStyle();
    // The row shares its width by the captions' needs, so "No Shade" keeps its whole text.
    button->ensurePolished();
    // Text width plus 12 pixels: a 60 pixel caption gets at least 72. The style must be in place
    // first, because it can change the font that is measured.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 12);
  }
  form.btnSave->SetIcon(ResourceVLFolder() + "save.png", false);
  form.btnSave->SetText(tr("Save"), Qt::ToolButtonTextBesideIcon);
  form.btnSave->ApplyStyle();

  fullEditor = new ShadeWidget(0, form.shadingPnl);
  fullEditor->setObjectName(QStringLiteral("fullEditor"));
  fullEditor->setValueRange(kEngineLow, kEngineHigh);
  form.verticalLayout->addWidget(fullEditor);
  connect(fullEditor, &ShadeWidget::colorsChanged, this, &TVolumeOptionsToolBox::optionsChanged);

  windowEditor = new ShadeWidget(0, this);
  windowEditor->setObjectName(QStringLiteral("windowEditor"));
  windowEditor->setWindowMode();
  windowEditor->setValueRange(kEngineLow, kEngineHigh);
  connect(windowEditor, &ShadeWidget::colorsChanged, this, &TVolumeOptionsToolBox::optionsChangedSmall);

  // The ranges are set before valueChanged is connected. Raising the width's minimum to 1 moves
  // the box from its default 0, and with the slot connected that would write an arbitrary window
  // to the renderer.
  form.edtWidth->setRange(1, 1000000);
  form.edtLevel->setRange(-1000000, 1000000);

  windowEditor->setFixedHeight(27);
  // Taken out of this form's layout first, so the layout stops managing the panel when the host
  // places it elsewhere.
  form.verticalLayout_2->removeWidget(form.shadeBtnPnl);
  form.shadeBtnPnl->setFixedHeight(27);
  shadingButtons = form.shadeBtnPnl;
  VolumeOptionsHost().PlaceCompactControls(windowEditor, form.shadeBtnPnl);

  connect(form.btnSave, &QAbstractButton::clicked, this, &TVolumeOptionsToolBox::saveTemplate);
  // The buttons and the MIP box use clicked, which setChecked does not emit, so loading their
  // state from the window does not trigger the slots.
  connect(form.chkMIP, &QAbstractButton::clicked, this, &TVolumeOptionsToolBox::mipChanged);
  connect(form.edtWidth, qOverload<int>(&QSpinBox::valueChanged), this, &TVolumeOptionsToolBox::editBoxChange);
  connect(form.edtLevel, qOverload<int>(&QSpinBox::valueChanged), this, &TVolumeOptionsToolBox::editBoxChange);
  for (TVLButton* button : {form.btnNoShade, form.btnLightShade, form.btnDarkShade, form.btnShinyShade})
    connect(button, &QAbstractButton::clicked, this, &TVolumeOptionsToolBox::cmbShadingChange);
  fullEditor->setMinimumHeight(150);
  fullEditor->show();

  // Comes after the editors are built, as it fills them from the window.
  UpdateFromRenderWindow();

  SetTitle(tr("3D OPTIONS"));
  SetFrameResizable(false);
  // Closing the frame only hides it: the compact controls stay over the 3D view.
  SetKeepContent(true);
  form.chkMIP->raise();
}

TVolumeOptionsToolBox::~TVolumeOptionsToolBox() {
  // The compact controls live in the 3D view panel but belong to this panel.
  delete windowEditor.data();
  delete shadingButtons.data();
}

TRenderWindow* TVolumeOptionsToolBox::MainWindow() const { return VolumeOptionsHost().GetMainRenderWindow(); }

void TVolumeOptionsToolBox::UpdateFromRenderWindow() {
  TRenderWindow* window = MainWindow();
  if (!window) return;
  const std::vector<TransferFunctionPoint> function = window->GetTransferPoints();
  for (ShadeWidget* editor : {fullEditor.data(), windowEditor.data()}) {
    // The editors are tested one by one, so one that is gone does not keep the other from
    // updating.
    if (!editor) continue;
    editor->setTransferFunction(function);
    editor->invalidateShade();
  }
  UpdateWLEditBoxes();
  const int shading = window->GetShadingMode();
  TVLButton* buttons[] = {form.btnNoShade, form.btnLightShade, form.btnDarkShade, form.btnShinyShade};
  // A mode outside 0 to 3 has no button; the check keeps it from indexing past the array and
  // leaves the current choice alone.
  if (shading >= 0 && shading <= 3) buttons[shading]->setChecked(true);
  form.chkMIP->setChecked(window->GetMIP() != 0);
}

// Width and level describe a function of two points, so with any other count the boxes keep their
// last numbers.
void TVolumeOptionsToolBox::UpdateWLEditBoxes() {
  TRenderWindow* window = MainWindow();
  if (!window || !windowEditor || windowEditor->pointCount() != 2) return;
  int width = 0;
  int level = 0;
  window->GetTransferWindow(&width, &level);
  // Without the blockers, setting the width would run editBoxChange while the level box still
  // holds its old number, and that mixed pair would go back to the window.
  const QSignalBlocker blockLevel(form.edtLevel);
  const QSignalBlocker blockWidth(form.edtWidth);
  form.edtWidth->setValue(width);
  form.edtLevel->setValue(level);
}

// While a handle is being dragged the cheaper interactive render keeps up; the release brings the
// high-quality one.
void TVolumeOptionsToolBox::ApplyEditedFunction(TRenderWindow* target, const std::vector<TransferFunctionPoint>& function,
                                                bool released) {
  if (!target) return;
  target->SetTransferFunction(function);
  if (released)
    target->RenderHighQuality();
  else
    target->RenderInteractive();
}

void TVolumeOptionsToolBox::optionsChanged() {
  TRenderWindow* window = MainWindow();
  if (!window || !fullEditor) return;
  // Function and release state are read once, so both windows get the same data.
  const std::vector<TransferFunctionPoint> function = fullEditor->transferFunction();
  const bool released = fullEditor->isReleased();
  ApplyEditedFunction(window, function, released);
  TRenderWindow* second = VolumeOptionsHost().GetSecondRenderWindow();
  if (second && second != window) ApplyEditedFunction(second, function, released);
}

void TVolumeOptionsToolBox::optionsChangedSmall() {
  TRenderWindow* window = MainWindow();
  if (!window || !windowEditor) return;
  windowEditor->applyWindow(window);
  // During a drag this returns early, so the template file is not rewritten at every step.
  if (!windowEditor->isReleased()) return;
  // The default layout keeps its template in step with the window the user settled on.
  TVolumeOptionsHost& host = VolumeOptionsHost();
  const QString file = host.GetCurrentTemplateFile();
  // Goes straight to the host, without the overwrite question that SaveTemplateTo asks.
  if (host.GetLayoutType() == 14 && !file.isEmpty()) host.SaveVolumeTemplate(file);
}

// The argument is ignored because both boxes are connected here and it does not say which one
// changed; width and level are applied as a pair.
void TVolumeOptionsToolBox::editBoxChange(int /*value*/) {
  TRenderWindow* window = MainWindow();
  if (!window) return;
  window->ApplyTransferWindow(form.edtWidth->value(), form.edtLevel->value());
  window->RenderProgressive();
}

// Reads the buttons instead of the sender. The mode numbers must match the button order in
// UpdateFromRenderWindow, or the panel would show another shading than the one set. With no button
// checked the mode is 0.
void TVolumeOptionsToolBox::cmbShadingChange(bool /*checked*/) {
  TRenderWindow* window = MainWindow();
  if (!window) return;
  int mode = 0;
  if (form.btnNoShade->isChecked())
    mode = 0;
  else if (form.btnLightShade->isChecked())
    mode = 1;
  else if (form.btnDarkShade->isChecked())
    mode = 2;
  else if (form.btnShinyShade->isChecked())
    mode = 3;
  window->SetShadingMode(mode, nullptr);
  window->RenderProgressive();
}

// The click has already flipped the box, so its state is the wanted one. Without a main window or
// a full editor nothing changes, in the second window either.
void TVolumeOptionsToolBox::mipChanged() {
  TRenderWindow* window = MainWindow();
  if (!window || !fullEditor) return;
  const bool on = form.chkMIP->isChecked();
  window->SetMIP(on ? 1 : 0);
  // The MIP opacity takes effect when the function is set again.
  window->SetTransferFunction(fullEditor->transferFunction());
  window->RenderProgressive();
  TRenderWindow* second = VolumeOptionsHost().GetSecondRenderWindow();
  if (second && second != window) {
    second->SetMIP(on ? 1 : 0);
    second->RenderProgressive();
  }
}

void TVolumeOptionsToolBox::toggleAdvanced() {
  if (fullEditor) fullEditor->show();
  int w = 0;
  int h = 0;
  GetFrameSize(w, h);
  SetFrameGeometry(w, h + 120, -1, -1);
}

// A nonzero CPRDEBUG skips both the name dialog and the overwrite question. The template buttons
// are refreshed on every route, also after a cancelled or refused name.
void TVolumeOptionsToolBox::saveTemplate() {
  TVolumeOptionsHost& host = VolumeOptionsHost();
  if (ReadSettingInt(QString(), QStringLiteral("CPRDEBUG"), 0) != 0) {
    const QString path = host.GetPanoramicTemplateFile();
    if (!path.isEmpty()) host.SaveVolumeTemplate(path);
  } else {
    const QString name = AskTemplateName();
    if (!name.isEmpty()) {
      // The name is joined to the template folder, so "bone" becomes "<folder>/bone.3dv"; a
      // separator in it would lead to another folder.
      if (IsPlainFileName(name))
        SaveTemplateTo(host.GetTemplateFolder() + "/" + name + ".3dv");
      else
        vl::ShowOkMessage(vl::MessageKind::Warning, tr("Save 3D Template"),
                          tr("A template name cannot contain / or \\."));
    }
  }
  host.RefreshVolumeTemplates();
}

void TVolumeOptionsToolBox::SaveTemplateTo(const QString& path) {
  if (QFileInfo::exists(path)) {
    vl::MessageRequest question;
    question.kind = vl::MessageKind::Question;
    question.title = tr("Overwrite");
    question.text = tr("Do you want to overwrite the existing template?");
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    // Anything but an explicit Yes keeps the existing file.
    if (vl::ShowMessage(question) != QMessageBox::Yes) return;
  }
  VolumeOptionsHost().SaveVolumeTemplate(path);
}

void TVolumeOptionsToolBox::closeEvent(QCloseEvent* event) {
  // The host is told before the base class handles the event, so it can drop its pointer while the
  // panel still exists.
  VolumeOptionsHost().VolumeOptionsClosed(this);
  TVLToolBoxWidget::closeEvent(event);
}
