/*
 * Keeps a panoramic arch as points normalised to a box around a draggable centre, and converts
 * between that form and the control points of the current curve. Reading goes from the curve's
 * world points through the axial view into inputPoints and then shapePoints; applying runs the
 * same way back and ends with a rebuilt curve. Both directions use points[0], width, height and
 * scale, so these must be set before either runs. A drag reads the curve once on the press, then
 * moves the centre and applies the shape on each mouse move. Saving reads the curve first, while
 * loading fills only the shape and leaves the curve alone until the shape is applied.
 */
#include "TCPRShapeIndicator.h"

#include "CXml.h"
#include "ErrorReporting.h"
#include "MessageBoxes.h"
#include "T2DProvider.h"
#include "TBitmap.h"
#include "TCPRCurve.h"
#include "TImageType.h"
#include "TInfoBox.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Shared by ApplyShape and LoadFromXML, so both report a shape of 0 or 1 points in the same words.
const char* const kNotEnoughPoints = "Not enough curve points for Pano";
// Indexed by the shape type constants, so the order must stay 0, 1, 2 as in TCPRShapeKinds.h. The
// strings are also the stored values of "TYPE": changing one makes existing records load as
// custom.
const char* const kTypeNames[3] = {"MANDIBLE", "MAXILLA", "CUSTOM"};

QString PointKey(const QString& prefix, int index) {
  return prefix + "POINT_" + QString::number(index);
}

// The axial view of the layout (the first visible axial pane's current view); null without one.
TWidget2D* AxialView() {
  // A view without a presenter counts as no view, so callers that got a non-null result use
  // GetPresenter() without another check.
  TPresenterWindow* window = PlannerServices().GetPresenterWindow(AXIAL, 0);
  TWidget2D* widget = window ? window->GetWidget2D() : nullptr;
  return widget && widget->GetPresenter() ? widget : nullptr;
}

TCPRCurve* CurrentCurve() {
  TItem3DCollection* collection = PlannerServices().GetItem3DCollection();
  return collection ? collection->GetCurrentCPR() : nullptr;
}

// NaN and infinity fail isfinite, and 0 or a negative number fails the comparison. What passes can
// be divided by without giving an infinite or mirrored shape.
bool UsableSize(double value) { return std::isfinite(value) && value > 0; }

QString IconFile() {
  return QCoreApplication::applicationDirPath() + "/../Resources/hotspots/H03.png";
}

}  // namespace

TCPRShapeIndicator::TCPRShapeIndicator() {
  pointCapacity = 3;
  // The qualified name makes it plain that this class's Reset runs here: a virtual call from a
  // constructor would not reach a derived override.
  TCPRShapeIndicator::Reset();
}

TCPRShapeIndicator::~TCPRShapeIndicator() = default;

void TCPRShapeIndicator::Reset() {
  type = _CPR_SHAPE_INDICATOR;
  pointCapacity = 3;
  width = kDefaultWidth;
  height = kDefaultHeight;
  scale = 1.0;
  shapeType = kCustom;
  SetPointCount(0);
  TItem2D::Reset();
  // Comes after the capacity is set to 3, because PlaceCentre writes points 0 to 2 and does
  // nothing when fewer exist.
  AllocateAllPoints();
}

// Keeps both arrays at exactly 3 * shapePointCount values, so one offset, 3 * i, fits either of
// them. Old contents are not kept, even when the count stays the same, so callers fill the arrays
// afterwards. A negative count becomes 0.
void TCPRShapeIndicator::SetPointCount(int count) {
  shapePointCount = std::max(count, 0);
  inputPoints.assign(static_cast<size_t>(3 * shapePointCount), 0.0);
  shapePoints.assign(static_cast<size_t>(3 * shapePointCount), 0.0);
}

// The pointer leads into the vector's own storage: index 2 gives the address of value 6. It must
// not be held across SetPointCount or a load, which can replace that storage.
const double* TCPRShapeIndicator::GetShapePoint(int index) const {
  if (index < 0 || index >= shapePointCount) return nullptr;
  return shapePoints.data() + 3 * static_cast<size_t>(index);
}

const double* TCPRShapeIndicator::GetInputPoint(int index) const {
  if (index < 0 || index >= shapePointCount) return nullptr;
  return inputPoints.data() + 3 * static_cast<size_t>(index);
}

// ---- centre ---------------------------------------------------------------------------------

void TCPRShapeIndicator::PlaceCentre(const double* imagePoint) {
  if (points.size() < 3) return;
  double centre[2];
  if (imagePoint) {
    centre[0] = imagePoint[0];
    centre[1] = imagePoint[1];
  } else {
    // Without a given point the first registered view decides the centre, so AddView has to come
    // before PlaceCentre(nullptr). If there is no provider, the three points stay as they were.
    const std::vector<TPresenterWindow*> owners = GetViews();
    TWidget2D* view = owners.empty() ? nullptr : owners.front()->GetWidget2D();
    T2DProvider* provider = view ? view->GetProvider() : nullptr;
    if (!provider) {
      ShowInformationMessage("cprshapeindicator owner not defined yet",
                             PlannerServices().GetMainWindow());
      return;
    }
    centre[0] = provider->GetWidth() / 2;
    centre[1] = provider->GetHeight() / 2;
  }
  // Image coordinates, not a world point: no view maps them.
  points[0] = {centre[0], centre[1], 0};
  // With width 100 and a centre of (200, 150) the handles land at (225, 150) and (200, 125). Both
  // distances use the width, and the scale plays no part.
  points[1] = {centre[0] + width * 0.25, centre[1], 0};
  points[2] = {centre[0], centre[1] - width * 0.25, 0};
}

void TCPRShapeIndicator::AddView(TPresenterWindow* window) {
  TItem2D::AddView(window);
  // The axial pane the main window registers is the view the icon is shown in.
  if (!GetOwnerWidget() && window && window->GetWidget2D()) SetOwnerWidget(window->GetWidget2D());
}

// ---- curve ----------------------------------------------------------------------------------

void TCPRShapeIndicator::InputFormCurrentCPR() {
  // Every early return below comes before SetPointCount, so a failed read leaves the previous
  // shape whole. SaveToXML relies on this: without a curve it still stores the last shape.
  GlobalLog("START::InputFormCurrentCPR()");
  QWidget* parent = PlannerServices().GetMainWindow();
  TCPRCurve* curve = CurrentCurve();
  if (!curve) {
    ShowInformationMessage("TCPRShapeIndicator::Pano curve not found.", parent);
    GlobalLog("END::InputFormCurrentCPR()");
    return;
  }
  TWidget2D* axial = AxialView();
  if (!axial) {
    ShowInformationMessage("TCPRShapeIndicator::widget2D not found.", parent);
    GlobalLog("END::InputFormCurrentCPR()");
    return;
  }
  // The products are tested as well as what they are made of, because the divisions below use
  // both: a tiny width times a tiny scale can underflow to 0.
  if (!UsableSize(width * scale) || !UsableSize(height * scale) || points.empty()) {
    // A scale of 0 collapses the shape into its centre: no shape can be read back from that.
    GlobalLog("TCPRShapeIndicator::InputFormCurrentCPR unusable scale " + QString::number(scale));
    GlobalLog("END::InputFormCurrentCPR()");
    return;
  }

  const int count = curve->GetPointCount();
  const QString initLine = "InitInputPoints( " + QString::number(count) + ")";
  GlobalLog(initLine);
  // From here on the old shape is gone. A curve with no points therefore leaves an empty shape,
  // which ApplyShape later refuses.
  SetPointCount(count);
  TPresenter2D* presenter = axial->GetPresenter();
  for (int i = 0; i < count; ++i) {
    double image[2];
    presenter->WorldToImage(curve->GetPointData(i), image);
    inputPoints[3 * static_cast<size_t>(i)] = image[0];
    inputPoints[3 * static_cast<size_t>(i) + 1] = image[1];
  }
  GlobalLog(initLine);
  const double* centre = points[0].data();
  for (int i = 0; i < count; ++i) {
    const size_t at = 3 * static_cast<size_t>(i);
    // With the centre at x = 200, width 100 and scale 2, a curve point at image x = 250 gives 50 /
    // 100 / 2 + 0.5 = 0.75. Values outside 0 to 1 are kept, so a curve may reach beyond the box.
    shapePoints[at] = (inputPoints[at] - centre[0]) / width / scale + 0.5;
    shapePoints[at + 1] = (inputPoints[at + 1] - centre[1]) / height / scale + 0.5;
  }
  GlobalLog("END::InputFormCurrentCPR()");
}

// Fills inputPoints first and touches the curve last. All checks stand before ClearPoints, so a
// false result means the curve still has its old control points.
bool TCPRShapeIndicator::ApplyShape() {
  if (points.empty()) return false;
  const double* centre = points[0].data();
  for (int i = 0; i < shapePointCount; ++i) {
    const size_t at = 3 * static_cast<size_t>(i);
    // The inverse of the step in InputFormCurrentCPR: 0.75 with width 100, scale 2 and the centre
    // at x = 200 gives 0.25 * 100 * 2 + 200 = 250. Changing one formula without the other would
    // make the curve drift or change size with each drag.
    inputPoints[at] = (shapePoints[at] - 0.5) * width * scale + centre[0];
    inputPoints[at + 1] = (shapePoints[at + 1] - 0.5) * height * scale + centre[1];
  }
  if (shapePointCount <= 1) {
    CatchException(kNotEnoughPoints);
    return false;
  }
  TCPRCurve* curve = CurrentCurve();
  if (!curve) return false;
  TWidget2D* axial = AxialView();
  if (!axial) {
    ShowInformationMessage("TCPRShapeIndicator::widget2D not found.",
                           PlannerServices().GetMainWindow());
    return false;
  }

  curve->ClearPoints();
  for (int i = 0; i < shapePointCount; ++i) {
    // Mapped point by point: appending may put the axial view back on the curve's own plane.
    double screen[2];
    axial->GetPresenter()->ImageToScreen(&inputPoints[3 * static_cast<size_t>(i)], screen);
    curve->AppendPoint(screen, axial);
  }
  // The rebuild waits until the last point is appended, so the curve is computed once from the
  // full set and not from a part of it.
  curve->RebuildCurve(0);
  curve->UpdateReferenceCurves();
  curve->SetEnabled(1);
  curve->UpdateInfoText();
  if (TInfoBox* info = curve->GetInfoBox()) {
    double anchor[3];
    // inputPoints.data() is the first placed point, so the info box is anchored at the start of
    // the curve and travels with it during a drag.
    axial->GetPresenter()->ImageToWorld(inputPoints.data(), anchor);
    info->SetAnchor(anchor);
  }
  curve->Refresh(nullptr, 0);
  return true;
}

// ---- drawing and state ----------------------------------------------------------------------

void TCPRShapeIndicator::Draw(TWidget2D* widget, TPresenterWindow*) {
  if (!widget || !IsShownIn(widget) || points.empty() || !widget->GetPresenter()) return;
  const double centre[2] = {points[0][0], points[0][1]};
  // Putting the centre back where it already is looks idle, but it recomputes the handles from the
  // current width, which a load may have changed since the centre was placed.
  PlaceCentre(centre);
  double screen[2];
  widget->GetPresenter()->ImageToScreen(centre, screen);
  if (TBitmap* bitmap = widget->GetBitmap()) {
    bitmap->DrawTintedIcon(screen[0], screen[1], IconFile(), color);
  }
}

void TCPRShapeIndicator::SetSelected(int value) { SetSelectedInColour(value); }

// A code without a case returns before the message call, so the status bar keeps its present text.
void TCPRShapeIndicator::ShowStatusText(int code) {
  const char* text = nullptr;
  switch (code) {
    case 0:
      text = QT_TRANSLATE_NOOP("QObject", "Idle");
      break;
    case 1:
      text = QT_TRANSLATE_NOOP("QObject", "Moving distance");
      break;
    case 2:
      text = QT_TRANSLATE_NOOP("QObject", "Click to move the Point");
      break;
    case 3:
      text = QT_TRANSLATE_NOOP("QObject", "Moving Info");
      break;
    case 4:
      text = QT_TRANSLATE_NOOP("QObject", "Click to move the Info position");
      break;
    case 13:
      text = QT_TRANSLATE_NOOP("QObject",
                               "Click to define the End Point of the distance measurement.");
      break;
    default:
      return;
  }
  PlannerServices().ShowStatusMessage(QCoreApplication::translate("QObject", text));
}

// ---- mouse ----------------------------------------------------------------------------------

int TCPRShapeIndicator::FindPoint(const double pos[2], TWidget2D* widget) {
  if (!widget || !IsShownIn(widget) || !widget->GetPresenter()) return kNoHit;
  double image[2];
  widget->GetPresenter()->ScreenToImage(pos, image);
  // The lowest index wins where tolerances overlap. The centre is point 0, so it can still be
  // grabbed when a small width brings the handles within reach. A difference of exactly 8 is a
  // miss.
  for (int i = 0; i < pointCount; ++i) {
    const auto& p = points[static_cast<size_t>(i)];
    if (std::fabs(p[0] - image[0]) < kHitTolerance && std::fabs(p[1] - image[1]) < kHitTolerance) {
      return i;
    }
  }
  return kNoHit;
}

void TCPRShapeIndicator::RoundedPosition(const QMouseEvent* event, double out[2]) {
  out[0] = event ? std::round(event->localPos().x()) : 0;
  out[1] = event ? std::round(event->localPos().y()) : 0;
}

int TCPRShapeIndicator::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget || !IsShownIn(widget)) return 0;
  RoundedPosition(event, currentMouse);
  previousMouse[0] = currentMouse[0];
  previousMouse[1] = currentMouse[1];
  if (FindPoint(currentMouse, widget) == 0) {
    // The shape must match the curve before the first move, since ApplyShape replaces all control
    // points: without this read, points edited by hand would be lost as soon as the icon moves. It
    // also fixes the offsets to the centre as they are at the press.
    InputFormCurrentCPR();
    widget->setCursor(Qt::SizeAllCursor);
    interactionMode = kModeMoveCentre;
    activePoint = 0;
    return 1;
  }
  interactionMode = kModeIdle;
  return 0;
}

int TCPRShapeIndicator::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget || !IsShownIn(widget)) return 0;
  RoundedPosition(event, currentMouse);
  if (interactionMode == kModeMoveCentre && widget->GetPresenter() && !points.empty()) {
    // The centre is an image point: the mouse's way is taken in image units of the same view.
    double from[2];
    double to[2];
    widget->GetPresenter()->ScreenToImage(previousMouse, from);
    widget->GetPresenter()->ScreenToImage(currentMouse, to);
    // Adds the mouse's movement instead of jumping to the mouse. With the centre at x = 200, a
    // press at image x = 203 and a move to 210 give 207, so the icon keeps its place under the
    // cursor.
    const double centre[2] = {points[0][0] + to[0] - from[0], points[0][1] + to[1] - from[1]};
    PlaceCentre(centre);
    SetModified(1);
    // Needs the new centre from PlaceCentre, which it adds to each point. Its result is not used:
    // if no curve can be rebuilt, the icon still follows the mouse.
    ApplyShape();
    // Each move is measured from the one before it. Leaving the old position here would add the
    // whole way since the press again on every event.
    previousMouse[0] = currentMouse[0];
    previousMouse[1] = currentMouse[1];
    widget->setCursor(Qt::SizeAllCursor);
    ShowStatusText(interactionMode);
    Refresh(nullptr, 0);
    return 1;
  }
  if (FindPoint(currentMouse, widget) == 0) {
    widget->setCursor(Qt::SizeAllCursor);
    ShowStatusText(2);
    return 1;
  }
  ShowStatusText(0);
  return 0;
}

int TCPRShapeIndicator::MouseUp(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget || !IsShownIn(widget)) return 0;
  // The last mouse move has already rebuilt the curve, so only the drag state is left to clear.
  if (interactionMode == kModeMoveCentre) {
    activePoint = -1;
    interactionMode = kModeIdle;
    widget->setCursor(Qt::ArrowCursor);
  }
  return 0;
}

// ---- store ----------------------------------------------------------------------------------

void TCPRShapeIndicator::SaveToXML(CXml* store, const QString& prefix) {
  if (!store) return;
  // A curve edited by hand since the last drag is what gets stored.
  InputFormCurrentCPR();
  // The object keys make the record a whole object in a project section; the shape keys follow.
  TObject3D::SaveToXML(store, prefix);
  store->SetDoubleData(prefix + "WIDTH", width);
  store->SetDoubleData(prefix + "HEIGHT", height);
  store->SetDoubleData(prefix + "SCALE", scale);
  // Keeps the index within kTypeNames: SetShapeType takes any number, and a value such as 7 is
  // stored as "CUSTOM".
  const int typeIndex = shapeType == kMandible || shapeType == kMaxilla ? shapeType : kCustom;
  store->SetStringData(prefix + "TYPE", QString(kTypeNames[typeIndex]));
  const double centre[2] = {points.empty() ? 0.0 : points[0][0], points.empty() ? 0.0 : points[0][1]};
  store->SetDoubleArrayData(prefix + "ORIGINAL", centre, 2);
  store->SetIntData(prefix + "POINTNUM", shapePointCount);
  for (int i = 0; i < shapePointCount; ++i) {
    store->SetDoubleArrayData(PointKey(prefix, i), GetShapePoint(i), 2);
  }
}

void TCPRShapeIndicator::LoadFromXML(CXml* store, const QString& prefix) {
  if (!store) return;
  if (store->HasTag(prefix + "OBJECT_TYPE")) {
    // A project record: the object keys first.  A plain shape file has none.
    TObject3D::LoadFromXML(store, prefix);
    // Set again after the base load, so the item keeps this kind whatever the record gave.
    type = _CPR_SHAPE_INDICATOR;
    const std::vector<TPresenterWindow*> owners = GetViews();
    if (!owners.empty() && owners.front()->GetWidget2D()) SetOwnerWidget(owners.front()->GetWidget2D());
  }

  // The sizes divide the shape: a value that is not a positive number keeps the one the item has.
  QStringList unusable;
  const std::pair<const char*, double*> sizes[3] = {
      {"WIDTH", &width}, {"HEIGHT", &height}, {"SCALE", &scale}};
  for (const auto& size : sizes) {
    double value = 0;
    // A missing key and a bad value differ: without "HEIGHT" the present height stays silently,
    // while a "HEIGHT" of -5 also leaves it but is named in the report below.
    if (store->GetDoubleData(prefix + size.first, value) != 0) continue;
    if (UsableSize(value)) {
      *size.second = value;
    } else {
      unusable << size.first;
    }
  }
  QString typeName;
  store->GetStringData(prefix + "TYPE", typeName);
  shapeType = typeName == kTypeNames[kMandible] ? kMandible
              : typeName == kTypeNames[kMaxilla] ? kMaxilla
                                                  : kCustom;
  double centre[2];
  if (store->GetDoubleArrayData(prefix + "ORIGINAL", centre, 2) == 0 && std::isfinite(centre[0]) &&
      std::isfinite(centre[1])) {
    // Runs after the sizes are read, because the handles are set from the width.
    PlaceCentre(centre);
  }
  if (!unusable.isEmpty()) {
    CatchException(QCoreApplication::translate("TCPRShapeIndicator",
                                               "The panoramic shape gives an unusable %1; the "
                                               "previous value is kept.")
                       .arg(unusable.join(", ")));
  }

  int count = 0;
  store->GetIntData(prefix + "POINTNUM", count);
  // A missing "POINTNUM" leaves count at 0 and is reported here too.
  if (count <= 1) {
    CatchException(kNotEnoughPoints);
    return;
  }
  if (count > kMaxShapePoints) {
    CatchException(QCoreApplication::translate("TCPRShapeIndicator",
                                               "The panoramic shape has %1 points; a panoramic "
                                               "curve holds at most %2. The previous shape is kept.")
                       .arg(count)
                       .arg(kMaxShapePoints));
    return;
  }
  // Read whole before anything changes: a damaged shape must not replace a good one.
  std::vector<double> read(static_cast<size_t>(3 * count), 0.0);
  for (int i = 0; i < count; ++i) {
    double* p = &read[3 * static_cast<size_t>(i)];
    if (store->GetDoubleArrayData(PointKey(prefix, i), p, 2) != 0 || !std::isfinite(p[0]) ||
        !std::isfinite(p[1])) {
      CatchException(QCoreApplication::translate("TCPRShapeIndicator",
                                                 "Point %1 of the panoramic shape cannot be "
                                                 "read. The previous shape is kept.")
                         .arg(i));
      return;
    }
  }
  // Resizes both arrays and sets the count before the read values move in, so the two stay equal
  // in length. inputPoints holds zeros until ApplyShape places the shape.
  SetPointCount(count);
  shapePoints = std::move(read);
}

// ---- the main window's switch ------------------------------------------------------------

TCPRShapeIndicator* TCPRShapeIndicator::Switch(TItem2DCollection* collection, bool on) {
  if (!collection) return nullptr;
  while (TObject3D* old = collection->FindItemOfType(_CPR_SHAPE_INDICATOR)) {
    // Stops when a deletion is refused; otherwise the search would find the same item again and
    // never end.
    if (!collection->DeleteItemWithForce(old, 1)) break;
  }
  if (!on) return nullptr;
  TCPRShapeIndicator* indicator = collection->AddCPRShapeIndicator();
  if (!indicator) return nullptr;
  // The pane has to be registered first, because PlaceCentre(nullptr) takes the centre from the
  // first registered view.
  indicator->AddView(PlannerServices().GetPresenterWindow(AXIAL, 0));
  indicator->PlaceCentre(nullptr);
  return indicator;
}
