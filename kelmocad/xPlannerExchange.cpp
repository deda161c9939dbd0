/*
 * Converts positions, tooth names, opacities and item kinds between the planner's conventions and
 * the CAD module's. The functions share no changing state and can be called in any order; the two
 * transform functions discard whatever the caller's transform held. Input that a name or kind
 * conversion doesn't cover comes back unchanged, empty or as no value.
 */
#include "xPlannerExchange.h"

#include <QRegularExpression>

#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

void MakePlannerToCADTransform(vtkTransform* transform, double h, const double o[3], bool invert) {
  if (!transform) return;
  transform->Identity();
  // Post-multiplying applies the steps in the order written: with h 0.5 and o 10, a coordinate of
  // 4 becomes 2, then 12. Pre-multiplying would scale the offset as well.
  transform->PostMultiply();
  transform->Scale(h, h, h);
  transform->Translate(o[0], o[1], o[2]);
  if (invert) transform->Inverse();
}

void MakeGuideFrame(vtkTransform* transform, const vtkMatrix4x4* actor, double h, const double o[3],
                    bool invert) {
  if (!transform) return;
  transform->Identity();
  transform->PostMultiply();
  if (actor) transform->Concatenate(actor->GetData());
  transform->Scale(h, h, h);
  // With h 0.5 and o 10 the shift is -20, so a coordinate of 4 ends at 2 - 20 = -18.
  const double s = h != 0 ? 1.0 / h : 0.0;
  transform->Translate(-o[0] * s, -o[1] * s, -o[2] * s);
  if (invert) transform->Inverse();
}

QString UsToFdiToothName(const QString& name) {
  bool ok = false;
  const int a = name.toInt(&ok, 10);
  if (!ok || a < 1 || a > 32) return name;
  // FDI digits count away from the midline, so the first and third quadrants run backwards: 3 ->
  // 16, 14 -> 26, 19 -> 36, 28 -> 44.
  if (a <= 8) return QString::number(10 + 9 - a);
  if (a <= 16) return QString::number(20 + a - 8);
  if (a <= 24) return QString::number(30 + 25 - a);
  return QString::number(40 + a - 24);
}

int OpacityToPercent(double opacity) {
  if (!(opacity > 0)) return 0;  // also NaN
  // In doubles 0.29 * 100 falls just short of 29; the small addend lifts it over before the floor.
  const double percent = std::floor(opacity * 100.0 + 1e-9);
  return int(std::min(100.0, percent));
}

QString PlannerNameOfGuideKind(int kind) {
  switch (kind) {
    case 25:
      return QStringLiteral("Undercut");
    case 26:
      return QStringLiteral("Tray Undercut");
    case 27:
      return QStringLiteral("Surgical Guide");
    case 28:
      return QStringLiteral("Tray");
    default:
      return QString();
  }
}

bool IsPlannerGuideResultName(const QString& name) {
  if (name == QLatin1String("tray_handle") || name == QLatin1String("Undercut_helper")) return true;
  // Anchored at both ends: "Tray (finished) 2" matches, "Tray 2" does not.
  static const QRegularExpression kept(QStringLiteral("^(Surgical Guide|Undercut|Tray|Tray Undercut)( \\(finished\\)( [0-9]+)?)?$"));
  return kept.match(name).hasMatch();
}

std::optional<xPlannerPart> PlannerPartOfPinKind(int kind) {
  switch (kind) {
    case 35: return xPlannerPart::Sleeve;
    case 36: return xPlannerPart::Abutment;
    case 39: return xPlannerPart::SecondaryScanAbutment;
    case 40: return xPlannerPart::SecondaryAbutment;
    case 41: return xPlannerPart::Analog;
    case 42: return xPlannerPart::ScanAbutment;
    default: return std::nullopt;
  }
}
