/*
 * Turns the controls of one row into calls on one clipping plane and shows the plane's state in
 * them. The constructor builds the form first, then styles the buttons, sets up the slider,
 * connects the signals and registers a callback keyed by the row itself. Actions travel from a
 * control through GetPlane to the plane; position changes come back through the callback, which
 * moves the slider without signals. Showing the row reads the plane's state afresh, and the
 * destructor withdraws the callback.
 */
#include "TClippingPlaneWidget.h"

#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "xClippingPlanes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// The literals are marked with QT_TRANSLATE_NOOP where they are passed in, because the translation
// tool cannot see through a variable; the context named there must match this one.
QString Tr(const char* text) { return QCoreApplication::translate("ClippingPlaneWidget", text); }

TVLButton* MakeButton(QWidget* host, const char* name, const char* text) {
  auto* button = new TVLButton(host);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(Tr(text));
  button->setToolTip(Tr(text));
  button->setFixedSize(32, 32);
  return button;
}

}  // namespace

TClippingPlaneWidget::TClippingPlaneWidget(xClippingPlanes* planes, xClippingPlane* plane, QWidget* parent)
    : QWidget(parent), planes(planes), plane(plane) {
  // Everything below uses the control pointers, which are null until the form is built.
  BuildForm();

  // Icons, then the kit's own button style.
  const std::pair<TVLButton*, const char*> icons[] = {{btnInvert, "/18px/invert_18px.png"},
                                                      {chkRotate, "/18px/rotate_18px.png"},
                                                      {btnMiddlePlane, "/18px/sectional-view_18px.png"},
                                                      {btnReset, "/18px/delete_18px.png"}};
  for (const auto& [button, icon] : icons) {
    button->SetIcon(QString::fromLatin1(icon), false);
    button->ApplyStyle();
  }

  sldPosition->setDoubleMode(true);
  sldPosition->SetLabelText(QCoreApplication::translate("TClippingPlaneWidget", "Standard view") + "\n");
  sldPosition->setDecimals(3);
  sldPosition->setMinimum(0.0);
  sldPosition->setMaximum(1.0);
  sldPosition->setSingleStep(0.001);
  // A plane's position is the plane's own, not a setting to remember between sessions.
  sldPosition->setStored(false);

  connect(btnInvert, &QAbstractButton::clicked, this, [this] {
    if (xClippingPlane* p = GetPlane()) p->Invert();
  });
  connect(btnReset, &QAbstractButton::clicked, this, &TClippingPlaneWidget::OnReset);
  connect(chkActivated, &QCheckBox::stateChanged, this, [this](int state) {
    if (xClippingPlane* p = GetPlane()) p->SetEnabled(state != 0);
  });
  // toggled also fires for setChecked, so the call in OnMiddlePlane stops the plane following the
  // view just as a click does.
  connect(chkRotate, &QAbstractButton::toggled, this, [this](bool on) {
    if (xClippingPlane* p = GetPlane()) p->SetFollowCamera(on);
    btnMiddlePlane->setChecked(false);
  });
  connect(sldPosition, &TVLSettingsSlider::valueChangedF, this, [this](double value) {
    if (xClippingPlane* p = GetPlane()) p->SetPosition(value);
    btnMiddlePlane->setChecked(false);
  });
  btnMiddlePlane->setCheckable(true);
  btnMiddlePlane->setChecked(false);
  // clicked, unlike toggled, stays silent on setChecked: the handlers above can release the button
  // without running OnMiddlePlane and moving the plane.
  connect(btnMiddlePlane, &QAbstractButton::clicked, this, &TClippingPlaneWidget::OnMiddlePlane);

  // Planes clip from the moment they are made; the box only mirrors that.
  chkActivated->hide();

  // The plane tells its new position after an invert, an alignment or a turn with the view.
  if (plane)
    plane->AddCallback(this, std::function<void(double)>([this](double position) {
      // Without the silence the slider's change would come back as SetPosition: a position of
      // 0.12345 would be rewritten as 0.123, and Middle Plane would be released by the very move
      // it asked for.
      const QSignalBlocker quiet(sldPosition);
      sldPosition->setValueSilently(position);
    }));
}

// The callback captures this row, so it must be gone before the row is. When the set has dropped
// the plane, GetPlane gives null and the plane is not touched.
TClippingPlaneWidget::~TClippingPlaneWidget() {
  if (xClippingPlane* p = GetPlane()) p->RemoveCallbacks(this);
}

// The stored pointer is only compared with the set's entries, not dereferenced, so a plane already
// deleted is recognised without being read. The set itself must outlive the row.
xClippingPlane* TClippingPlaneWidget::GetPlane() const {
  if (!planes || !plane) return nullptr;
  const auto& list = planes->GetPlanes();
  return std::find(list.begin(), list.end(), plane) != list.end() ? plane : nullptr;
}

void TClippingPlaneWidget::BuildForm() {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("ClippingPlaneWidget"));
  resize(343, 86);
  setStyleSheet(QStringLiteral("QWidget\n{\n\tcolor: white;\n\tbackground-color: transparent;\n}"));
  auto* grid = new QGridLayout(this);
  grid->setObjectName(QStringLiteral("gridLayout"));
  grid->setSpacing(0);
  grid->setContentsMargins(0, 2, 0, 2);

  auto* buttons = new QHBoxLayout();
  buttons->setObjectName(QStringLiteral("horizontalLayout"));
  buttons->setSpacing(5);
  buttons->setContentsMargins(5, -1, 5, -1);
  chkRotate = MakeButton(this, "chkRotate", QT_TRANSLATE_NOOP("ClippingPlaneWidget", "Rotate"));
  chkRotate->setCheckable(true);
  btnInvert = MakeButton(this, "btnInvert", QT_TRANSLATE_NOOP("ClippingPlaneWidget", "Invert"));
  btnMiddlePlane = MakeButton(this, "btnMiddlePlane", QT_TRANSLATE_NOOP("ClippingPlaneWidget", "Middle Plane"));
  btnReset = MakeButton(this, "btnReset", QT_TRANSLATE_NOOP("ClippingPlaneWidget", "Reset"));
  buttons->addWidget(chkRotate);
  buttons->addWidget(btnInvert);
  buttons->addWidget(btnMiddlePlane);
  buttons->addItem(new QSpacerItem(40, 32, QSizePolicy::Expanding, QSizePolicy::Minimum));
  buttons->addWidget(btnReset);
  // Grid rows: 0 holds the slider, 1 the line, 3 the buttons; row 2 stays empty and, with spacing
  // 0, takes no height.
  grid->addLayout(buttons, 3, 0, 1, 1);

  auto* column = new QVBoxLayout();
  column->setObjectName(QStringLiteral("verticalLayout"));
  column->setSpacing(30);
  auto* sliderRow = new QHBoxLayout();
  sliderRow->setObjectName(QStringLiteral("horizontalLayout_3"));
  sliderRow->setContentsMargins(5, -1, 5, -1);
  sldPosition = new TVLSettingsSlider(this);
  sldPosition->setObjectName(QStringLiteral("sldPosition"));
  sldPosition->setMinimumSize(0, 20);
  chkActivated = new QCheckBox(Tr(QT_TRANSLATE_NOOP("ClippingPlaneWidget", "Activated")), this);
  chkActivated->setObjectName(QStringLiteral("chkActivated"));
  chkActivated->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  sliderRow->addWidget(sldPosition);
  sliderRow->addWidget(chkActivated);
  column->addLayout(sliderRow);
  grid->addLayout(column, 0, 0, 1, 2);

  auto* line = new QLabel(this);
  line->setObjectName(QStringLiteral("label"));
  line->setMinimumSize(0, 3);
  line->setMaximumSize(16777215, 3);
  line->setStyleSheet(QStringLiteral("border-top: 1px solid white;"));
  grid->addWidget(line, 1, 0, 1, 1);
}

void TClippingPlaneWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  xClippingPlane* p = GetPlane();
  if (!p) return;
  // Not blocked: a control whose state changes pushes it back into the plane, the slider as the
  // position to the nearest 0.001.
  chkActivated->setChecked(p->IsEnabled());
  chkRotate->setChecked(p->IsFollowingCamera());
  sldPosition->setValue(p->GetPosition());
}

void TClippingPlaneWidget::OnReset() {
  if (xClippingPlane* p = GetPlane()) {
    p->ResetToCamera();
    sldPosition->setValue(p->GetPosition());
  }
  btnMiddlePlane->setChecked(false);
}

// With Rotate off, the first click arrives with the button checked and puts the plane in the
// middle; the next arrives unchecked and turns the plane back to the view, then copies its
// position into the slider.
void TClippingPlaneWidget::OnMiddlePlane() {
  // The button has flipped already; turning "Rotate" off clears it when rotate was on.
  chkRotate->setChecked(false);
  xClippingPlane* p = GetPlane();
  if (!p) return;
  if (btnMiddlePlane->isChecked()) {
    p->ResetToMiddle();
    return;
  }
  p->ResetToCamera();
  sldPosition->setValue(p->GetPosition());
}
