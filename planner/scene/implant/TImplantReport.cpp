// TImplant: the implant's and the pin's records in the report store, the size and abutment texts
// they carry, the drill-mount table and the two bone-density graphs.

#include "ResourcePaths.h"
#include "TImplant.h"
#include "ImplantCriticalBox.h"

#include "CXml.h"
#include "GlobalSettings.h"
#include "ImplantMath.h"
#include "MessageSink.h"
#include "TBitmap.h"
#include "TBoneDensity.h"
#include "TImplantVTK.h"
#include "TPlannerServices.h"
#include "DataFolder.h"

#include <QCoreApplication>
#include <QImage>
#include <QMessageBox>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The implant picture of the report record.
constexpr int kScreenshotWidth = 500;
constexpr int kScreenshotHeight = 800;

// "MainSettings" flags that choose the report's style: drill and mount columns, and the short
// abutment text without the cone height.
bool DrillMountStyle() { return ReadSettingInt("MainSettings", "EditionLab", 0) == 1; }
bool ShortAbutmentText() { return ReadSettingInt("MainSettings", "EditionClinic", 0) == 1; }

// The number is padded to three characters: 4 with no decimals gives two blanks before the digit,
// while 3.75 with two decimals needs none.
QString Millimetres(double value, int decimals) {
  return TImplant::tr("%1 mm").arg(value, 3, 'f', decimals, QLatin1Char(' '));
}

// The size keys both records share: MODEL, SIZE, IS_CUSTOM.
void WriteModelAndSize(CXml* store, const QString& prefix, bool hasFile, const QString& model,
                       const QString& size) {
  // Whether a mesh file exists decides both keys: without one the model is a dash and IS_CUSTOM is
  // 1.
  store->SetStringData(prefix + "MODEL", hasFile ? model : TImplant::tr("-"));
  store->SetStringData(prefix + "SIZE", size);
  store->SetIntData(prefix + "IS_CUSTOM", hasFile ? 0 : 1);
}

}  // namespace

// ---- texts and tables --------------------------------------------------------------------------

QString TImplant::ParametricSizeText(double diameterMm, double lengthMm) {
  // For 4.1 and 10 the untranslated text is "phi4.10 mm x 10.00 mm".
  return QStringLiteral("phi") + Millimetres(diameterMm, 2) + QStringLiteral(" x ") +
         Millimetres(lengthMm, 2);
}

// The diameter is rounded to whole millimetres and the length carries no unit, so a length of 20
// ends the text as "20.0".
QString TImplant::PinSizeText(double diameterMm, double lengthMm) {
  return QString(QChar(0x00f8)) + Millimetres(diameterMm, 0) + QStringLiteral(" x ") +
         QString::number(lengthMm, 'f', 1);
}

// For 5.5, 2 and 15 the first line is "H:5.5 CH:2 " and the second "Angle:15°". The short form
// drops only the CH part and keeps the line break.
QString TImplant::GeneratedAbutmentText(double heightMm, double coneMm, double angle,
                                        bool shortText) {
  QString text = tr("H:") + QString::number(heightMm, 'g', 6);
  if (!shortText) text += tr(" CH:") + QString::number(coneMm, 'g', 6);
  return text + QStringLiteral(" \n") + tr("Angle") + QStringLiteral(":") +
         QString::number(angle, 'g', 6) + QChar(0x00b0);
}

void TImplant::GetMountImage(double drillMm, double lengthMm, double diameterMm, QColor& colour,
                             QString& fileName) {
  // Thin implants have no mount, so both outputs are set here and the table is not consulted.
  if (diameterMm <= 3) {
    colour = QColor(Qt::black);
    fileName.clear();
    return;
  }
  struct Row {
    double drill;
    Qt::GlobalColor colour;
    // Upper implant lengths and their files, in order; an empty name ends the row.
    struct Step {
      double upTo;
      const char* file;
    } steps[5];
  };
  static const Row rows[] = {
      {17, Qt::red, {{6, "17_red_mount6.png"}, {8, "17_red_mount8.png"}, {10, "17_red_mount10.png"}, {0, ""}, {0, ""}}},
      {21, Qt::yellow, {{8, "21_yellow_mount8.png"}, {10, "21_yellow_mount10.png"}, {11.5, "21_yellow_mount11.5.png"}, {13, "21_yellow_mount13.png"}, {0, ""}}},
      {25, Qt::blue, {{8, "25_blue_mount8.png"}, {10, "25_blue_mount10.png"}, {11.5, "25_blue_mount11.5.png"}, {13, "25_blue_mount13.png"}, {16, "25_blue_mount16.png"}}},
      {30, Qt::green, {{10, "30_green_mount10.png"}, {11.5, "30_green_mount11.png"}, {13, "30_green_mount13.png"}, {16, "30_green_mount16.png"}, {0, ""}}},
  };
  for (const Row& row : rows) {
    // The drill length comes from a conversion out of model units, so it is matched within a small
    // tolerance instead of exactly. When no row matches, colour and file name stay as the caller
    // passed them.
    if (std::abs(drillMm - row.drill) > 1e-6) continue;
    colour = QColor(row.colour);
    for (const Row::Step& step : row.steps) {
      if (!*step.file) break;
      // The first step that is long enough wins: drill 21 with length 11 passes 8 and 10 and takes
      // the 11.5 file. A length beyond the last step, such as 12 with drill 17, gets the colour
      // but leaves the file name untouched.
      if (lengthMm <= step.upTo) {
        fileName = QString::fromLatin1(step.file);
        break;
      }
    }
    return;
  }
}

// The stored height is in model units and may remain set without an abutment mesh; the result is
// then 0.
double TImplant::GetAbutmentHeightMm() const {
  return parts[kAbutment] ? implantmath::ModelToMm(abutmentHeight) : 0;
}

double TImplant::GetAbutmentConeHeightMm() const {
  return parts[kAbutment] ? implantmath::ModelToMm(abutmentConeHeight) : 0;
}

// reportSizes holds two pairs: the cross section picture first, the density graph second.
void TImplant::GetCrossSectionImageSize(double out[2]) const {
  out[0] = reportSizes[0];
  out[1] = reportSizes[1];
}

void TImplant::GetDensityGraphSize(double out[2]) const {
  out[0] = reportSizes[2];
  out[1] = reportSizes[3];
}

// Gives three indices, about a millimetre apart, for the sections around c, or none when the curve
// has no samples. With c = 50 and 2.7 samples per millimetre the step is cut to 2, giving 48, 50
// and 52.
std::vector<int> TImplant::CrossSectionSamples(int c, double samplesPerMm, int sampleCount) {
  std::vector<int> samples;
  if (sampleCount < 1) return samples;
  // Coarse volumes have less than one sample a millimetre: the neighbours are then the next
  // samples, never the same one three times (and never an endless loop).
  const int h = std::isfinite(samplesPerMm) && samplesPerMm >= 1
                    ? static_cast<int>(std::min(samplesPerMm, 1e6))
                    : 1;
  for (int k = -1; k <= 1; ++k) {
    const long t = static_cast<long>(c) + static_cast<long>(k) * h;
    // At the ends of the curve the index is held inside the range, so an index can repeat: c = 0
    // with step 2 gives 0, 0 and 2.
    samples.push_back(static_cast<int>(std::clamp<long>(t, 0, sampleCount - 1)));
  }
  return samples;
}

// ---- records -----------------------------------------------------------------------------------

void TImplant::CreateReportRecord(CXml* store, const QString& prefix) {
  if (!store) return;
  const bool hasFile = !GetSTLFileName().isEmpty();
  store->SetStringData(prefix + "NUMBER", name);
  store->SetStringData(prefix + "MANUFACTURER", manufacturerName);
  WriteModelAndSize(store, prefix, hasFile, modelName,
                    hasFile ? originalName
                            : ParametricSizeText(GetImplantDiameter(), GetImplantLength()));

  QString abutment = abutmentName;
  QString abutmentModel = abutmentModelName;
  // A stored abutment name takes precedence. The text is made up from the measures only when the
  // name is empty and the abutment is shown.
  if (abutment.isEmpty() && IsAbutmentShown()) {
    abutmentModel = tr("-");
    abutment = GeneratedAbutmentText(GetAbutmentHeightMm(), GetAbutmentConeHeightMm(),
                                     abutmentAngle, ShortAbutmentText());
  }
  store->SetStringData(prefix + "ABUTMENT_NAME", abutment);
  store->SetDoubleData(prefix + "ABUTMENT_HEIGHT", GetAbutmentHeightMm());
  store->SetDoubleData(prefix + "ABUTMENT_ANGLE", abutmentAngle);
  store->SetStringData(prefix + "ABUTMENT_MODEL", abutmentModel);
  store->SetStringData(prefix + "SecondaryScanAbutment_NAME", secondaryScanAbutmentName);
  store->SetStringData(prefix + "SCANABUTMENT_NAME", scanAbutmentName);
  store->SetStringData(prefix + "SLEEVE", sleeveName);
  store->SetIntData(prefix + "COLLISION_STATUS", collisionStatus);

  const double drillMm = implantmath::ModelToMm(drillLength);
  QColor mountColour;
  QString mountFile;
  // The colour starts out invalid and stays so when no table row fits the drill length;
  // MOUNT_COLOR is then written as an empty string.
  GetMountImage(drillMm, GetImplantLength(), GetImplantDiameter(), mountColour, mountFile);
  if (DrillMountStyle()) {
    store->SetIntData(prefix + "DRILL_LEN", static_cast<int>(std::lround(drillMm)));
    store->SetStringData(prefix + "MOUNT_IMAGE",
                         ResourceFolder() + "mounts/" + mountFile);
    store->SetStringData(prefix + "MOUNT_COLOR", mountColour.isValid() ? mountColour.name() : QString());
  }

  // This changes the implant itself: it is left deselected and disabled on return, also when the
  // mesh is missing.
  SetSelected(0);
  SetEnabled(0);
  // The text keys above are written even without a mesh; only the graphs and pictures need one.
  if (!body) {
    ReportMissingMesh("CreateDenistyReport");
    return;
  }
  SaveCPRCrossectionsToXML(store, prefix);
  WriteDensityGraphs(store, prefix);

  TPlannerServices& services = PlannerServices();
  const int capture = services.GetReportCaptureFlag();
  services.SetReportCaptureFlag(1);
  QImage picture;
  const int size[2] = {kScreenshotWidth, kScreenshotHeight};
  GetImplantScreenshot(picture, 1, size);
  services.SetReportCaptureFlag(capture);
  if (!picture.isNull()) store->SetImageData(prefix + "IMPLANT_SCREENSHOT", picture);
}

// Both graphs come from the one shared density object, which is given a different geometry for
// each and then its former one again. The caller has already checked that the body exists.
void TImplant::WriteDensityGraphs(CXml* store, const QString& prefix) {
  // Remembered because the sectors are switched on just for the graphs when the user had them off.
  const int wasOn = boneDensityFlag;
  CreateBoneDensitySectors(1);
  if (!tBDensity) {
    vl::implant::ShowCritical(QStringLiteral("tBDensity is NULL in CreateDenistyReport"));
    boneDensityFlag = wasOn;
    return;
  }
  double centre[3];
  BodyCentre(centre);
  double axis[3], reference[3];
  body->GetAxis(axis, reference);
  const double length = body->GetLength();
  const double apical = body->GetRadius(0);
  double graph[2];
  GetDensityGraphSize(graph);

  const auto writeGraph = [&](const char* key, const char* failure) {
    // The evaluation uses the geometry set just before, so every SetGeometry() and SetThickness()
    // must precede this call. A failed graph leaves only this lambda, so the other graph and the
    // restoring steps still run.
    tBDensity->EvaluateAll();
    std::unique_ptr<TBitmap> bitmap(tBDensity->CreateGraph(graph[0], graph[1]));
    if (!bitmap) {
      vl::implant::ShowCritical(QString::fromLatin1(failure));
      return;
    }
    store->SetPixmapData(prefix + key, *bitmap);
  };
  tBDensity->SetGeometry(centre, axis, reference, length, apical);
  writeGraph("DENSITY_GRAPH_OUTSIDE", "tBit (1) is NULL in CreateDenistyReport");
  // Saved before the second pass overwrites it. That pass starts at radius 0 and takes the apical
  // radius as thickness, so with a radius of 2 it covers 0 to 2, the space of the implant itself.
  const double thickness = tBDensity->GetThickness();
  tBDensity->SetGeometry(centre, axis, reference, length, 0);
  tBDensity->SetThickness(apical);
  writeGraph("DENSITY_GRAPH_INSIDE", "tBit (2) is NULL in CreateDenistyReport");

  // Back as the analysis had it.
  tBDensity->SetGeometry(centre, axis, reference, length, apical);
  tBDensity->SetThickness(thickness);
  // Sectors that were off are removed again. Those that were on are recalculated, because the last
  // evaluation was made for the inner graph.
  if (!wasOn) {
    CreateBoneDensitySectors(0);
  } else {
    UpdateBoneDensity(1);
  }
}

void TImplant::CreateReportImages(CXml* store, const QString& prefix) {
  if (!store) return;
  const bool hasFile = !GetSTLFileName().isEmpty();
  store->SetStringData(prefix + "NUMBER", name);
  store->SetStringData(prefix + "MANUFACTURER", manufacturerName);
  // The length is read from the mesh and converted to millimetres. Without a mesh it is 0, and the
  // size is still written before the missing mesh is reported.
  const double lengthMm = body ? implantmath::ModelToMm(body->GetLength()) : 0;
  WriteModelAndSize(store, prefix, hasFile, modelName,
                    hasFile ? originalName : PinSizeText(GetImplantDiameter(), lengthMm));
  if (!body) {
    ReportMissingMesh("CreateReportImages");
    return;
  }
  WritePinTangentView(store, prefix);
}
