/*
 * Draws one tooth's number as a 2D text actor over a 3D point. SetAnchor only stores the point;
 * Place projects it to pixels and moves the actor, so a new anchor shows no effect until Place
 * runs. Visibility is kept in the actor itself.
 */
#include "xToothNumberLabel.h"

#include <vtkCoordinate.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>

#include <QString>

xToothNumberLabel::xToothNumberLabel() {
  vtkTextProperty* text = actor->GetTextProperty();
  text->SetFontSize(kFontSize);
  text->SetBold(true);
  text->SetShadow(false);
  text->SetJustificationToCentered();
  text->SetVerticalJustificationToCentered();
  actor->GetPositionCoordinate()->SetCoordinateSystemToDisplay();
  actor->SetPickable(false);
}

xToothNumberLabel::~xToothNumberLabel() = default;

void xToothNumberLabel::SetTooth(int fdi) {
  // Pads with a leading zero to two digits: 18 gives "18" and 5 would give "05".
  actor->SetInput(QStringLiteral("%1").arg(fdi, 2, 10, QLatin1Char('0')).toLatin1().constData());
}

void xToothNumberLabel::SetAnchor(const double world[3]) {
  for (int i = 0; i < 3; ++i) anchor[i] = world[i];
}

void xToothNumberLabel::SetVisible(bool visible) { actor->SetVisibility(visible); }

bool xToothNumberLabel::IsVisible() const { return actor->GetVisibility() != 0; }

void xToothNumberLabel::Place(vtkRenderer* renderer) {
  if (!renderer) return;
  vtkNew<vtkCoordinate> coordinate;
  coordinate->SetCoordinateSystemToWorld();
  coordinate->SetValue(anchor[0], anchor[1], anchor[2]);
  const double* display = coordinate->GetComputedDoubleDisplayValue(renderer);
  // The casts drop the fraction: a display y of 300.7 less 12 is 288.7, placed at 288.
  actor->SetDisplayPosition(static_cast<int>(display[0]), static_cast<int>(display[1] - kFontSize / 2));
}

vtkTextActor* xToothNumberLabel::GetActor() const { return actor.Get(); }
