// TImplant: the angle dialog.  It sets the implant's inclination in the frame of the dental arch:
// the mesio-distal angle is the cross sections' tilt, the bucco-lingual (BL) angle the implant
// axis' angle inside the cross-section plane.  The same BL angle can go to a second implant, and
// the 3D angle between two implants is shown.  The angle operations need the dental coordinate
// as the active coordinate system; the jaw boxes and the 3D angle do not.  Changes apply at once;
// the dialog opens no undo step.  Jaws are the panoramic curve's values: -1 the maxilla, 1 the
// mandible, whose implants' axes run the other way: there the axis is reversed before the BL
// angle is read, and the correction measures from the reversed axis.

#include "TImplant.h"

#include "ImplantMath.h"
#include "TButton.h"
#include "TCPRCurve.h"
#include "TControl3DCollection.h"
#include "TDentalCoordinate.h"
#include "TItem3DCollection.h"
#include "TModalRunner.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TStyleDialog.h"
#include "Ui_setImplantAngleDlg.h"
#include "VectorFunctions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>

#include <cmath>

namespace {

constexpr double kSmallest = 1e-5;
// The panoramic curve's jaw values.
constexpr int kMaxilla = -1;
constexpr int kMandible = 1;

// The dental coordinate when it is the active coordinate system; null otherwise.
TDentalCoordinate* ActiveDentalCoordinate() {
  TControl3DCollection* controls = PlannerServices().GetViewControls();
  if (!controls) return nullptr;
  return qobject_cast<TDentalCoordinate*>(controls->GetCoordinateSystem(nullptr));
}

TCPRCurve* CurrentCurve() {
  TItem3DCollection* items = PlannerServices().GetItem3DCollection();
  return items ? items->GetCurrentCPR() : nullptr;
}

int CurrentJaw() {
  TCPRCurve* curve = CurrentCurve();
  return curve ? curve->GetJaw() : 0;
}

// The live implant (kind 8) of that name; null.
TImplant* FindImplant(const QString& name) {
  TItem3DCollection* items = PlannerServices().GetItem3DCollection();
  for (int i = 0; items && i < items->GetCount(); ++i) {
    auto* implant = dynamic_cast<TImplant*>(items->GetItem(i));
    if (implant && !implant->IsDeleted() && implant->GetType() == _IMPLANT &&
        implant->GetName() == name) {
      return implant;
    }
  }
  return nullptr;
}

// The unit first axis of the implant; false without mesh.
bool AxisOf(TImplant* implant, double out[3]) {
  if (!implant || !implant->GetImplantMesh()) return false;
  double second[3], tangent[3];
  implant->GetDirections(out, second, tangent);
  return implantmath::Normalise(out);
}

}  // namespace

void TImplant::BuildAngleDialog() {
  if (angleDialog) return;
  angleDialog = std::make_unique<QDialog>();
  angleForm = std::make_unique<Ui_setImplantAngleDlg>();
  angleForm->setupUi(angleDialog.get());
  // Connected once, however often the dialog opens.
  connect(angleForm->mesioDistalAngle, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
          &TImplant::mesioDistalAngleChanged);
  connect(angleForm->blAngle, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
          &TImplant::blAngleChanged);
  QComboBox* applyTo = angleForm->applyBLAngleTo;
  connect(applyTo, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this, applyTo](int index) { applyBLAngleToChanged(applyTo->itemText(index)); });
  QComboBox* angleWith = angleForm->calculate3DAngleWith;
  connect(angleWith, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this, angleWith](int index) { calculate3DAngleWithChanged(angleWith->itemText(index)); });
  for (QCheckBox* box : {angleForm->maxilla, angleForm->mandible, angleForm->other}) {
    connect(box, &QCheckBox::stateChanged, this, &TImplant::maxillaMandibleAngleSet);
  }
  connect(angleForm->applyButton, &QAbstractButton::clicked, this,
          &TImplant::setImplAngleAcceptClicked);
}

double TImplant::GetBLAngleCorrection(TImplant* s, double wanted) {
  TDentalCoordinate* dental = ActiveDentalCoordinate();
  double a[3];
  if (!dental || !AxisOf(s, a)) return 0;
  dental->SetCenter(s, nullptr);
  double n[3], x[3];
  if (!dental->GetCrossSectionAxes(n, x)) return 0;
  double b = RadToDeg(SignedVectorAngle(a, x, n));
  if (CurrentJaw() == kMandible) b -= 180;
  const double up[3] = {0, 1, 0};
  const double z[3] = {0, 0, 1};
  double m[3];
  CrossNormalized(up, n, m);
  // Sections whose normal points to -x see the arch from the other side.
  if (Norm(m) > kSmallest && Dot(m, z) > 0) wanted = -wanted;
  return wanted - b;
}

void TImplant::blAngleChanged(double value) {
  angleValues[1] = value;
  TDentalCoordinate* dental = ActiveDentalCoordinate();
  if (!dental || !angleForm) return;
  const double d = GetBLAngleCorrection(this, value);
  double n[3], x[3];
  if (!dental->GetCrossSectionAxes(n, x)) return;
  if (std::fabs(d) < kSmallest) return;
  // The correction is measured from the axis towards X about n; the turn goes the other way.
  RotateImplantFi(-DegToRad(d), n, 1, 1);
  applyBLAngleToChanged(angleForm->applyBLAngleTo->currentText());
  calculate3DAngleWithChanged(angleForm->calculate3DAngleWith->currentText());
  PlannerServices().Draw(nullptr);
}

void TImplant::applyBLAngleToChanged(const QString& otherName) {
  TDentalCoordinate* dental = ActiveDentalCoordinate();
  if (!dental || !angleForm || otherName == name) return;
  TImplant* s = FindImplant(otherName);
  if (!s || s == this) return;
  s->SetCrossSectionFollow(1);
  const double x = GetBLAngleCorrection(s, angleForm->blAngle->value());
  double n[3], axisX[3];
  const bool axes = dental->GetCrossSectionAxes(n, axisX);
  dental->SetCenter(this, nullptr);  // back to this implant
  if (axes && std::fabs(x) >= kSmallest) s->RotateImplantFi(-DegToRad(x), n, 1, 1);
}

void TImplant::calculate3DAngleWithChanged(const QString& otherName) {
  if (!angleForm) return;
  double angle = 0;
  double mine[3], theirs[3];
  TImplant* other = otherName != name ? FindImplant(otherName) : nullptr;
  if (other && other != this && AxisOf(other, theirs) && AxisOf(this, mine)) {
    angle = RadToDeg(VectorAngle(theirs, mine));
  }
  angleForm->calculated3DAngle->setText(QString("%1").arg(angle, 0, 'f', 1));
}

void TImplant::mesioDistalAngleChanged(double value) {
  TDentalCoordinate* dental = ActiveDentalCoordinate();
  if (!dental) return;
  dental->SetDisplayAngle(DegToRad(value));
  PlannerServices().Draw(nullptr);
}

void TImplant::mesioDistalAngleEditFinish() {}

void TImplant::maxillaMandibleAngleSet(int state) {
  TCPRCurve* curve = CurrentCurve();
  if (!curve || state != Qt::Checked || !angleForm) return;
  // The box that was checked (while the group unchecks the previous one, both may show checked);
  // the curve's own jaw values: -1 maxilla, 1 mandible, 0 other.
  const QObject* box = sender();
  if (!box) box = angleForm->maxilla->isChecked()    ? angleForm->maxilla
                  : angleForm->mandible->isChecked() ? angleForm->mandible
                                                     : angleForm->other;
  int jaw = 0;
  if (box == angleForm->maxilla) {
    jaw = kMaxilla;
  } else if (box == angleForm->mandible) {
    jaw = kMandible;
  }
  if (jaw == curve->GetJaw()) return;
  curve->SetJaw(jaw);
  blAngleChanged(angleForm->blAngle->value());
}

void TImplant::setImplAngleAcceptClicked() {
  if (!angleForm) return;
  // Taking the focus makes an edited spin box deliver its value first.
  angleForm->applyButton->setFocus(Qt::OtherFocusReason);
  if (TDentalCoordinate* dental = ActiveDentalCoordinate()) {
    dental->SetDisplayAngle(DegToRad(angleForm->mesioDistalAngle->value()));
  }
  blAngleChanged(angleForm->blAngle->value());
}

void TImplant::OpenAngleDialog() {
  BuildAngleDialog();
  angleValues[0] = angleValues[1] = 0;
  Ui_setImplantAngleDlg& form = *angleForm;
  double a[3];
  TDentalCoordinate* dental = ActiveDentalCoordinate();
  if (dental && AxisOf(this, a)) {
    SetCrossSectionFollow(1);
    dental->SetCenter(this, nullptr);
    double n[3], x[3];
    if (dental->GetCrossSectionAxes(n, x)) {
      const int jaw = CurrentJaw();
      if (jaw == kMandible) {
        for (double& v : a) v = -v;
      }
      angleValues[1] = RadToDeg(VectorAngle(a, x));
      {
        // Showing the values does not apply them.
        const QSignalBlocker blockBl(form.blAngle);
        const QSignalBlocker blockMd(form.mesioDistalAngle);
        form.blAngle->setValue(angleValues[1]);
        form.mesioDistalAngle->setValue(std::fabs(RadToDeg(dental->GetAngle())));
      }
      QCheckBox* box = jaw == kMaxilla ? form.maxilla : jaw == kMandible ? form.mandible : form.other;
      const QSignalBlocker blockBox(box);
      box->setChecked(true);
      PlannerServices().Draw(nullptr);
    }
  }
  TStyleDialog::ApplyDialogStyleSheet(angleDialog.get());
  TStyleDialog::ApplyOkButtonStyle(form.applyButton);
  TStyleDialog::ApplyCancelButtonStyle(form.closeButton);
  form.applyButton->setText(tr("Apply"));
  form.closeButton->setText(tr("Close"));
  form.applyBLAngleTo->clear();
  form.calculate3DAngleWith->clear();
  form.mesioDistalAngle->setKeyboardTracking(false);
  form.blAngle->setKeyboardTracking(false);
  form.other->hide();

  if (TItem3DCollection* items = PlannerServices().GetItem3DCollection()) {
    const QSignalBlocker blockApply(form.applyBLAngleTo);
    for (int i = 0; i < items->GetCount(); ++i) {
      auto* implant = dynamic_cast<TImplant*>(items->GetItem(i));
      if (!implant || implant->IsDeleted() || implant->GetType() != _IMPLANT) continue;
      form.applyBLAngleTo->addItem(implant->GetToothPosition());
      form.calculate3DAngleWith->addItem(implant->GetToothPosition());
    }
    if (form.calculate3DAngleWith->count() > 0) form.calculate3DAngleWith->setCurrentIndex(0);
  }
  TModalRunner::ExecDialog(*angleDialog);
}
