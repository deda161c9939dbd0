// The bone-density evaluator's cells: geometry, sampling, colours, statistics and export.

// First: TBB's headers name a member `emit`, which Qt's headers define away.
#include <vtkSMPTools.h>

#include "TBoneDensity.h"

#include "BoneDensityRows.h"
#include "GlobalSettings.h"
#include "MessageSink.h"
#include "PlannerGlobals.h"
#include "RotationFunctions.h"
#include "TPlannerServices.h"
#include "TRawData.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEdgeEpsilon = 1e-5;
constexpr int kSamplesPerEdge = bonedensity::kSamplesPerEdge;

double Length3(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// v / |v|, or v unchanged when it is shorter than the edge epsilon.
void Normalise(double v[3]) {
  const double l = Length3(v);
  if (l <= kEdgeEpsilon) return;
  for (int i = 0; i < 3; ++i) v[i] /= l;
}

// What the sampling reads of the volume, taken once per pass.
struct SampledVolume {
  explicit SampledVolume(const TRawData& volume)
      : spacing(volume.GetSpacing()), minSpacing(volume.GetMinSpacing()) {
    const int* dims = volume.GetDims();
    for (int d = 0; d < 3; ++d) high[d] = std::max(0.0, dims[d] - 1.0);
    grid.voxels = volume.GetVoxelBuffer();
    grid.strideY = dims[0];
    grid.strideZ = static_cast<long>(dims[0]) * dims[1];
    grid.count = grid.strideZ * dims[2];
  }
  const double* spacing;
  double minSpacing;
  double high[3];
  bonedensity::VoxelGrid grid;
};

// The mean voxel value of the cell with corner p0 and its level, ring and sector neighbours pz,
// pr and pa; `count` gets the number of samples (0: the mean is 0).
double SampleCell(const SampledVolume& volume, const double p0[3], const double pz[3], const double pr[3],
                  const double pa[3], int& count) {
  double eZ[3], eR[3], eA[3];
  for (int i = 0; i < 3; ++i) {
    eZ[i] = pz[i] - p0[i];
    eR[i] = pr[i] - p0[i];
    eA[i] = pa[i] - p0[i];
  }
  count = 0;
  // A level or ring edge of no length leaves the cell without samples; a sector edge of no
  // length is sampled once.
  if (!(Length3(eZ) > kEdgeEpsilon && Length3(eR) > kEdgeEpsilon && volume.grid.voxels)) return 0;
  const int sectorSamples = Length3(eA) > kEdgeEpsilon ? kSamplesPerEdge : 1;
  // The samples are linear in the edges, so the cell is moved into voxel coordinates once, by
  // the volume's own conversion (model / spacing * min spacing).
  const double* spacing = volume.spacing;
  const double m = volume.minSpacing;
  double v0[3], vz[3], vr[3], va[3];
  for (int d = 0; d < 3; ++d) {
    v0[d] = p0[d] / spacing[d] * m;
    vz[d] = eZ[d] / spacing[d] * m;
    vr[d] = eR[d] / spacing[d] * m;
    va[d] = eA[d] / spacing[d] * m;
  }
  const double* high = volume.high;
  constexpr double kStep = 1.0 / kSamplesPerEdge;
  constexpr double kLast = (kSamplesPerEdge - 1) * kStep;
  const double lastA = (sectorSamples - 1) * kStep;
  // The samples span a parallelepiped; when its lowest and highest corner along each axis lie
  // inside the volume, so does every sample and the per-sample clamping is left out.  (Which
  // way this goes for a sample a rounding error away from the border changes no reading: it
  // truncates to the border voxel either way.)
  bool inside = true;
  for (int d = 0; d < 3; ++d) {
    const double edges[3] = {kLast * vz[d], kLast * vr[d], lastA * va[d]};
    double low = v0[d], top = v0[d];
    for (const double e : edges) {
      low += std::min(e, 0.0);
      top += std::max(e, 0.0);
    }
    if (!(low >= 0 && top <= high[d])) inside = false;
  }
  double stepA[3];
  for (int d = 0; d < 3; ++d) stepA[d] = kStep * va[d];
  long long total = 0;
  if (inside) {
    total = bonedensity::SumCell(volume.grid, v0, vz, vr, stepA, sectorSamples);
  } else {
    const short* voxels = volume.grid.voxels;
    double rowX[bonedensity::kRows], rowY[bonedensity::kRows], rowZ[bonedensity::kRows];
    bonedensity::RowStarts(v0, vz, vr, rowX, rowY, rowZ);
    for (int row = 0; row < bonedensity::kRows; ++row) {
      double x = rowX[row], y = rowY[row], z = rowZ[row];
      for (int k = 0; k < sectorSamples; ++k) {
        // Outside the volume the nearest border voxel is read.
        total += voxels[static_cast<long>(std::clamp(x, 0.0, high[0])) +
                        static_cast<long>(std::clamp(y, 0.0, high[1])) * volume.grid.strideY +
                        static_cast<long>(std::clamp(z, 0.0, high[2])) * volume.grid.strideZ];
        x += stepA[0];
        y += stepA[1];
        z += stepA[2];
      }
    }
  }
  count = kSamplesPerEdge * kSamplesPerEdge * sectorSamples;
  return static_cast<double>(total) / count;
}

}  // namespace

TBoneDensity::TBoneDensity() {
  green = ReadSettingInt("BoneDensity", "HUGreen", 1500);
  red = ReadSettingInt("BoneDensity", "HURed", -500);
  const double mm = ReadSettingDouble("BoneDensity", "thickness", 2);
  thickness = xRawDataGlobal ? xRawDataGlobal->MmToModel(mm) : mm;
}

void TBoneDensity::SetDimensions(int levelCount, int ringCount, int sectorCount) {
  if (levelCount < 1 || ringCount < 1 || sectorCount < 1) levelCount = ringCount = sectorCount = 0;
  levels = levelCount;
  rings = ringCount;
  sectors = sectorCount;
  levelStride = rings * sectors;
  cellCount = levels * levelStride;
  values.assign(static_cast<size_t>(cellCount), 0.0);
  counts.assign(static_cast<size_t>(cellCount), 0.0);
  UpdateDirections();
}

void TBoneDensity::SetGeometry(const double centre[3], const double axisIn[3],
                               const double referenceIn[3], double lengthIn, double innerRadiusIn) {
  length = lengthIn;
  innerRadius = innerRadiusIn;
  for (int i = 0; i < 3; ++i) {
    topPoint[i] = centre[i] + length / 2 * axisIn[i];
    startPoint[i] = centre[i] - length / 2 * axisIn[i];
    axis[i] = axisIn[i];
    reference[i] = referenceIn[i];
  }
  Normalise(axis);
  Normalise(reference);
  std::fill(values.begin(), values.end(), 0.0);
  std::fill(counts.begin(), counts.end(), 0.0);
  UpdateDirections();
}

void TBoneDensity::UpdateDirections() {
  directions.assign(3 * static_cast<size_t>(std::max(sectors, 0) + 1), 0.0);
  for (int c = 0; c <= sectors; ++c) {
    double m[3][4];
    double turnAxis[3] = {axis[0], axis[1], axis[2]};
    double* out = &directions[3 * static_cast<size_t>(c)];
    if (AxisRotationMatrix(turnAxis, c * 2 * M_PI / sectors, m)) {
      RotateVectorByMatrixTo(reference, m, out);
    } else {
      std::copy(reference, reference + 3, out);
    }
  }
}

void TBoneDensity::GetCellCorner(int a, int b, int c, double out[3]) const {
  const double along = levels > 0 ? a * length / levels : 0;
  const double across = innerRadius + (rings > 0 ? b * thickness / rings : 0);
  const int s = sectors > 0 ? std::clamp(c, 0, sectors) : 0;
  const double* dir = directions.empty() ? reference : &directions[3 * static_cast<size_t>(s)];
  for (int i = 0; i < 3; ++i) out[i] = startPoint[i] + along * axis[i] + across * dir[i];
}

double TBoneDensity::EvaluateCell(int a, int b, int c) {
  if (!xRawDataGlobal) {
    if (ValidCell(a, b, c)) values[Index(a, b, c)] = counts[Index(a, b, c)] = 0;
    return 0;
  }
  return EvaluateCell(a, b, c, *xRawDataGlobal);
}

double TBoneDensity::EvaluateCell(int a, int b, int c, const TRawData& volume) {
  if (!ValidCell(a, b, c)) return 0;
  double p0[3], pz[3], pr[3], pa[3];
  GetCellCorner(a, b, c, p0);
  GetCellCorner(a + 1, b, c, pz);
  GetCellCorner(a, b + 1, c, pr);
  GetCellCorner(a, b, c + 1, pa);
  const int index = Index(a, b, c);
  int count = 0;
  values[index] = SampleCell(SampledVolume(volume), p0, pz, pr, pa, count);
  counts[index] = count;
  return values[index];
}

void TBoneDensity::EvaluateAll() {
  if (!xRawDataGlobal) {
    std::fill(values.begin(), values.end(), 0.0);
    std::fill(counts.begin(), counts.end(), 0.0);
    return;
  }
  EvaluateAll(*xRawDataGlobal);
}

void TBoneDensity::EvaluateAll(const TRawData& volume) {
  if (cellCount == 0) return;
  const SampledVolume sampled(volume);
  // The corners as GetCellCorner gives them, with the distances along the axis and across the
  // shell worked out once per level and ring instead of once per corner.
  std::vector<double> along(static_cast<size_t>(levels) + 1), across(static_cast<size_t>(rings) + 1);
  for (int a = 0; a <= levels; ++a) along[a] = a * length / levels;
  for (int b = 0; b <= rings; ++b) across[b] = innerRadius + b * thickness / rings;
  const auto corner = [&](int a, int b, int c, double out[3]) {
    const double* dir = &directions[3 * static_cast<size_t>(c)];
    for (int i = 0; i < 3; ++i) out[i] = startPoint[i] + along[a] * axis[i] + across[b] * dir[i];
  };
  // Every cell reads the volume and writes only its own value and count: the levels are
  // spread over the cores (the pass runs again on every move of the implant).
  vtkSMPTools::For(0, levels, 1, [&](vtkIdType firstLevel, vtkIdType endLevel) {
    for (int a = static_cast<int>(firstLevel); a < static_cast<int>(endLevel); ++a)
      for (int b = 0; b < rings; ++b)
        for (int c = 0; c < sectors; ++c) {
          double p0[3], pz[3], pr[3], pa[3];
          corner(a, b, c, p0);
          corner(a + 1, b, c, pz);
          corner(a, b + 1, c, pr);
          corner(a, b, c + 1, pa);
          const int index = Index(a, b, c);
          int count = 0;
          values[index] = SampleCell(sampled, p0, pz, pr, pa, count);
          counts[index] = count;
        }
  });
}

double TBoneDensity::GetValue(int a, int b, int c) const {
  return ValidCell(a, b, c) ? values[Index(a, b, c)] : 0;
}

double TBoneDensity::GetCount(int a, int b, int c) const {
  return ValidCell(a, b, c) ? counts[Index(a, b, c)] : 0;
}

QColor TBoneDensity::GetColor(double value, int alpha) const {
  double t = 1;
  if (!(value > green)) {
    // Equal thresholds (or green below red) make a step at the green threshold instead of a
    // division by zero.
    t = green > red ? (value - red) / (green - red) : 0;
  }
  t = std::clamp(t, 0.0, 1.0);
  return QColor(static_cast<int>(std::floor((1 - t) * 255)), static_cast<int>(std::floor(t * 255)), 0,
                alpha);
}

void TBoneDensity::GetStatistics(double& mean, double& sum, double& stdDev) const {
  mean = sum = stdDev = 0;
  int n = 0;
  for (int i = 0; i < cellCount; ++i) {
    if (counts[i] <= 0) continue;
    sum += std::floor(values[i] + 0.5);
    ++n;
  }
  if (n == 0) return;
  mean = sum / n;
  double squares = 0;
  for (int i = 0; i < cellCount; ++i) {
    if (counts[i] > 0) squares += (values[i] - mean) * (values[i] - mean);
  }
  stdDev = squares > 0 ? std::sqrt(squares / n) : 0;
}

double TBoneDensity::RoundedCell(int a, int b, int c, const TRawData* volume) {
  const double v = volume ? EvaluateCell(a, b, c, *volume) : EvaluateCell(a, b, c);
  return std::floor(v + 0.5);
}

bool TBoneDensity::ExportCsv(const QString& fileName) {
  // Lines end in CR LF on every platform: the file is written in binary with the pair spelled out.
  QByteArray text(";");
  for (int s = 0; s < sectors; ++s) text += "Vox" + QByteArray::number(s) + ";";
  for (int a = levels - 1; a >= 0; --a) {
    text += "\r\n";
    for (int b = 0; b < rings; ++b) {
      text += "\r\nLevel" + QByteArray::number(levels - a) + "_Cap" + QByteArray::number(b) + ";";
      for (int s = 0; s < sectors; ++s) {
        text += QByteArray::number(static_cast<qlonglong>(RoundedCell(a, b, s, nullptr))) + "; ";
      }
    }
  }
  // Written beside the target and renamed over it, so a failed write keeps an existing file.
  QSaveFile file(QString::fromLocal8Bit(fileName.toLocal8Bit()));
  const bool written = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
  if (!written) {
    vl::MessageRequest box;
    box.kind = vl::MessageKind::Information;
    box.parent = PlannerServices().GetMainWindow();
    box.title = QCoreApplication::translate("TBoneDensity", "Information");
    box.text = QCoreApplication::translate("TBoneDensity", "Cannot open export file");
    vl::ShowMessage(box);
  }
  return written;
}
