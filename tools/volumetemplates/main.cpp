// vl_volumetemplates: writes the volume-rendering templates a fresh installation starts with.
//
//   vl_volumetemplates <folder>
//
// writes <folder>/Wizard_Template_0.3dv .. Wizard_Template_3.3dv: the four presets of the dental
// wizard (X-ray, bones, soft tissues, teeth) for CBCT volumes in Hounsfield units.  The planner
// copies them into the user's data folder at its first start, where they become the dental
// templates "X-Ray", "Bones", "Soft Tissues", "Teeth" and "Default".
//
// The format is the one the 3D view reads: a CXml store with DATA::MIP, DATA::VOLUME_OPACITY,
// DATA::SHADING, DATA::POINT_COUNT and per point DATA::POINT_<i>::intensity, alpha, red, green,
// blue (no thumbnail: the template pages draw one when they show a template).

#include "CXml.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <cstdio>
#include <vector>

namespace {

struct Point {
  int intensity;  // Hounsfield units
  double alpha, red, green, blue;
};

struct Preset {
  const char* file;
  int mip;
  int shading;  // 0 off, 1..3 the view's presets
  std::vector<Point> points;
};

// The transfer range runs from -1024 (air) to 3071; the first and last points sit on its ends
// so that the template's window is the points between them.
std::vector<Preset> Presets() {
  return {
      // X-ray: a maximum-intensity projection, grey from soft tissue to enamel.
      {"Wizard_Template_0.3dv", 1, 0,
       {{-1024, 0.0, 0.0, 0.0, 0.0},
        {-100, 0.0, 0.0, 0.0, 0.0},
        {1800, 0.85, 1.0, 1.0, 1.0},
        {3071, 1.0, 1.0, 1.0, 1.0}}},
      // Bones: cortical and cancellous bone opaque and ivory, soft tissue gone.
      {"Wizard_Template_1.3dv", 0, 1,
       {{-1024, 0.0, 0.0, 0.0, 0.0},
        {180, 0.0, 0.55, 0.35, 0.25},
        {400, 0.2, 0.9, 0.78, 0.62},
        {900, 0.75, 1.0, 0.95, 0.85},
        {1600, 0.95, 1.0, 1.0, 0.96},
        {3071, 1.0, 1.0, 1.0, 1.0}}},
      // Soft tissues: the skin and muscles translucent and flesh-coloured, bone white behind them.
      {"Wizard_Template_2.3dv", 0, 1,
       {{-1024, 0.0, 0.0, 0.0, 0.0},
        {-500, 0.0, 0.75, 0.45, 0.35},
        {-150, 0.06, 0.85, 0.55, 0.45},
        {120, 0.18, 0.93, 0.68, 0.58},
        {500, 0.55, 1.0, 0.94, 0.88},
        {3071, 0.9, 1.0, 1.0, 1.0}}},
      // Teeth: only dentine and enamel, which lie well above bone.
      {"Wizard_Template_3.3dv", 0, 2,
       {{-1024, 0.0, 0.0, 0.0, 0.0},
        {1000, 0.0, 0.85, 0.8, 0.7},
        {1400, 0.45, 0.96, 0.93, 0.86},
        {2100, 0.92, 1.0, 1.0, 0.97},
        {3071, 1.0, 1.0, 1.0, 1.0}}},
  };
}

QString Key(int i, const char* field) { return QString("DATA::POINT_%1::%2").arg(i).arg(field); }

bool Write(const Preset& preset, const QString& folder) {
  CXml store;
  store.SetIntData("DATA::MIP", preset.mip);
  store.SetDoubleData("DATA::VOLUME_OPACITY", 1.0);
  store.SetIntData("DATA::SHADING", preset.shading);
  store.SetIntData("DATA::POINT_COUNT", static_cast<int>(preset.points.size()));
  for (size_t n = 0; n < preset.points.size(); ++n) {
    const int i = static_cast<int>(n);
    const Point& p = preset.points[n];
    store.SetIntData(Key(i, "intensity"), p.intensity);
    store.SetDoubleData(Key(i, "alpha"), p.alpha);
    store.SetDoubleData(Key(i, "red"), p.red);
    store.SetDoubleData(Key(i, "green"), p.green);
    store.SetDoubleData(Key(i, "blue"), p.blue);
  }
  return store.SaveToFile(folder + "/" + preset.file) == 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: vl_volumetemplates <folder>\n");
    return 2;
  }
  const QString folder = args[1];
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "vl_volumetemplates: cannot create %s\n", qPrintable(folder));
    return 1;
  }
  for (const Preset& preset : Presets()) {
    if (!Write(preset, folder)) {
      std::fprintf(stderr, "vl_volumetemplates: cannot write %s/%s\n", qPrintable(folder), preset.file);
      return 1;
    }
  }
  return 0;
}
