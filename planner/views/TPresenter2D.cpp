/*
 * Maps a provider's slice image onto a widget and keeps the view's zoom, pan, current point and
 * bookmarks. Zoom counts image pixels per widget pixel, so a smaller number magnifies; sourceRect
 * is the image area under the widget, zoom times its size. Zoom, centre and sourceRect have to
 * change together, with UpdateRects after them to derive the clipped and integer rectangles.
 * Render brings the provider to its plane and fetches an image the provider owns, which DrawImage
 * paints. GetScreenImage is a second path: it samples the raw values through the window map and
 * rebuilds its picture only when marked stale.
 */
#include "TPresenter2D.h"

#include "CXml.h"
#include "GlobalSettings.h"
#include "T2DProvider.h"
#include "TFilterMode.h"
#include "TImageType.h"
#include "TRawData.h"
#include "TWindowLevelMap.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <vector>

namespace {

// The window used without a volume (there are no values to map then anyway).
constexpr int kFallbackWidth = 4000;
constexpr int kFallbackLevel = 1000;
// Tolerance of the orientation letters: a component within 0.2 of +-1 names the direction.
constexpr double kAxisTolerance = 0.2;
// A wheel step of 100 % or more would zoom to nothing: it stops at this fraction of the zoom.
constexpr double kSmallestPreviewFactor = 0.01;

// Image pixel index that a widget position shows along one axis, or -1 outside the image.
int PixelIndex(double imagePos, int size) {
  // Tested before the cast below, as NaN or infinity has no int value.
  if (!std::isfinite(imagePos)) return -1;
  // Rounds half up: with size 512, -0.5 gives pixel 0 and 511.4 gives 511, while 511.5 gives 512
  // and so -1.
  const double p = std::floor(imagePos + 0.5);
  return (p >= 0 && p < size) ? static_cast<int>(p) : -1;
}

// floor(v) as an int, held inside the int range (a source rectangle far off the image).
int FloorToInt(double v) {
  // Only NaN differs from itself; infinities go on to the limits below.
  if (!(v == v)) return 0;
  const double f = std::floor(v);
  // Converting a double outside the int range is undefined in C++, so the limits are tested before
  // the cast.
  if (f <= INT_MIN) return INT_MIN;
  if (f >= INT_MAX) return INT_MAX;
  return static_cast<int>(f);
}

// Also turns down NaN and infinity, so a zoom that passes can be divided by.
bool IsPositive(double v) { return std::isfinite(v) && v > 0; }

// On a unit axis this allows a tilt of up to about 37 degrees: a component of 0.85 names the
// direction, 0.75 does not.
bool Near(double component, double target) { return std::fabs(component - target) < kAxisTolerance; }

// The first letter belongs to the top edge, the second to the bottom. On a unit axis at most one
// test can pass, since two components beyond 0.8 would have squares adding up to more than 1, so
// the order of the tests does not matter. An oblique axis gives two blanks, which keeps the label
// length fixed.
QString VerticalLetters(const double v[3]) {
  if (Near(v[2], -1)) return QStringLiteral("SI");
  if (Near(v[2], 1)) return QStringLiteral("IS");
  if (Near(v[1], 1)) return QStringLiteral("AP");
  if (Near(v[1], -1)) return QStringLiteral("PA");
  if (Near(v[0], 1)) return QStringLiteral("LR");
  if (Near(v[0], -1)) return QStringLiteral("RL");
  return QStringLiteral("  ");
}

// The first letter belongs to the left edge, the second to the right; blanks again stand for an
// oblique axis.
QString HorizontalLetters(const double h[3]) {
  if (Near(h[1], 1)) return QStringLiteral("AP");
  if (Near(h[1], -1)) return QStringLiteral("PA");
  if (Near(h[0], 1)) return QStringLiteral("RL");
  if (Near(h[0], -1)) return QStringLiteral("LR");
  if (Near(h[2], 1)) return QStringLiteral("IS");
  if (Near(h[2], -1)) return QStringLiteral("SI");
  return QStringLiteral("  ");
}

// The names image records carry for the image types.
QString ImageTypeRecordName(int type) {
  // Indexed by the image type, so the order must follow the type numbers. SaveImage writes these
  // names into stored records.
  static const char* const kNames[] = {"AXIAL", "CORONAL", "SAGITTAL", "3D", "CPR", "CROSS_SECTION", "STL_SURFACE"};
  if (type < 0 || type > 6) return QString();
  return QString::fromLatin1(kNames[type]);
}

}  // namespace

// ---- construction ------------------------------------------------------------------------------

TPresenter2D::TPresenter2D(int imageType, TRawData* volume) : volume(volume), imageType(imageType) {}

TPresenter2D::TPresenter2D(std::unique_ptr<T2DProvider> adopted) : provider(std::move(adopted)) {
  // Tests the member, not the parameter, which is null after the move.
  if (provider) {
    imageType = provider->GetImageType();
    volume = provider->GetVolume();
  }
}

TPresenter2D::~TPresenter2D() = default;

// The view has no image until the next Render. Zoom, centre, image type and the constructor's
// volume are kept.
void TPresenter2D::ReplaceProvider(std::unique_ptr<T2DProvider> newProvider) {
  image = nullptr;  // the old provider owned it
  provider = std::move(newProvider);
  screenImageStale = true;
}

TRawData* TPresenter2D::GetVolume() const {
  // The provider's volume wins; the presenter's own is the fallback when the provider is absent or
  // has none.
  if (provider && provider->GetVolume()) return provider->GetVolume();
  return volume;
}

// ---- virtual operations ----------------------------------------------------------------------------

void TPresenter2D::SetImageType(int type) {
  imageType = type;
  if (provider) provider->SetImageType(type);
}

int TPresenter2D::GetImageType() const { return imageType; }

double TPresenter2D::GetValueAt(const double widgetPoint[2]) {
  if (!provider) return 0;
  double p[2];
  ScreenToImage(widgetPoint, p);
  // Takes the pixel below the position: 10.7 reads pixel 10, where GetValueAtScreen rounds and
  // reads pixel 11.
  const double pixel[2] = {std::floor(p[0]), std::floor(p[1])};
  return provider->GetPixelValue(pixel);
}

void TPresenter2D::Init() {
  // Only the scalars are reset. sourceRect keeps the size of the former zoom until Recentre or a
  // zoom call recomputes it.
  zoom = 1.0;
  previewZoom = 1.0;
  extraValue = 0;
}

void TPresenter2D::Recentre() {
  // The size is set first because the moves below use it. With zoom 2, a widget 500 wide and an
  // image 512 wide, the source is 1000 wide and starts at 256 - 500 = -244, leaving a margin on
  // both sides.
  sourceRect.setWidth(zoom * widgetRect.width());
  sourceRect.setHeight(zoom * widgetRect.height());
  const int w = provider ? provider->GetWidth() : 0;
  const int h = provider ? provider->GetHeight() : 0;
  // Integer halves: an image 513 wide is centred on 256.
  const int cx = w / 2;
  const int cy = h / 2;
  sourceRect.moveLeft(cx - 0.5 * sourceRect.width());
  sourceRect.moveTop(cy - 0.5 * sourceRect.height());
  centre[0] = cx;
  centre[1] = cy;
  UpdateRects();
}

void TPresenter2D::SaveState(CXml* store, const QString& prefix) {
  if (!store) return;
  const QString base = prefix + QStringLiteral("PRESENTER::");
  const int n = static_cast<int>(bookmarks.size());
  store->SetIntData(base + QStringLiteral("BOOKMARKS_COUNT"), n);
  for (int i = 0; i < n; ++i) {
    const TPresenterBookmark& b = *bookmarks[static_cast<size_t>(i)];
    const QString key = base + QStringLiteral("BOOKMARK_") + QString::number(i) + QStringLiteral("::");
    store->SetIntData(key + QStringLiteral("STATEID"), b.id);
    // The key spelling is part of the stored format; LoadState looks for exactly the same text.
    store->SetDoubleData(key + QStringLiteral("SCALEFACOR"), b.zoom);
    store->SetDoubleArrayData(key + QStringLiteral("SRCORIGIN"), b.centre, 2);
  }
  // The provider stores its own part of each bookmark under the same base key.
  if (provider) provider->SaveBookmarks(*store, base);
}

void TPresenter2D::LoadState(CXml* store, const QString& prefix) {
  if (!store) return;
  const QString base = prefix + QStringLiteral("PRESENTER::");
  // Stays 0 when the count is missing, so no record is read; a negative count reads none either.
  int n = 0;
  store->GetIntData(base + QStringLiteral("BOOKMARKS_COUNT"), n);
  for (int i = 0; i < n; ++i) {
    const QString key = base + QStringLiteral("BOOKMARK_") + QString::number(i) + QStringLiteral("::");
    const QString idKey = key + QStringLiteral("STATEID");
    const QString zoomKey = key + QStringLiteral("SCALEFACOR");
    const QString centreKey = key + QStringLiteral("SRCORIGIN");
    // Records are written one after the other: a record with none of its keys means the count
    // is damaged, and reading on would only pile up empty records.
    if (!store->HasTag(idKey) && !store->HasTag(zoomKey) && !store->HasTag(centreKey)) break;
    auto record = std::make_unique<TPresenterBookmark>();
    // The present zoom and centre stand in for stored values that are missing or unusable, so each
    // loaded record can be applied.
    record->zoom = zoom;
    record->centre[0] = centre[0];
    record->centre[1] = centre[1];
    store->GetIntData(idKey, record->id);
    double storedZoom = 0;
    // A return of 0 is taken as a successful read; a zero, negative or non-finite zoom is ignored.
    if (store->GetDoubleData(zoomKey, storedZoom) == 0 && IsPositive(storedZoom)) record->zoom = storedZoom;
    double storedCentre[2];
    // The centre is taken as a pair: one bad coordinate drops both.
    if (store->GetDoubleArrayData(centreKey, storedCentre, 2) == 0 && std::isfinite(storedCentre[0]) &&
        std::isfinite(storedCentre[1])) {
      record->centre[0] = storedCentre[0];
      record->centre[1] = storedCentre[1];
    }
    // Appended to the bookmarks already held. Where ids repeat, FindBookmark answers the earliest
    // record.
    bookmarks.push_back(std::move(record));
  }
  if (provider) provider->LoadBookmarks(*store, base);
}

void TPresenter2D::AddBookmark(int id) {
  auto record = std::make_unique<TPresenterBookmark>();
  record->id = id;
  record->centre[0] = centre[0];
  record->centre[1] = centre[1];
  record->zoom = zoom;
  bookmarks.push_back(std::move(record));
  // One bookmark is kept in two halves tied by the id: zoom and centre here, the rest in the
  // provider.
  if (provider) provider->AddBookmark(id);
}

void TPresenter2D::GoToBookmark(int id) {
  const int index = FindBookmark(id);
  // FindBookmark answers the count for an unknown id, so nothing changes then, in the provider
  // either.
  if (index >= GetBookmarkCount()) return;
  // The provider goes first, because ApplyBookmark centres by its image size and renders its
  // plane.
  if (provider) provider->GoToBookmark(id);
  ApplyBookmark(*bookmarks[static_cast<size_t>(index)]);
}

void TPresenter2D::ApplyBookmark(const TPresenterBookmark& bookmark) {
  if (IsPositive(bookmark.zoom)) zoom = bookmark.zoom;
  // Gives sourceRect the size of the new zoom before SetCentre, which only moves it. If the stored
  // centre is not finite, the view stays on the middle of the image.
  Recentre();
  if (std::isfinite(bookmark.centre[0]) && std::isfinite(bookmark.centre[1])) SetCentre(bookmark.centre);
  UpdateRects();
  Render();
}

void TPresenter2D::DeleteBookmark(int id) {
  // The provider is told even when no record here has the id.
  if (provider) provider->DeleteBookmark(id);
  const int index = FindBookmark(id);
  // Removes only the first record with this id and frees it.
  if (index < GetBookmarkCount()) bookmarks.erase(bookmarks.begin() + index);
}

void TPresenter2D::Render() {
  screenImageStale = true;
  if (!provider) return;
  // The reslice modes show the provider's current plane; a slab or capture image is made by
  // GetImage itself (and needs the camera PrepareProvider gives it).
  if (!provider->IsSlabFilter()) provider->SetProvider();
  // Runs after the plane is set and before the image is fetched, so an override can still give the
  // provider what that image needs.
  PrepareProvider();
  // An image that cannot be allocated leaves the view empty; the caller may go on (a paint,
  // a mouse handler), and the widget's frame tells the user.
  try {
    image = provider->GetImage();
  } catch (const std::exception&) {
    // The former pointer is dropped, as the provider may no longer hold a usable image behind it.
    image = nullptr;
    imageFailed = true;
  }
  // Without a usable image imageRect keeps its last size, so the view's geometry survives a failed
  // render.
  if (image && !image->isNull()) imageRect = QRectF(0, 0, image->width(), image->height());
  // An empty QImage counts as no image, so the pointer is null afterwards.
  if (image && image->isNull()) image = nullptr;
  UpdateRects();
}

void TPresenter2D::RenderWindow() {
  // The short way is for a slice already shown whose plane and size stay the same, as after a
  // window change: it fetches the image again without setting the plane or the rectangles. Slab
  // and capture images, and a view without an image, need the full Render.
  if (!provider || !image || provider->IsSlabFilter() || provider->GetFilterMode() == FILTER_CAP) {
    Render();
    return;
  }
  screenImageStale = true;
  try {
    image = provider->GetImage();
  } catch (const std::exception&) {
    image = nullptr;
    imageFailed = true;
  }
  if (image && image->isNull()) image = nullptr;
}

void TPresenter2D::RefreshPixels() {
  if (!provider) return;
  const int mode = provider->GetFilterMode();
  // The modes from FILTER_MIP to FILTER_SCT are left alone here; Update renders slabs again.
  if (mode >= FILTER_MIP && mode <= FILTER_SCT) return;
  // Called for its effect in the provider; the returned pixels are not used.
  provider->GetImageData();
}

bool TPresenter2D::Update() {
  // False tells the caller that nothing was rendered, because the view shows no slab.
  if (!provider || !provider->IsSlabFilter()) return false;
  PrepareProvider();
  Render();
  return true;
}

// Hook for derived presenters, empty here. It is called before an image is fetched and after the
// filter mode or thickness changes.
void TPresenter2D::PrepareProvider() {}

void TPresenter2D::GetCentre(double out[2]) const {
  out[0] = centre[0];
  out[1] = centre[1];
}

// Moves sourceRect without resizing it, so its size must already match the zoom. The point is not
// checked for NaN; callers with outside values test it first.
void TPresenter2D::SetCentre(const double p[2]) {
  centre[0] = p[0];
  centre[1] = p[1];
  sourceRect.moveLeft(p[0] - 0.5 * sourceRect.width());
  sourceRect.moveTop(p[1] - 0.5 * sourceRect.height());
  UpdateRects();
}

void TPresenter2D::SetExtraValue(double value) { extraValue = value; }

double TPresenter2D::GetExtraValue() const { return extraValue; }

QString TPresenter2D::GetOrientationLabels() {
  // Four blanks keep the fixed layout of top, bottom, left and right letters.
  if (!provider) return QStringLiteral("    ");
  double v[3], h[3];
  // The panoramic image is labelled by the provider's reference axes, with the horizontal one
  // reversed: (0, 1, 0) becomes (0, -1, 0) and reads "PA".
  if (imageType == CPR) {
    provider->GetReferenceYAxis(v);
    provider->GetReferenceXAxis(h);
    for (double& c : h) c = -c;
  } else {
    std::copy(provider->GetYAxis(), provider->GetYAxis() + 3, v);
    std::copy(provider->GetXAxis(), provider->GetXAxis() + 3, h);
  }
  // A plane with y axis (0, 1, 0) and x axis (1, 0, 0) gives "AP" and "RL", so "APRL".
  return VerticalLetters(v) + HorizontalLetters(h);
}

QString TPresenter2D::GetCrossSectionLabels() {
  if (!provider || !curveEndsQuery) return QString();
  double first[3], last[3];
  // An empty result makes SaveImage fall back to the orientation letters.
  if (!curveEndsQuery(first, last)) return QString();
  const double* o = provider->GetOrigin();
  const double* x = provider->GetXAxis();
  double dot = 0;
  // Projects the midpoint of the curve's ends, relative to the slice origin, on the image's x
  // axis. With the origin at 0, x axis (1, 0, 0) and ends at x = -20 and 40, the midpoint is at 10
  // and the result is "  BL". The two leading blanks are the top and bottom letters.
  for (int i = 0; i < 3; ++i) dot += x[i] * (0.5 * (first[i] + last[i]) - o[i]);
  return dot > 0 ? QStringLiteral("  BL") : QStringLiteral("  LB");
}

void TPresenter2D::SaveImage(CXml* store, const QString& prefix) {
  if (!store) return;
  const QString countKey = prefix + QStringLiteral("IMAGE_COUNT");
  int stored = 0;
  store->GetIntData(countKey, stored);
  // A damaged count must not give a negative or overflowing record number.
  if (stored < 0) stored = 0;
  if (stored == INT_MAX) stored = INT_MAX - 1;
  // Records are numbered from 0: a stored count of 2 becomes 3 and this image goes under
  // "IMAGE_2::".
  const int count = stored + 1;
  store->SetIntData(countKey, count);
  const QString key = prefix + QStringLiteral("IMAGE_") + QString::number(count - 1) + QStringLiteral("::");
  store->SetStringData(key + QStringLiteral("IMAGE_TYPE"), ImageTypeRecordName(imageType));
  store->SetIntData(key + QStringLiteral("IMAGE_REFERENCES::REFERENCE_COUNT"), 0);
  // The record then holds just its type and a reference count of 0.
  if (!provider) return;
  provider->SaveState(*store, key);

  QString labels;
  if (imageType == CROSS_SECTION) labels = GetCrossSectionLabels();
  if (labels.isEmpty()) labels = GetOrientationLabels();
  if (labels.size() >= 4) {
    store->SetStringData(key + QStringLiteral("AXIS_LABELS::TOP_LABEL"), labels.mid(0, 1));
    store->SetStringData(key + QStringLiteral("AXIS_LABELS::BOTTOM_LABEL"), labels.mid(1, 1));
    store->SetStringData(key + QStringLiteral("AXIS_LABELS::LEFT_LABEL"), labels.mid(2, 1));
    store->SetStringData(key + QStringLiteral("AXIS_LABELS::RIGHT_LABEL"), labels.mid(3, 1));
  }

  if (imageType == CROSS_SECTION) {
    // The crop below reads visibleRect, which has to match the present zoom and pan.
    UpdateRects();
    QImage* shown = provider->GetImage();
    if (shown && !shown->isNull()) {
      const int x1 = static_cast<int>(std::lround(visibleRect.x()));
      const int y1 = static_cast<int>(std::lround(visibleRect.y()));
      // QRect corners are inclusive, hence the -1: a visible x of 10.4 with width 50 gives 10 to
      // 59, which is 50 pixels.
      const int x2 = static_cast<int>(std::lround(visibleRect.x() + visibleRect.width())) - 1;
      const int y2 = static_cast<int>(std::lround(visibleRect.y() + visibleRect.height())) - 1;
      // An empty crop (the view shows none of the image) stores no pixels: QImage::copy would
      // hand back the whole image for it.
      const QRect crop(QPoint(x1, y1), QPoint(x2, y2));
      if (crop.isValid()) store->SetImageData(key + QStringLiteral("QIMAGE"), shown->copy(crop));
    }
    // The unrounded visible size in image pixels, stored even when the crop held none.
    const double dimension[2] = {visibleRect.width(), visibleRect.height()};
    store->SetDoubleArrayData(key + QStringLiteral("IMAGE_DIMENSION"), dimension, 2);
    return;
  }
  switch (provider->GetFilterMode()) {
    case FILTER_MPR: {
      const short* raw = provider->GetImageData();
      // Two bytes per value, multiplied in 64 bits: 40000 by 40000 pixels are 3.2 billion bytes,
      // past the int that SetBinaryData is given, so such an image is left out.
      const long long bytes = 2LL * provider->GetWidth() * provider->GetHeight();
      if (raw && bytes > 0 && bytes <= INT_MAX)
        store->SetBinaryData(key + QStringLiteral("RAW_DATA"), reinterpret_cast<const char*>(raw),
                             static_cast<int>(bytes));
      break;
    }
    case FILTER_SCT:
    case FILTER_CAP: {
      // The slab image, or for the capture mode the picture of the 3D view.
      QImage* shown = provider->GetImage();
      if (shown && !shown->isNull()) store->SetImageData(key + QStringLiteral("QIMAGE"), *shown);
      break;
    }
    // Other modes add no pixels; the record keeps the provider's state and the labels.
    default:
      break;
  }
}

void TPresenter2D::LoadImage(CXml* store, const QString& prefix) {
  // Restores the provider only. Zoom and centre stay, and the picture changes with the next
  // Render.
  if (store && provider) provider->LoadState(*store, prefix);
}

// ---- coordinates ---------------------------------------------------------------------------------------

// The chain uses the source rectangle's floored origin (sourcePixels) and a target origin that
// is always 0; both are computed here from the source rectangle itself so that the const
// conversions never see stale integer rectangles.
void TPresenter2D::ImageToScreen(const double in[2], double out[2]) const {
  // With the source at x = 10.7 and zoom 2, image x 30 lands on widget x (30 - 10) / 2 = 10.
  out[0] = (in[0] - std::floor(sourceRect.x())) / zoom;
  out[1] = (in[1] - std::floor(sourceRect.y())) / zoom;
}

void TPresenter2D::ScreenToImage(const double in[2], double out[2]) const {
  // The inverse of ImageToScreen, with the same floored origin: 10 * 2 + 10 = 30. Both must floor
  // alike, or clicks and drawn marks would drift apart by part of a pixel.
  out[0] = in[0] * zoom + std::floor(sourceRect.x());
  out[1] = in[1] * zoom + std::floor(sourceRect.y());
}

// A type 3 view shows the picture of the 3D view (the capture mode its presenter sets); should
// it show a slice instead, its pixels are the plane's and so are its conversions.
bool TPresenter2D::ShowsPictureOf3DView() const {
  return imageType == IMAGE_3D && provider && provider->GetFilterMode() == FILTER_CAP;
}

void TPresenter2D::WorldToImage(const double world[3], double out[2]) const {
  // Without a provider x and y pass through unchanged, so the screen conversions still give
  // defined numbers.
  if (!provider) {
    out[0] = world[0];
    out[1] = world[1];
    return;
  }
  // A 3D view's picture maps through the 3D view's display coordinates: the base conversion.
  if (ShowsPictureOf3DView()) provider->T2DProvider::WorldToImage(world, out);
  else provider->WorldToImage(world, out);
}

void TPresenter2D::ImageToWorld(const double in[2], double world[3]) const {
  if (!provider) {
    world[0] = in[0];
    world[1] = in[1];
    world[2] = 0;
    return;
  }
  if (ShowsPictureOf3DView()) provider->T2DProvider::ImageToWorld(in, world);
  else provider->ImageToWorld(in, world);
}

void TPresenter2D::WorldToScreen(const double world[3], double screen[2]) const {
  double p[2] = {0, 0};
  WorldToImage(world, p);
  ImageToScreen(p, screen);
}

void TPresenter2D::ScreenToWorld(const double screen[2], double world[3]) const {
  double p[2];
  ScreenToImage(screen, p);
  ImageToWorld(p, world);
}

// ---- geometry ----------------------------------------------------------------------------------------------

void TPresenter2D::UpdateRects() {
  // Run this after each change of sourceRect, zoom, widgetRect or imageRect. Example: source x
  // -100 and width 800, zoom 2, image 512 wide, widget 400 wide. The visible part runs from 0 to
  // 512 and lands at widget x 100 / 2 = 50 with width 256.
  visibleRect = sourceRect.intersected(imageRect);
  const QRectF target(std::ceil(visibleRect.x() - sourceRect.x()) / zoom,
                      std::ceil(visibleRect.y() - sourceRect.y()) / zoom, std::ceil(visibleRect.width()) / zoom,
                      std::ceil(visibleRect.height()) / zoom);
  targetRect = target.intersected(widgetRect);
  viewportRect = QRectF(0, 0, sourceRect.width() / zoom, sourceRect.height() / zoom);
  const int sx = FloorToInt(sourceRect.x());
  const int sy = FloorToInt(sourceRect.y());
  // setCoords takes inclusive corners, so the last pixel is start plus size minus 1.
  sourcePixels.setCoords(sx, sy, sx + FloorToInt(sourceRect.width()) - 1, sy + FloorToInt(sourceRect.height()) - 1);
  targetPixels.setCoords(0, 0, FloorToInt(std::floor(sourceRect.width()) / zoom) - 1,
                         FloorToInt(std::floor(sourceRect.height()) / zoom) - 1);
}

void TPresenter2D::GetDrawRects(QRect& source, QRect& target) {
  UpdateRects();
  // A slab image is drawn one to one from the widget's corner, without zoom or pan. Resize tells
  // the provider the widget size to render for. The panoramic view is excepted and is drawn
  // through the rectangles like a slice.
  if (imageType != CPR && provider && provider->IsSlabFilter() && image) {
    source = QRect(QPoint(0, 0), QPoint(image->width() - 1, image->height() - 1));
    target = source;
    return;
  }
  source = visibleRect.toRect();
  target = targetRect.toRect();
}

// Gives the size and corner of the whole image on the widget, including parts outside it: 512
// pixels at zoom 2 are 256 wide. False means there is no such placement, as for a slab.
bool TPresenter2D::GetImagePlacement(QSize& size, QPoint& topLeft) {
  if (!image || image->isNull() || !IsPositive(zoom)) return false;
  if (imageType != CPR && provider && provider->IsSlabFilter()) return false;
  UpdateRects();
  const double w = image->width() / zoom, h = image->height() / zoom;
  const double corner[2] = {0, 0};
  double screen[2];
  ImageToScreen(corner, screen);
  // Far past any screen (a zoom deep into the slice, a pan far off it): not in whole pixels.
  constexpr double kFar = 1e8;
  // Written as a negated "less than", so NaN fails as well; it also keeps qRound within the int
  // range.
  if (!(w < kFar && h < kFar && std::abs(screen[0]) < kFar && std::abs(screen[1]) < kFar)) return false;
  size = QSize(qRound(w), qRound(h));
  topLeft = QPoint(qRound(screen[0]), qRound(screen[1]));
  // Far zoomed out, a side can round to 0 pixels, which counts as no placement.
  return !size.isEmpty();
}

void TPresenter2D::DrawImage(QPainter& painter) {
  if (!image || image->isNull()) return;
  QRect source, target;
  GetDrawRects(source, target);
  if (source.isEmpty() || target.isEmpty()) return;
  // The save and restore keep the smoothing hint from leaking into the caller's later painting.
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(target, *image, source);
  painter.restore();
}

double TPresenter2D::GetFitZoom() const {
  const int w = provider ? provider->GetWidth() : 0;
  const int h = provider ? provider->GetHeight() : 0;
  // No image, or a widget without size (it would divide by zero): the plain scale.
  if (w == 0 || widgetRect.width() <= 0 || widgetRect.height() <= 0) return 1.0;
  const double fx = w / widgetRect.width();
  const double fy = h / widgetRect.height();
  // The larger ratio shows the whole image: 512 by 512 in a widget of 800 by 400 gives 0.64 and
  // 1.28, and at 1.28 the image is 400 by 400.
  const double fit = fy > fx ? fy : fx;
  return IsPositive(fit) ? fit : 1.0;
}

void TPresenter2D::GetSourceSize(double out[2]) const {
  out[0] = zoom * widgetRect.width();
  out[1] = zoom * widgetRect.height();
}

double TPresenter2D::GetPixelsPerMm() const {
  const TRawData* v = GetVolume();
  const double spacing = v ? v->GetMinSpacing() : 1.0;
  // Takes one image pixel as the volume's smallest spacing: zoom 0.5 and spacing 0.25 give 2 /
  // 0.25 = 8 widget pixels per millimetre.
  return (1.0 / zoom) / (IsPositive(spacing) ? spacing : 1.0);
}

// ---- zoom and pan ----------------------------------------------------------------------------------------------

void TPresenter2D::Resize(int widgetWidth, int widgetHeight) {
  const int w = std::max(0, widgetWidth);
  const int h = std::max(0, widgetHeight);
  // The provider gets the size even when the early return below leaves the view alone.
  if (provider) provider->SetRenderSize(w, h);
  const double ow = widgetRect.width();
  const double oh = widgetRect.height();
  // Qt repeats the size on show and relayout: a size that did not change leaves the view alone
  // (it would otherwise snap a view zoomed out past the whole image back to the fit zoom).
  if (w > 0 && h > 0 && w == ow && h == oh) return;
  const double oldSourceWidth = sourceRect.width();
  // The middle of the view is taken before widgetRect changes; the new rectangle is built around
  // it.
  const double c[2] = {sourceRect.x() + 0.5 * sourceRect.width(), sourceRect.y() + 0.5 * sourceRect.height()};
  widgetRect = QRectF(0, 0, w, h);
  screenImageStale = true;
  if (w == 0 || h == 0) {
    // A hidden widget: nothing to fit and nothing to scale by; the zoom waits for a real size.
    sourceRect = QRectF(c[0], c[1], 0, 0);
    centre[0] = c[0];
    centre[1] = c[1];
    UpdateRects();
    return;
  }
  const int imageWidth = provider ? provider->GetWidth() : 0;
  const int imageHeight = provider ? provider->GetHeight() : 0;
  // The first real size, or the first after a hidden widget, has no earlier scale to follow, so
  // the whole image is fitted.
  if (ow <= 0 || oh <= 0) {
    if (imageWidth == 0) {
      UpdateRects();
      return;
    }
    const double fx = static_cast<double>(imageWidth) / w;
    const double fy = static_cast<double>(imageHeight) / h;
    const double fit = fy > fx ? fy : fx;
    if (IsPositive(fit)) zoom = fit;
    Recentre();
    Render();
    return;
  }
  // The zoom follows the height alone: from 400 to 600 the factor is 1.5 and zoom 1.5 becomes 1.0,
  // so the same 600 image rows stay in view. Growth counts at most double: from 200 to 600 the
  // zoom is only halved.
  const double factor = std::min(2.0, h / oh);
  zoom = zoom / factor;
  const double fit = GetFitZoom();
  // Resizing never leaves the view zoomed out beyond the whole image.
  if (zoom > fit) zoom = fit;
  // If the full image width was in view before, it stays so: 512 pixels in a widget 400 wide at
  // zoom 1 would be cut, so the zoom becomes 1.28. This cannot exceed the fit zoom, which is at
  // least that ratio.
  if (oldSourceWidth > imageWidth && imageWidth > w * zoom) zoom = static_cast<double>(imageWidth) / w;
  if (!IsPositive(zoom)) zoom = fit;
  sourceRect = QRectF(c[0] - 0.5 * zoom * w, c[1] - 0.5 * zoom * h, zoom * w, zoom * h);
  centre[0] = c[0];
  centre[1] = c[1];
  UpdateRects();
}

void TPresenter2D::SetZoom(double z) {
  // An unusable zoom is ignored. A valid one also drops the pan, since Recentre goes to the middle
  // of the image; ZoomAroundCentre keeps the centre.
  if (!IsPositive(z)) return;
  zoom = z;
  Recentre();
  Render();
}

void TPresenter2D::FitToWindow() {
  if (!provider || provider->GetWidth() == 0) return;
  zoom = GetFitZoom();
  Recentre();
  Render();
}

void TPresenter2D::ZoomToMillimetres(double mm) {
  const TRawData* v = GetVolume();
  const double size = v ? v->MmToModel(mm) : mm;
  if (!IsPositive(size) || !provider || provider->GetWidth() == 0) return;
  if (widgetRect.width() <= 0 || widgetRect.height() <= 0) return;
  // The larger ratio makes the length fit both ways, with a model unit counted as an image pixel:
  // 200 units in a widget of 400 by 200 give max(0.5, 1) = 1.
  zoom = std::max(size / widgetRect.width(), size / widgetRect.height());
  Recentre();
  Render();
}

void TPresenter2D::ZoomAroundCentre(double z) {
  if (!IsPositive(z)) return;
  const double m = std::min(widgetRect.width(), widgetRect.height());
  // At least 10 image pixels stay across the shorter side: with 400 widget pixels, zoom 0.01 would
  // show 4, so it is raised to 10 / 400 = 0.025.
  if (m > 0 && m * z < 10) z = 10 / m;
  const double fit = GetFitZoom();
  // Applied after the lower limit, so for a tiny image the fit zoom wins.
  if (fit < z) z = fit;
  zoom = z;
  sourceRect = QRectF(centre[0] - 0.5 * z * widgetRect.width(), centre[1] - 0.5 * z * widgetRect.height(),
                      z * widgetRect.width(), z * widgetRect.height());
  UpdateRects();
}

double TPresenter2D::SetPreviewZoom(double percent) {
  // previewZoom keeps its former value here, while the caller gets the present zoom.
  if (percent == 0 || !std::isfinite(percent)) return zoom;
  previewZoom = zoom;
  const double r = static_cast<double>(std::fabs(static_cast<float>(percent) / 100.0f));
  // Negative steps zoom out. At zoom 2, -25 gives 2.5, 25 gives 1.5 and 150 stops at 0.02. Only
  // the preview changes; the caller has to apply it to the view.
  if (percent < 0) {
    previewZoom = (1 + r) * zoom;
  } else {
    previewZoom = std::max(1 - r, kSmallestPreviewFactor) * zoom;
  }
  return previewZoom;
}

void TPresenter2D::Pan(double dx, double dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  // The distances are in widget pixels. Dragging 10 to the right at zoom 2 moves the source 20
  // image pixels left, so the picture follows the pointer.
  sourceRect.translate(-zoom * dx, -zoom * dy);
  centre[0] = sourceRect.x() + 0.5 * sourceRect.width();
  centre[1] = sourceRect.y() + 0.5 * sourceRect.height();
  UpdateRects();
  if (provider) {
    // After a pan the current point is the provider's origin, whatever it was before.
    std::copy(provider->GetOrigin(), provider->GetOrigin() + 3, currentPoint);
    WorldToImage(currentPoint, currentPointImage);
  }
  UpdateRects();
}

bool TPresenter2D::CenterOnPoint(bool force) {
  UpdateRects();
  double q[2] = {0, 0};
  WorldToImage(currentPoint, q);
  bool moved = false;
  double s[2];
  ImageToScreen(q, s);
  // Without force, the view moves only when the current point has left the widget. It then centres
  // on the provider's origin, not on the current point itself.
  if (force || !widgetRect.contains(s[0], s[1])) {
    if (provider) {
      double origin[3];
      std::copy(provider->GetOrigin(), provider->GetOrigin() + 3, origin);
      double q2[2] = {0, 0};
      provider->WorldToImage(origin, q2);
      SetCentre(q2);
      UpdateRects();
      moved = true;
    }
  }
  WorldToImage(currentPoint, currentPointImage);
  return moved;
}

// ---- current point -----------------------------------------------------------------------------------------------

void TPresenter2D::SetCurrentPoint(const double p[3]) {
  UpdateRects();
  std::copy(p, p + 3, currentPoint);
  // The image position is kept beside the world point; FollowCurrentPoint needs it to see how far
  // the point has moved.
  WorldToImage(currentPoint, currentPointImage);
}

void TPresenter2D::FollowCurrentPoint() {
  UpdateRects();
  // currentPointImage still holds the position on the former plane, so call this after the plane
  // changes and before anything refreshes that value.
  double q[2] = {currentPointImage[0], currentPointImage[1]};
  WorldToImage(currentPoint, q);
  // Shifts the source as far as the point moved in the image: from (100, 80) to (130, 80) it goes
  // 30 to the right, and the point stays at its place on the widget.
  sourceRect.translate(q[0] - currentPointImage[0], q[1] - currentPointImage[1]);
  centre[0] = sourceRect.x() + 0.5 * sourceRect.width();
  centre[1] = sourceRect.y() + 0.5 * sourceRect.height();
  UpdateRects();
  if (provider) {
    std::copy(provider->GetOrigin(), provider->GetOrigin() + 3, currentPoint);
    WorldToImage(currentPoint, currentPointImage);
  }
  UpdateRects();
  WorldToImage(currentPoint, currentPointImage);
}

void TPresenter2D::RefreshCurrentPoint() {
  if (!provider) return;
  // The plane is brought up to date first, so that the origin read below belongs to it.
  provider->SetProvider();
  UpdateRects();
  std::copy(provider->GetOrigin(), provider->GetOrigin() + 3, currentPoint);
  WorldToImage(currentPoint, currentPointImage);
}

// ---- provider pass-through -------------------------------------------------------------------------------------

void TPresenter2D::UpdateProvider() {
  if (provider) provider->SetProvider();
}

void TPresenter2D::SetFilterMode(int mode, double thickness) {
  if (!provider) return;
  // The window is set before the mode changes. PrepareProvider follows the new mode, as its work
  // may depend on it, and SetProvider comes last. No image is fetched here; that takes a Render.
  ApplyTemporaryContrast(mode);
  provider->SetFilterMode(mode, thickness);
  PrepareProvider();
  provider->SetProvider();
}

void TPresenter2D::SetThickness(double thickness) {
  if (!provider) return;
  provider->SetThickness(thickness);
  PrepareProvider();
  provider->SetProvider();
}

double TPresenter2D::GetSliceStep() { return provider ? provider->GetSliceStep() : 1.0; }

void TPresenter2D::GetStepAndRange(double out[2]) {
  if (provider) {
    provider->GetStepAndRange(out);
  } else {
    // Without a provider the range is 0, so there is nothing to step through.
    out[0] = 1.0;
    out[1] = 0.0;
  }
}

void TPresenter2D::SetOrigin(const double point[3]) {
  if (provider) provider->SetOrigin(point);
}

void TPresenter2D::SetInteractive(int value) {
  if (provider) provider->SetInteractive(value);
}

// ---- bookmarks ----------------------------------------------------------------------------------------------------

int TPresenter2D::FindBookmark(int id) const {
  for (size_t i = 0; i < bookmarks.size(); ++i)
    if (bookmarks[i]->id == id) return static_cast<int>(i);
  // "Not found" is the count, not -1, so callers must compare with GetBookmarkCount before
  // indexing.
  return static_cast<int>(bookmarks.size());
}

TPresenterBookmark TPresenter2D::GetBookmark(int index) const {
  // A bad index gives a default record. The result is a copy, so it outlives a deletion of the
  // bookmark.
  if (index < 0 || index >= GetBookmarkCount()) return TPresenterBookmark();
  return *bookmarks[static_cast<size_t>(index)];
}

// ---- temporary contrast --------------------------------------------------------------------------------------------

QString TPresenter2D::TemporaryContrastGroup(int mode, double* defaultWidth, double* defaultLevel) const {
  // Modes below FILTER_TMP1 have no stored contrast; callers take the empty name as a sign to
  // stop.
  if (mode < FILTER_TMP1) return QString();
  QString group = GetFilterModeName(mode);
  if (imageType == CPR) {
    group += QStringLiteral("_CPR");
  } else {
    // Outside the panoramic view the first two templates overwrite the caller's defaults; the
    // others leave them as passed in, so they must be set beforehand.
    group += QStringLiteral("_MPR");
    if (mode == FILTER_TMP1) {
      *defaultLevel = 500;
      *defaultWidth = 50;
    } else if (mode == FILTER_TMP2) {
      *defaultLevel = 100;
      *defaultWidth = 900;
    }
  }
  return group + QStringLiteral("_TMP_CONTRAST_");
}

void TPresenter2D::ApplyTemporaryContrast(int mode) {
  if (!provider) return;
  if (mode < FILTER_TMP1) {
    double width = 0, level = 0;
    // Leaving a template for an ordinary mode takes up the reference window again, if a query is
    // set and answers.
    if (referenceWindowQuery && referenceWindowQuery(width, level)) provider->SetWindow(width, level);
    return;
  }
  const int low = provider->GetWindowLow();
  const int high = provider->GetWindowHigh();
  // The present window is the first choice, replaced by a template's own defaults and then by
  // stored settings. For FILTER_TMP2 on a plane view with nothing stored, the result is width 900
  // and level 100.
  double width = high - low;
  double level = (low + high) / 2;
  const QString group = TemporaryContrastGroup(mode, &width, &level);
  if (group.isEmpty()) return;
  level = ReadSettingDouble(group, QStringLiteral("wl"), level);
  width = ReadSettingDouble(group, QStringLiteral("ww"), width);
  provider->SetWindow(width, level);
}

void TPresenter2D::StoreTemporaryContrast() {
  if (!provider || provider->GetFilterMode() <= FILTER_CAPMIP) return;
  // Only there because the call needs somewhere to write defaults; what gets stored is the
  // provider's present window.
  double width = 0, level = 0;
  const QString group = TemporaryContrastGroup(provider->GetFilterMode(), &width, &level);
  if (group.isEmpty()) return;
  const int low = provider->GetWindowLow();
  const int high = provider->GetWindowHigh();
  WriteSettingDouble(group, QStringLiteral("wl"), (low + high) / 2);
  WriteSettingDouble(group, QStringLiteral("ww"), high - low);
}

// ---- older interface -------------------------------------------------------------------------------------------------

void TPresenter2D::SetPan(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  // The arguments are the image point to put in the middle, not a distance to move.
  const double p[2] = {x, y};
  SetCentre(p);
  screenImageStale = true;
}

void TPresenter2D::GetScreenOffset(double out[2]) const {
  out[0] = widgetRect.width() / 2.0;
  out[1] = widgetRect.height() / 2.0;
}

void TPresenter2D::ZoomAt(double factor, double screenX, double screenY) {
  // The product is tested too, as repeated steps could overflow or shrink to 0. A factor below 1
  // magnifies.
  if (!IsPositive(factor) || !IsPositive(zoom * factor)) return;
  const double screen[2] = {screenX, screenY};
  double anchor[2];
  // The anchor must be read with the old zoom. With the source at 0, zoom 1 and the cursor at 100
  // the anchor is 100. After factor 0.5 the source starts at 100 - 50 = 50, and the cursor still
  // shows 50 + 50 = 100.
  ScreenToImage(screen, anchor);
  zoom *= factor;
  // The image point under the cursor stays: the source origin goes to anchor - screen * zoom.
  const double w = zoom * widgetRect.width();
  const double h = zoom * widgetRect.height();
  sourceRect = QRectF(anchor[0] - screenX * zoom, anchor[1] - screenY * zoom, w, h);
  centre[0] = sourceRect.x() + 0.5 * w;
  centre[1] = sourceRect.y() + 0.5 * h;
  UpdateRects();
  screenImageStale = true;
}

void TPresenter2D::CenterOnPoint(int flag) {
  if (provider) {
    double origin[3];
    std::copy(provider->GetOrigin(), provider->GetOrigin() + 3, origin);
    SetCurrentPoint(origin);
  }
  // The comparison selects the bool overload; passing the int would call this method again without
  // end. Likewise a caller's argument type decides: a bool only moves the view, an int also takes
  // over the origin and renders.
  CenterOnPoint(flag != 0);
  Render();
}

double TPresenter2D::GetValueAtScreen(double x, double y) const {
  if (!provider) return 0;
  const double screen[2] = {x, y};
  double p[2];
  ScreenToImage(screen, p);
  // The pixel a widget position shows in the windowed picture is the one its position rounds to.
  const double pixel[2] = {std::round(p[0]), std::round(p[1])};
  return provider->GetPixelValue(pixel);
}

void TPresenter2D::SetLowResolution(bool on) {
  // Setting the same value again keeps the finished picture.
  if (lowResolution != on) screenImageStale = true;
  lowResolution = on;
}

const TWindowLevelMap& TPresenter2D::WindowMap() const {
  const TRawData* v = GetVolume();
  const int width = v ? v->GetWindowWidth() : kFallbackWidth;
  const int level = v ? v->GetWindowLevelValue() : kFallbackLevel;
  // The map is rebuilt only when the volume's width or level has changed, so the returned
  // reference holds until a later call finds another window.
  if (!windowMap || width != mapWidth || level != mapLevel) {
    windowMap = std::make_unique<TWindowLevelMap>(width, level);
    mapWidth = width;
    mapLevel = level;
  }
  return *windowMap;
}

const QImage& TPresenter2D::GetScreenImage() const {
  // The picture is built on demand, so several changes before a paint cost one build. The
  // reference is to a member that the next build overwrites.
  if (screenImageStale) BuildScreenImage();
  return screenImage;
}

void TPresenter2D::BuildScreenImage() const {
  // Cleared before the early returns, so a view without size or values is not built again on each
  // request.
  screenImageStale = false;
  const int viewWidth = GetViewWidth();
  const int viewHeight = GetViewHeight();
  if (viewWidth <= 0 || viewHeight <= 0) {
    screenImage = QImage();
    return;
  }
  if (screenImage.width() != viewWidth || screenImage.height() != viewHeight)
    screenImage = QImage(viewWidth, viewHeight, QImage::Format_ARGB32);
  // Widget pixels outside the slice are skipped below and stay black; the buffer may also hold the
  // previous picture.
  screenImage.fill(qRgb(0, 0, 0));
  const short* values = provider ? provider->GetImageData() : nullptr;
  if (!values) return;
  const int w = provider->GetWidth();
  const int h = provider->GetHeight();
  const TWindowLevelMap& map = WindowMap();
  const int step = lowResolution ? 2 : 1;
  // The same floored origin as in ScreenToImage, so at full resolution GetValueAtScreen reads the
  // pixel shown.
  const double sx0 = std::floor(sourceRect.x());
  const double sy0 = std::floor(sourceRect.y());
  // The column for each widget x is the same in all rows, so it is worked out once; -1 marks a
  // place beside the image.
  std::vector<int> columns(static_cast<size_t>(viewWidth));
  for (int x = 0; x < viewWidth; ++x) {
    // With step 2, x = 0 and 1 both take 0, and 2 and 3 take 2. Rows do the same, so low
    // resolution shows blocks of 2 by 2 pixels.
    const int sx = x - x % step;
    columns[static_cast<size_t>(x)] = PixelIndex(sx * zoom + sx0, w);
  }
  for (int y = 0; y < viewHeight; ++y) {
    const int sy = y - y % step;
    const int row = PixelIndex(sy * zoom + sy0, h);
    if (row < 0) continue;
    // Widened before multiplying, so the offset of a large slice does not overflow int.
    const short* source = values + static_cast<size_t>(row) * static_cast<size_t>(w);
    auto* line = reinterpret_cast<QRgb*>(screenImage.scanLine(y));
    for (int x = 0; x < viewWidth; ++x) {
      const int column = columns[static_cast<size_t>(x)];
      if (column >= 0) line[x] = map.Argb(source[column]);
    }
  }
}

QImage TPresenter2D::GetWindowedImage() {
  const short* values = provider ? provider->GetImageData() : nullptr;
  if (!values) return QImage();
  const int w = provider->GetWidth();
  const int h = provider->GetHeight();
  const TWindowLevelMap& map = WindowMap();
  // The whole slice at its own size, one pixel per value, without zoom, pan or low resolution.
  QImage picture(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < w; ++x) line[x] = map.Argb(values[static_cast<size_t>(y) * static_cast<size_t>(w) + x]);
  }
  return picture;
}
