// TItem3DCollection: the implant list for an external drilling or milling system.
//
// Positions and directions are given in the export frame of the registered scan, lengths in
// millimetres, numbers with ten decimals and a decimal comma as that system reads them.  The file
// lands through a save file renamed over the target, so a failed write keeps an earlier list.
// An implant whose axis runs parallel to the reference plane has no contact point: it is left out
// and named in the warning rather than written with a made-up point.

#include "TItem3DCollection.h"

#include "PlaneFunctions.h"
#include "PlannerGlobals.h"
#include "TCPRCurve.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TPlannerServices.h"
#include "TRawData.h"
#include "VectorFunctions.h"

#include <QSaveFile>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>

#include <cmath>

namespace {

constexpr double kReferencePlaneHeightMm = 29.5;
constexpr double kApicalDiameterMm = 2.5;

// The patient texts the volume keeps after its first DICOM line: name, ID, birth date, study ID.
QString PatientText(int which) {
  if (!xRawDataGlobal) return QString();
  return xRawDataGlobal->GetText(static_cast<TRawData::TextIndex>(TRawData::kFirstDicomLineText + which));
}

// Model point -> scan frame: less the STL offset, divided by s, through inverse(actor), then user.
class ScanFrame {
 public:
  ScanFrame() {
    double offset[3] = {0, 0, 0};
    vtkNew<vtkMatrix4x4> actor;
    PlannerServices().GetScanRegistration(user, actor, offset);
    std::copy(offset, offset + 3, stlOffset);
    vtkMatrix4x4::Invert(actor, inverseActor);
    spacing = xRawDataGlobal ? xRawDataGlobal->GetMinSpacing() : 1.0;
  }
  void Map(const double p[3], double out[3]) const {
    double q[4] = {(p[0] - stlOffset[0]) / spacing, (p[1] - stlOffset[1]) / spacing,
                   (p[2] - stlOffset[2]) / spacing, 1.0};
    inverseActor->MultiplyPoint(q, q);
    user->MultiplyPoint(q, q);
    for (int i = 0; i < 3; ++i) out[i] = q[i];
  }

 private:
  vtkNew<vtkMatrix4x4> user;
  vtkNew<vtkMatrix4x4> inverseActor;
  double stlOffset[3] = {0, 0, 0};
  double spacing = 1.0;
};

void Normalise(double v[3]) {
  const double length = std::sqrt(Dot(v, v));
  if (length > 0.0) {
    for (int i = 0; i < 3; ++i) v[i] /= length;
  }
}

// A value that rounds to zero in ten decimals is written without a sign.
QString Key(const char* key, double value) {
  if (std::fabs(value) < 5e-11) value = 0.0;
  return QString::fromLatin1(key) + FormatDecimalComma(value) + '\n';
}

}  // namespace

bool TItem3DCollection::ExportImplantsTXT(const QString& path, QString* warning, QString* error) {
  const double s = xRawDataGlobal ? xRawDataGlobal->GetMinSpacing() : 1.0;
  const TCPRCurve* curve = GetCurrentCPR();
  QString text = "[Patient]\n";
  text += "ID=" + PatientText(1) + '\n';
  text += "Name=" + PatientText(0) + '\n';
  text += "Case=" + PatientText(3) + '\n';
  text += QStringLiteral("Type=") + (curve && curve->GetJaw() == 1 ? "Mandible" : "Maxilla") + '\n';

  const ScanFrame frame;
  const double zero[3] = {0, 0, 0};
  double origin[3];
  frame.Map(zero, origin);
  double axes[3][3];
  for (int i = 0; i < 3; ++i) {
    double unit[3] = {0, 0, 0};
    unit[i] = 1.0;
    frame.Map(unit, axes[i]);
    for (int k = 0; k < 3; ++k) axes[i][k] -= origin[k];
    Normalise(axes[i]);
  }
  const double height = s > 0.0 ? kReferencePlaneHeightMm / s : kReferencePlaneHeightMm;
  const double planePoint[3] = {origin[0] + axes[2][0] * height, origin[1] + axes[2][1] * height,
                                origin[2] + axes[2][2] * height};

  QStringList leftOut;
  for (const auto& item : items) {
    if (item->GetType() != _IMPLANT || item->IsDeleted()) continue;
    auto* implant = dynamic_cast<TImplant*>(item.get());
    if (!implant || implant->IsFixationPin() || implant->GetImplantType() != 0) continue;
    double o[3] = {0, 0, 0}, a[3] = {0, 0, 0}, d[3] = {0, 0, 0}, secondary[3];
    if (TImplantVTK* mesh = implant->GetImplantMesh()) {
      implant->GetOrigin(o);
      implant->GetPlatformPoint(a);
      mesh->GetAxis(d, secondary);
    }
    double p[3];
    const int crossing = IntersectPlaneSegment(axes[2], planePoint, o, a, p);
    if (crossing == -2 || crossing == 2) {
      leftOut << implant->GetName();
      continue;
    }
    double relative[3];
    for (int k = 0; k < 3; ++k) relative[k] = (p[k] - origin[k]) * s;
    const double apicalToPlane[3] = {a[0] - p[0], a[1] - p[1], a[2] - p[2]};
    const double length = implant->GetImplantLength();
    text += "[Implant100" + implant->GetToothPosition() + "]\n";
    text += Key("Length=", length);
    text += Key("Diameter=", implant->GetImplantDiameter());
    text += Key("ApicalDiameter=", kApicalDiameterMm);
    text += Key("ContactPointX=", Dot(relative, axes[0]));
    text += Key("ContactPointY=", Dot(relative, axes[1]));
    text += Key("ContactPointZ=", Dot(relative, axes[2]));
    text += Key("DirectionX=", Dot(d, axes[0]));
    text += Key("DirectionY=", Dot(d, axes[1]));
    text += Key("DirectionZ=", Dot(d, axes[2]));
    text += Key("CrestalDistance=", std::sqrt(Dot(apicalToPlane, apicalToPlane)) * s + length);
  }
  if (warning) {
    warning->clear();
    if (!leftOut.isEmpty()) {
      *warning = QStringLiteral("These implants run parallel to the reference plane and were left out: ") +
                 leftOut.join(QStringLiteral(", "));
    }
  }

  QSaveFile file(path);
  const QByteArray bytes = text.toLocal8Bit();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}
