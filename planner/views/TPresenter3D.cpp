// The 3D presenter's set-up, volume templates and markers.
#include "TPresenter3D.h"

#include "CXml.h"
#include "DataFolder.h"
#include "GlobalSettings.h"
#include "MessageSink.h"
#include "TSimpleLogger.h"
#include "TViewServices.h"
#include "TVolumeTemplate.h"
#include "x3DEngine.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>

#include <exception>
#include <vector>

namespace {

// The engine's transfer range without an engine.
constexpr int kDefaultRangeLow = -1024;
constexpr int kDefaultRangeHigh = 3071;
// Both ends of the pair get this size when they are made; ShowMarkerPair does not change it later.
constexpr double kPairMarkerSize = 6.0;
const char* const kTemplateFolder = "3D_Templates";

// The context string is the class name, so the free functions of this file share their
// translations with the class.
QString Tr(const char* text) { return QCoreApplication::translate("TPresenter3D", text); }

// Only the title is translated here; callers pass a text that is translated already.
void Warn(const QString& text) {
  vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Warning!"), text);
}

// One value serves as opacity and as all three colour parts, so the point is a grey as bright as
// it is opaque: 0.0 gives transparent black, 1.0 opaque white.
TTransferPoint MakePoint(int intensity, double value) {
  TTransferPoint p;
  p.intensity = intensity;
  p.alpha = p.red = p.green = p.blue = value;
  return p;
}

}  // namespace

// The volume pointer is only stored. QColor parts run from 0 to 255 and the renderer takes 0 to 1,
// so the default gray (160, 160, 164) becomes about (0.63, 0.63, 0.64).
TPresenter3D::TPresenter3D(TRawData* rawVolume, QObject* parent)
    : TRenderWindow(parent), volume(rawVolume) {
  const QColor first = ReadSettingColor("Volume", "Background_Color", QColor(Qt::black));
  const QColor second = ReadSettingColor("Volume", "Background_Color_2", QColor(Qt::gray));
  SetBackgroundColors(first.red() / 255.0, first.green() / 255.0, first.blue() / 255.0,
                      second.red() / 255.0, second.green() / 255.0, second.blue() / 255.0);
}

// Dropping a pair marker also requests a render from the TRenderWindow base, which still exists
// while this body runs.
TPresenter3D::~TPresenter3D() {
  marker.reset();
  DropPairMarker(pairStart);
  DropPairMarker(pairEnd);
}

// ---- volume templates ----------------------------------------------------------------------------

void TPresenter3D::InitVolumeTemplates(bool enable) {
  if (!enable) return;
  // The pipeline has to exist before a template or the ramp sets anything on it.
  InitVolume();
  const QString path = DefaultTemplatePath();
  // Two cases fall through to the ramp: no path, which is warned about below, and a failed load,
  // for which LoadVolumeTemplate has already shown its own warning.
  if (!path.isEmpty() && LoadVolumeTemplate(path)) return;
  if (path.isEmpty()) Warn(Tr("Can not find volume templates!"));
  ApplyDefaultTransferFunction();
}

QString TPresenter3D::DefaultTemplatePath() {
  return FindDefaultVolumeTemplate(AppDataFolder() + kTemplateFolder);
}

void TPresenter3D::ApplyDefaultTransferFunction() {
  // Air transparent and black, bone opaque and white, a linear ramp between.
  const x3DEngine* engine = x3DEngine::Global();
  const int low = engine ? engine->GetRangeLow() : kDefaultRangeLow;
  const int high = engine ? engine->GetRangeHigh() : kDefaultRangeHigh;
  // The points must ascend in intensity, so the engine's range has to enclose 100 to 800. With the
  // fallback range they lie at -1024, 100, 800 and 3071, and an intensity of 450 gets the value
  // (450 - 100) / 700 = 0.5.
  SetTransferFunction({MakePoint(low, 0.0), MakePoint(kDefaultLowIntensity, 0.0),
                       MakePoint(kDefaultHighIntensity, 1.0), MakePoint(high, 1.0)});
}

// Everything is read into local objects first and applied only after the whole read has succeeded,
// so a bad file leaves the view as it was.
bool TPresenter3D::LoadVolumeTemplate(const QString& path) {
  CXml store;
  TVolumeTemplate read;
  QString reason;
  bool ok = false;
  try {
    // LoadFromFile answers 0 on success. Read runs only on a file that loaded, so a file that did
    // not load leaves `reason` empty and gives the warning without a log entry.
    ok = store.LoadFromFile(path) == 0 && read.Read(store, &reason);
  } catch (const std::exception& error) {
    // A value too large to hold: the file is no template this view can use.
    reason = QString::fromLocal8Bit(error.what());
  }
  if (!ok) {
    if (!reason.isEmpty()) GlobalLog(QStringLiteral("Volume template %1: %2").arg(path, reason));
    Warn(Tr("Can not open template file:") + path);
    return false;
  }
  // The flag is set before the transfer function, which is built under it.
  SetMIP(read.mip);
  // A mode this view does not know renders unshaded.
  SetShadingMode(read.shading >= 0 && read.shading <= 4 ? read.shading : 0, nullptr);
  SetVolumeOpacity(read.volumeOpacity);
  // Without points the current ones stay, rebuilt under the template's MIP flag: a flat MIP
  // opacity must not outlive a template that turns MIP off.
  const std::vector<TTransferPoint> points = read.points.empty() ? GetTransferPoints() : read.points;
  // `points` is a vector of its own, so handing the current points back cannot alias the list
  // being replaced.
  SetTransferFunction(points);
  // The blend mode follows the MIP flag only through the mapper's clipping state.
  ApplyVolumeClipping();
  // Recorded only on success: after a failed load the path still names the template applied last.
  templatePath = path;
  ShowTemplateThumbnail(&store);
  return true;
}

int TPresenter3D::SaveVolumeTemplate(const QString& path) {
  TVolumeTemplate saved;
  saved.mip = GetMIP();
  saved.volumeOpacity = GetVolumeOpacity();
  saved.shading = GetShadingMode();
  saved.points = GetTransferPoints();
  QImage view;
  GrabImage(view);
  // The height follows the aspect ratio: a 1200 x 800 view gives 300 x 200, and a view narrower
  // than 300 is enlarged. GrabImage makes an image of at least 1 x 1, so there is something to
  // scale even without a window.
  const QImage thumbnail = view.scaledToWidth(kThumbnailWidth, Qt::SmoothTransformation);
  // The buffer writes straight into saved.thumbnail, so it must be filled and closed before
  // saved.Write. The format has to stay BMP, because LoadTemplateThumbnail decodes as BMP only.
  QBuffer buffer(&saved.thumbnail);
  buffer.open(QIODevice::WriteOnly);
  thumbnail.save(&buffer, "BMP");
  buffer.close();

  CXml store;
  int result = 0;
  try {
    saved.Write(store);
    // SaveToFile reports success with 1, while LoadFromFile and GetBinaryData use 0.
    result = store.SaveToFile(path);
  } catch (const std::exception& error) {
    GlobalLog(QStringLiteral("Volume template %1: %2").arg(path, QString::fromLocal8Bit(error.what())));
    result = 0;
  }
  if (result == 1) {
    ShowTemplateThumbnail(&store);
    return 1;
  }
  Warn(Tr("Can not save template file:") + path);
  return 0;
}

// A null store, a missing or empty entry and bytes that do not decode all end in a null pixmap, so
// callers need to test only isNull().
QPixmap TPresenter3D::LoadTemplateThumbnail(const CXml* store) {
  QPixmap pixmap;
  if (!store) return pixmap;
  const char* bytes = nullptr;
  unsigned length = 0;
  if (store->GetBinaryData("THUMBNAIL::DATA", bytes, length) != 0 || !bytes || length == 0) {
    return pixmap;
  }
  pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes), length, "BMP");
  return pixmap;
}

void TPresenter3D::ShowTemplateThumbnail(const CXml* store) {
  const QPixmap pixmap = LoadTemplateThumbnail(store);
  // Without a thumbnail the call is skipped and the button keeps the icon it has.
  if (!pixmap.isNull()) ViewServices().ShowVolumeTemplateIcon(pixmap);
}

// ---- markers ---------------------------------------------------------------------------------------

void TPresenter3D::ShowMarker(const double* point, const QString& text, const QColor& colour,
                              double size) {
  // Hiding keeps the marker object for the next call, and a render is requested only if something
  // visible disappears.
  if (!point) {
    if (marker && marker->GetVisible()) {
      marker->SetVisible(0);
      RequestRender(1);
    }
    return;
  }
  if (marker) {
    marker->SetPosition(point);
    marker->SetColor(colour);
    marker->SetRadius(size);
    marker->SetText(text);
  } else {
    marker = ViewServices().CreateViewMarker(this, point, text, colour, size);
  }
  // The marker is tested again because the branch above may have left it null.
  if (marker) marker->SetVisible(1);
  RequestRender(1);
}

// The markers are made once and then reused. Text, label colour and positions are set on each
// call, so a new marker and an old one end in the same state.
void TPresenter3D::ShowMarkerPair(const double first[3], const double second[3],
                                  const QString& text, const QColor& colour) {
  const QColor yellow(Qt::yellow);
  if (!pairStart) {
    pairStart = ViewServices().CreateViewMarker(this, first, QString(), yellow, kPairMarkerSize);
  }
  if (!pairEnd) {
    pairEnd = ViewServices().CreateViewMarker(this, second, QString(), yellow, kPairMarkerSize);
  }
  if (pairEnd) {
    pairEnd->SetText(text);
    pairEnd->SetLabelColor(colour);
    pairEnd->SetPosition(second);
    pairEnd->SetVisible(1);
  }
  if (pairStart) {
    pairStart->SetPosition(first);
    pairStart->SetVisible(1);
  }
  RequestRender(1);
}

// Takes the member by reference so that both ends share this code; an empty one costs no render.
void TPresenter3D::DropPairMarker(std::unique_ptr<TViewMarker>& pairMarker) {
  if (!pairMarker) return;
  pairMarker.reset();
  RequestRender(1);
}

// Unlike ShowMarker with a null point, this destroys the markers: HasMarkerPair answers false
// afterwards and the next show makes new ones.
void TPresenter3D::HideMarkers() {
  if (marker) {
    marker.reset();
    RequestRender(1);
  }
  DropPairMarker(pairStart);
  DropPairMarker(pairEnd);
}

bool TPresenter3D::IsMarkerVisible() const { return marker && marker->GetVisible(); }
