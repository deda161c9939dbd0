/*
 * Lists surface objects with sliders for rotation and opacity, and a button that puts an object
 * back. RowObject decides which objects count, and the slots ask it again before they touch
 * anything. The sliders work in whole degrees and whole percent, so a row can show a rounded value
 * while the object keeps a finer one. The slots take the row from the sender's "rowNum" property
 * and the object from its binding, which is why AddRow binds each control before connecting it.
 * UpdateRow copies the object's state back into the cells.
 */
#include "TTabContentObjects.h"

#include "TAnimSlider.h"
#include "TButton.h"
#include "TLineEdit.h"
#include "TImplant.h"
#include "TObjectType.h"
#include "TRowValueSlider.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

using vl::panels::DegreesText;
using vl::panels::PercentText;

TTabContentObjects::TTabContentObjects(QWidget* parent) : TTabContentImplant(parent) {
  setObjectName("TTabContentObjects");
  table = nullptr;
}

TImplant* TTabContentObjects::RowObject(TObject3D* object) {
  if (!object || object->IsDeleted()) return nullptr;
  const int type = object->GetType();
  // Nerves, implants and teeth are refused by type even if their subtype is that of a mesh object;
  // what remains must have exactly that subtype.
  if (type == _NERVE || type == _IMPLANT || type == _TOOTH || object->GetSubType() != _MESH_OBJECT) return nullptr;
  auto* surface = dynamic_cast<TImplant*>(object);
  // An object whose mesh is missing gets no row, so callers can rely on a mesh when the result is
  // not null.
  return surface && surface->GetImplantMesh() ? surface : nullptr;
}

void TTabContentObjects::BuildTable() {
  // The last argument of the set-up call turns on extended selection, so several rows can be
  // picked at once.
  const int widths[] = {130, 150, 150, 140, 23};
  SetUpFiveColumns({tr("Name"), tr("Rotation"), tr("Opacity"), tr("Attributes"), ""}, widths, true);
}

void TTabContentObjects::AddRow(TObject3D* object, bool /*finishRow*/) {
  TImplant* surface = RowObject(object);
  if (!surface) return;
  const int row = BeginObjectRow(surface);

  const int angle = qRound(vl::panels::SliderDegrees(surface->GetRotation()));
  // Keeps the slider and its read-out in step: an opacity of 130 would otherwise read 130 beside a
  // slider stopped at 100.
  const int opacity = std::clamp(surface->GetMeshOpacity(), 0, 100);
  TAnimSlider* rotation = vl::panels::NewRowSlider(-180, 180, angle);
  TAnimSlider* transparency = vl::panels::NewRowSlider(0, 100, opacity);
  PlaceInCell(rotation, row, 1, Qt::AlignHCenter, 0);
  PlaceInCell(vl::panels::NewReadOut(DegreesText(angle)), row, 1, Qt::AlignHCenter, 1);
  PlaceInCell(transparency, row, 2, Qt::AlignHCenter, 0);
  PlaceInCell(vl::panels::NewReadOut(PercentText(opacity)), row, 2, Qt::AlignHCenter, 1);
  TButton* reset = vl::panels::NewResetButton();
  StyleSmallButton(reset);
  // The reset button shares the attribute cell with the generic buttons and takes the index after
  // them, so their indices stay valid.
  PlaceInCell(reset, row, buttonColumn, Qt::AlignLeft, kResetButton);
  for (QWidget* w : std::initializer_list<QWidget*>{rotation, transparency, reset}) BindToObject(w, surface, row);
  // Connected only now that the sliders hold their starting values, so building a row neither
  // turns the object nor changes its opacity.
  connect(rotation, &QSlider::valueChanged, this, &TTabContentObjects::objectRotationSlot);
  connect(transparency, &QSlider::valueChanged, this, &TTabContentObjects::objectTransparencySlot);
  connect(reset, &QAbstractButton::clicked, this, &TTabContentObjects::resetPositionSlot);

  // An object's name is free text, edited in place.
  if (QWidget* name = WidgetAt(row, 0, 0)) name->setFixedWidth(120);
  // Pairs with BeginObjectRow; leaving in between would keep the table's sorting and repainting
  // switched off.
  EndObjectRow();
}

void TTabContentObjects::FillTable(bool finishRow) {
  RefillRows([](TObject3D* item) { return RowObject(item) != nullptr; }, finishRow);
}

void TTabContentObjects::UpdateRow(TObject3D* object) {
  TImplant* surface = RowObject(object);
  if (!surface || !table) return;
  for (int row = table->rowCount() - 1; row >= 0; --row) {
    if (ObjectAtRow(row) != surface) continue;
    const int angle = qRound(vl::panels::SliderDegrees(surface->GetRotation()));
    const int opacity = std::clamp(surface->GetMeshOpacity(), 0, 100);
    // The slider must move without its signal: an object at 12.6 degrees shows 13, and
    // objectRotationSlot would then really turn it to 13.
    if (auto* slider = qobject_cast<TAnimSlider*>(WidgetAt(row, 1, 0))) slider->SetValueSilently(angle);
    vl::panels::WriteReadOut(*this, row, 1, DegreesText(angle));
    if (auto* slider = qobject_cast<TAnimSlider*>(WidgetAt(row, 2, 0))) slider->SetValueSilently(opacity);
    vl::panels::WriteReadOut(*this, row, 2, PercentText(opacity));
    if (auto* colour = qobject_cast<TButton*>(WidgetAt(row, buttonColumn, kColourButton))) {
      const QSignalBlocker quiet(colour);
      colour->SetColor(surface->GetColor());
    }
    if (auto* name = qobject_cast<QLineEdit*>(WidgetAt(row, 0, 0))) {
      // Left alone while the user is typing in it.
      if (!name->hasFocus()) name->setText(surface->GetName());
    }
  }
}

void TTabContentObjects::StartNewObject(TObject3D** created) {
  // Nothing is created here, and null keeps the caller from using whatever the pointer held
  // before.
  if (created) *created = nullptr;
}

// ---- slots --------------------------------------------------------------------------------------

void TTabContentObjects::objectRotationSlot(int /*value*/) {
  auto* slider = qobject_cast<QSlider*>(sender());
  if (!slider) return;
  // The angle is absolute: the object turns by the difference to its present angle.
  const int angle = slider->value();
  // The read-out follows the slider even when the row's object no longer qualifies; only the
  // turning depends on a live object.
  vl::panels::WriteReadOut(*this, slider->property("rowNum").toInt(), 1, DegreesText(angle));
  if (TImplant* surface = RowObject(ObjectOf(slider))) {
    surface->RotateAboutAxis(angle, 0);
    Redraw();
  }
  rowSelectSlot(slider);
}

void TTabContentObjects::objectTransparencySlot(int /*value*/) {
  auto* slider = qobject_cast<QSlider*>(sender());
  if (!slider) return;
  const int percent = slider->value();
  vl::panels::WriteReadOut(*this, slider->property("rowNum").toInt(), 2, PercentText(percent));
  if (TImplant* surface = RowObject(ObjectOf(slider))) surface->SetOpacityPercent(percent, 0);
  rowSelectSlot(slider);
}

void TTabContentObjects::resetPositionSlot() {
  QObject* from = sender();
  if (TImplant* surface = RowObject(ObjectOf(from))) {
    // The placement is restored first, because the call after it takes the angle the object has at
    // that moment as the new zero.
    surface->RestoreStoredPlacement();
    // Back where it was placed, the object's present angle counts as 0 again.
    surface->RotateAboutAxis(0, 1);
    // The slider still stands where the user left it, say at 30, so the row is read again from the
    // object.
    UpdateRow(surface);
  }
  rowSelectSlot(from);
}
