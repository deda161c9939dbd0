/*
 * Edits one cross-section of a bar in a modal dialog, on a working copy that reaches the bar only
 * after an accepted Apply. Edit runs the dialog, showEvent loads the copy, and the shape buttons
 * and sliders change it; OnApply accepts only a closed outline, and Edit then writes the copy
 * back. For the custom shape the active bar tool edits in a view embedded in the dialog and
 * reaches the copy through editSlot, so that editing has to end before the copy is replaced or
 * destroyed.
 */
#include "TEditBarCrossSectionWidget.h"

#include "BarCrossSectionSteps.h"
#include "CADDialogFrame.h"
#include "TVLSettingsSlider.h"
#include "xBarConstructionWidget.h"
#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xEditCrossSectionWidget.h"
#include "xFrameWidget.h"
#include "xIBar.h"
#include "xIBarReconstruction.h"
#include "xInputMode.h"
#include "xParametricCrossSection.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kViewKind = xEditCrossSectionWidget::kViewKind;

// The context must equal the one named in the QT_TRANSLATE_NOOP marks, otherwise the lookup finds
// nothing and returns the source text.
QString Tr(const char* text) { return QCoreApplication::translate("EditBarCrossSectionWidget", text); }

QToolButton* MakeButton(QWidget* parent, const char* name, const char* text, bool checkable, int minimumWidth) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  // The text is translated here, so callers pass the marked source string and not a translated
  // one.
  button->setText(Tr(text));
  button->setCheckable(checkable);
  button->setIconSize(QSize(26, 26));
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // A minimum width of 0 leaves the button at its natural size.
  if (minimumWidth) button->setMinimumWidth(minimumWidth);
  return button;
}

QFrame* MakeFrame(QWidget* parent, const char* name, bool panel) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setFrameShape(panel ? QFrame::StyledPanel : QFrame::NoFrame);
  frame->setFrameShadow(panel ? QFrame::Raised : QFrame::Plain);
  return frame;
}

// Both diameters share the upper limit 10, one decimal and steps of 0.1; the minor one starts at 3
// with a minimum of 0.1, the major one at 5 with a minimum of 0.5.
TVLSettingsSlider* MakeSlider(QWidget* parent, const char* name, const char* caption, double minimum, double value) {
  auto* slider = new TVLSettingsSlider(true, parent);
  slider->setObjectName(QString::fromLatin1(name));
  // The row shows the section's value: it is no setting of its own.
  slider->setStored(false);
  slider->SetLabelText(QObject::tr(caption));
  slider->setDecimals(1);
  slider->setMinimum(minimum);
  slider->setMaximum(10);
  slider->setSingleStep(0.1);
  slider->setValueSilently(value);
  return slider;
}

// Gives null when there is no input mode or another kind of tool is active. The tool is looked up
// at each use and not stored, so one that has ended meanwhile is not reached through an old
// pointer.
xBarConstructionWidget* ActiveBarTool() {
  xInputMode* mode = GetInputMode();
  return mode ? dynamic_cast<xBarConstructionWidget*>(mode->GetActiveWidget()) : nullptr;
}

}  // namespace

TEditBarCrossSectionWidget::TEditBarCrossSectionWidget(xIBarReconstruction* part, int index, QWidget* parent,
                                                       Qt::WindowFlags flags)
    : QDialog(parent, flags), barPart(part), crossSectionIndex(index) {
  // The connections below dereference the widgets, so the form has to exist first.
  BuildForm();
  // The number is both the button's index and the value given to SetShape, so the order in
  // GetShapeButton must agree with the shape constants of xParametricCrossSection.
  for (int type = 0; type < 4; ++type)
    connect(GetShapeButton(type), &QToolButton::clicked, this, [this, type] {
      shapeType = type;
      ApplyShapeType();
    });
  connect(btnApply, &QToolButton::clicked, this, [this] { OnApply(0); });
  connect(btnApplyToAll, &QToolButton::clicked, this, [this] { OnApply(1); });
  // The sliders are filled without signals when a section is loaded, so only the user's moves
  // reach the working copy.
  connect(sldMinorDiameter, &TVLSettingsSlider::valueChangedF, this, [this](double value) {
    // The sliders can be moved without a loaded section; they then change nothing.
    if (!workingCopy) return;
    workingCopy->SetMinorDiameter(float(value));
    workingCopy->Update();
  });
  connect(sldMajorDiameter, &TVLSettingsSlider::valueChangedF, this, [this](double value) {
    if (!workingCopy) return;
    workingCopy->SetMajorDiameter(float(value));
    workingCopy->Update();
  });
  // No copy is loaded at this point, so the four outline buttons start disabled.
  UpdateEditButtons();
}

TEditBarCrossSectionWidget::~TEditBarCrossSectionWidget() {
  // The tool's editor reads the working copy through editSlot: it goes first.
  EndCustomEditing();
}

void TEditBarCrossSectionWidget::BuildForm() {
  setObjectName(QStringLiteral("EditBarCrossSectionWidget"));
  resize(595, 272);
  const vl::cad::CADDialogFrame frame =
      vl::cad::BuildCADDialogBody(this, vl::cad::DialogCloseIconPath(), QSizePolicy::Minimum);
  setStyleSheet(vl::cad::CrossSectionDialogStyleSheet());
  frame.title->setObjectName(QStringLiteral("lblErrorTitle"));
  frame.title->setText(Tr("Edit Cross-Section"));
  btnX = frame.close;
  btnX->setText(QString());

  auto* body = new QHBoxLayout;
  body->setObjectName(QStringLiteral("horizontalLayout"));
  frame.column->addLayout(body, 90);

  auto* frmShapeSelection = MakeFrame(frame.widget, "frmShapeSelection", false);
  frmShapeSelection->setMinimumWidth(100);
  auto* shapes = new QVBoxLayout(frmShapeSelection);
  shapes->setContentsMargins(0, 0, 0, 0);
  btnSquare = MakeButton(frmShapeSelection, "btnSquare", QT_TRANSLATE_NOOP("EditBarCrossSectionWidget", "Square"), true, 0);
  btnCircle = MakeButton(frmShapeSelection, "btnCircle", QT_TRANSLATE_NOOP("EditBarCrossSectionWidget", "Circle"), true, 0);
  btnEllipse = MakeButton(frmShapeSelection, "btnEllipse", QT_TRANSLATE_NOOP("EditBarCrossSectionWidget", "Ellipse"), true, 0);
  btnCustom = MakeButton(frmShapeSelection, "btnCustom", QT_TRANSLATE_NOOP("EditBarCrossSectionWidget", "Custom"), true, 0);
  for (QToolButton* button : {btnSquare, btnCircle, btnEllipse, btnCustom}) shapes->addWidget(button);
  shapes->addStretch(1);
  body->addWidget(frmShapeSelection);

  auto* frmEditShape = MakeFrame(frame.widget, "frmEditShape", false);
  frmEditShape->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* edit = new QVBoxLayout(frmEditShape);
  edit->setContentsMargins(0, 0, 0, 0);
  body->addWidget(frmEditShape, 1);

  frmStandardShapes = MakeFrame(frmEditShape, "frmStandardShapes", true);
  auto* sliders = new QFormLayout(frmStandardShapes);
  sldMinorDiameter = MakeSlider(frmStandardShapes, "sldMinorDiameter", QT_TRANSLATE_NOOP("QObject", "Minor Diameter"), 0.1, 3);
  sldMajorDiameter = MakeSlider(frmStandardShapes, "sldMajorDiameter", QT_TRANSLATE_NOOP("QObject", "Major Diameter"), 0.5, 5);
  sliders->addRow(sldMinorDiameter);
  sliders->addRow(sldMajorDiameter);
  edit->addWidget(frmStandardShapes);

  frmCustomShape = MakeFrame(frmEditShape, "frmCustomShape", true);
  // Kept as a member because StartCustomEditing later adds the editor's view below the row of
  // buttons.
  lytCustomShape = new QVBoxLayout(frmCustomShape);
  lytCustomShape->setObjectName(QStringLiteral("lytCustomShape"));
  lytCustomShape->setContentsMargins(0, 0, 0, 0);
  auto* editButtons = new QHBoxLayout;
  btnAddPolyline = MakeButton(frmCustomShape, "btnAddPolyline", QT_TRANSLATE_NOOP("EditBarCrossSectionWidget", "Add Polyline"), false, 100);
  btnAddArc = MakeButton(frmCustomShape, "btnAddArc", QT_TRANSLATE_NOOP("EditBarCrossSectionWidget", "Add Arc"), false, 100);
  btnRemoveLast = MakeButton(frmCustomShape, "btnRemoveLast", QT_TRANSLATE_NOOP("EditBarCrossSectionWidget", "Remove Last"), false, 100);
  btnClearCrossSection = MakeButton(frmCustomShape, "btnClearCrossSection",
                                    QT_TRANSLATE_NOOP("EditBarCrossSectionWidget", "Clear Cross-Section"), false, 100);
  for (QToolButton* button : {btnAddPolyline, btnAddArc, btnRemoveLast, btnClearCrossSection}) editButtons->addWidget(button);
  editButtons->addStretch(1);
  lytCustomShape->addLayout(editButtons);
  // Stays hidden until StartCustomEditing has a view to put into it.
  frmCustomShape->hide();
  edit->addWidget(frmCustomShape, 1);
  edit->addStretch(0);

  // Each click acts once on the tool's current editor; nothing while the tool has none.
  const auto onEditor = [](auto action) {
    // The action is copied into the returned slot, which outlives BuildForm.
    return [action] {
      xBarConstructionWidget* tool = ActiveBarTool();
      if (xEditCrossSectionWidget* editor = tool ? tool->GetCrossSectionEditor() : nullptr) action(*editor);
    };
  };
  connect(btnAddPolyline, &QToolButton::clicked, this, onEditor([](xEditCrossSectionWidget& e) { e.AddPolyline(); }));
  connect(btnAddArc, &QToolButton::clicked, this, onEditor([](xEditCrossSectionWidget& e) { e.AddArc(); }));
  connect(btnClearCrossSection, &QToolButton::clicked, this,
          onEditor([](xEditCrossSectionWidget& e) { e.ClearCrossSection(); }));
  connect(btnRemoveLast, &QToolButton::clicked, this, onEditor([](xEditCrossSectionWidget& e) { e.RemoveLast(); }));

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  btnApply = MakeButton(frame.widget, "btnApply", QT_TRANSLATE_NOOP("EditBarCrossSectionWidget", "Apply"), false, 100);
  btnApplyToAll = MakeButton(frame.widget, "btnApplyToAll", QT_TRANSLATE_NOOP("EditBarCrossSectionWidget", "Apply To All"), false, 100);
  bottom->addWidget(btnApply);
  bottom->addWidget(btnApplyToAll);
  bottom->addStretch(1);
  frame.column->addLayout(bottom);
}

// The loops over types 0 to 3 use the result without a null test, so another shape needs a case
// here as well as a higher loop limit.
QToolButton* TEditBarCrossSectionWidget::GetShapeButton(int type) const {
  switch (type) {
    case 0: return btnSquare;
    case 1: return btnCircle;
    case 2: return btnEllipse;
    case 3: return btnCustom;
    default: return nullptr;
  }
}

void TEditBarCrossSectionWidget::Edit() {
  QWidget* parent = parentWidget();
  int result = QDialog::Rejected;
  {
    // The inner scope ends the dimming as soon as exec returns, before the bar is changed.
    const vl::cad::CADDialogDimmer dimmer(parent);
    if (parent) vl::cad::PlaceInParentMiddle(*this, *parent, QSize(700, 600));
    // The copy is loaded by showEvent inside this call, and hideEvent has ended any custom editing
    // by the time it returns.
    result = exec();
  }
  // The bar is fetched only now because exec runs an event loop, during which other code may have
  // changed what the reconstruction holds.
  xIBar* bar = barPart ? barPart->GetBar() : nullptr;
  if (result != QDialog::Accepted || !bar || !workingCopy) return;
  workingCopy->Update();
  // The bar keeps its own copy: the working copy goes with the dialog.
  vl::cad::ApplyBarCrossSection(*bar, crossSectionIndex, *workingCopy, applyToAll != 0);
}

void TEditBarCrossSectionWidget::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  LoadCrossSection();
}

void TEditBarCrossSectionWidget::hideEvent(QHideEvent* event) {
  EndCustomEditing();
  QDialog::hideEvent(event);
}

void TEditBarCrossSectionWidget::LoadCrossSection() {
  xIBar* bar = barPart ? barPart->GetBar() : nullptr;
  const int count = bar ? static_cast<int>(bar->ControlPoints.size()) : 0;
  // With four control points the valid indexes are 0 to 3; an index of 4 loads nothing, and on a
  // first show the copy stays null and both Apply buttons are disabled.
  if (bar && crossSectionIndex >= 0 && crossSectionIndex < count) {
    // Must come before the copy is replaced, since editSlot may still point at the old one.
    EndCustomEditing();
    workingCopy = std::make_unique<xParametricCrossSection>(bar->GetCrossSection(crossSectionIndex));
    // The tool changes the copy through editSlot; this callback lets the outline buttons follow
    // those changes.
    workingCopy->SetChangeCallback([this] { UpdateEditButtons(); });
    // Has to be read before ApplyShapeType, which writes shapeType back into the copy and would
    // otherwise overwrite the section's own shape.
    shapeType = workingCopy->GetShape();
    sldMinorDiameter->setValueSilently(workingCopy->GetMinorDiameter());
    sldMajorDiameter->setValueSilently(workingCopy->GetMajorDiameter());
    ApplyShapeType();
  }
  // Nothing to apply without a loaded section.
  btnApply->setEnabled(workingCopy != nullptr);
  btnApplyToAll->setEnabled(workingCopy != nullptr);
  UpdateEditButtons();
}

// Brings buttons, sliders, copy and custom editing into line with shapeType; it runs after a
// section is loaded and after a click on a shape.
void TEditBarCrossSectionWidget::ApplyShapeType() {
  // The buttons form no exclusive group, so a click on the checked one unchecks it. Setting all
  // four repairs this: with shapeType 2 only btnEllipse ends up checked. setChecked does not emit
  // clicked, so the handler is not entered again.
  for (int type = 0; type < 4; ++type) GetShapeButton(type)->setChecked(type == shapeType);
  // A circle offers the minor diameter alone; the major slider returns for the other standard
  // shapes.
  sldMajorDiameter->setVisible(shapeType != xParametricCrossSection::Circle);
  frmStandardShapes->setVisible(shapeType != xParametricCrossSection::Custom);
  if (workingCopy) {
    workingCopy->SetShape(shapeType);
    workingCopy->Update();
  }
  if (shapeType != xParametricCrossSection::Custom) {
    frmCustomShape->hide();
    EndCustomEditing();
    return;
  }
  // The shape is already set to custom in the copy, if there is one; without a copy, a bar tool or
  // a view layout only the drawing view is left out.
  if (!workingCopy || !ActiveBarTool() || !GetViewLayout()) return;
  StartCustomEditing();
}

// Relies on the checks in ApplyShapeType: the copy, the bar tool and the view layout are used here
// without a null test.
void TEditBarCrossSectionWidget::StartCustomEditing() {
  // A second Custom click restarts the editing on a fresh view.
  EndCustomEditing();
  UpdateEditButtons();
  xViewLayout* layout = GetViewLayout();
  xFrameWidget* frame = layout->CreateView(kViewKind, nullptr);
  frame->setMinimumSize(200, 200);
  frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  lytCustomShape->addWidget(frame, 1);
  frmCustomShape->show();
  frame->show();
  // The tool is given the address of this member and not of the copy, so the slot is filled before
  // the call and has to stay valid until EndCrossSectionEditing.
  editSlot = workingCopy.get();
  ActiveBarTool()->StartCrossSectionEditing(&editSlot);
  // From here on EndCustomEditing has something to undo.
  editing = true;
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false);
}

void TEditBarCrossSectionWidget::EndCustomEditing() {
  // The destructor, hiding, reloading and a change of shape all call this, so a second call has to
  // do nothing.
  if (!editing) return;
  // Cleared before the teardown, so a call that comes back in during it returns at once.
  editing = false;
  // The tool lets go first, while the view and the slot still exist. If another tool has become
  // active meanwhile, the view is removed all the same.
  if (xBarConstructionWidget* tool = ActiveBarTool()) tool->EndCrossSectionEditing();
  if (xViewLayout* layout = GetViewLayout()) {
    // The frame leaves the dialog's layout before the view layout removes the view it belongs to.
    if (xFrameWidget* frame = layout->FindFrame(kViewKind)) lytCustomShape->removeWidget(frame);
    layout->RemoveView(kViewKind);
  }
  editSlot = nullptr;
}

// Pieces can be added only while the outline is open, and removed only when there are some. An
// open outline with two pieces enables all four buttons, a closed one just Remove Last and Clear
// Cross-Section, and a missing copy none.
void TEditBarCrossSectionWidget::UpdateEditButtons() {
  const bool closed = workingCopy && workingCopy->IsClosed();
  const bool pieces = workingCopy && !workingCopy->GetObjects().empty();
  btnAddPolyline->setEnabled(workingCopy && !closed);
  btnAddArc->setEnabled(workingCopy && !closed);
  btnRemoveLast->setEnabled(pieces);
  btnClearCrossSection->setEnabled(pieces);
}

// An open outline keeps the dialog up with a message, so the user can go on drawing. The choice
// between one section (0) and all (1) is stored before accept, because Edit reads it once exec has
// returned.
void TEditBarCrossSectionWidget::OnApply(int toAll) {
  if (!workingCopy) return;
  if (workingCopy->IsClosed()) {
    applyToAll = toAll;
    accept();
    return;
  }
  vl::cad::TellUser(QObject::tr("Cross-Section has to be closed!"), QObject::tr("Error"));
}
