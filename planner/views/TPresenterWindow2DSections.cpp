// The 2D pane's cross-section grid (creating, clearing and placing the sections along the strip),
// its bookmarks and project state, and the image export.

#include "TPresenterWindow2D.h"

#include "CXml.h"
#include "GlobalSettings.h"
#include "MessageSink.h"
#include "T2DProvider.h"
#include "TCrossSectionSeries.h"
#include "TPresenter2D.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"
#include "TWidget2DClient.h"
#include "VectorFunctions.h"

#include <QImage>

#include <cmath>

namespace {

// Writes `out` while still reading `a` and `b`, so `out` must be a different array from both. For
// example (1,0,0) and (0,1,0) give (0,0,1).
void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// Scales `v` in place to length 1. A vector shorter than 1e-12 stays as it is, which avoids
// dividing by almost zero, and the caller gets no sign of it.
void Normalise(double v[3]) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length < 1e-12) return;
  for (int a = 0; a < 3; ++a) v[a] /= length;
}

// The side sign OrientNormalPair gives the pair (it flips one of the copies); 1 when undecided.
int SideSign(const double a[3], const double b[3]) {
  double na[3] = {a[0], a[1], a[2]};
  double nb[3] = {b[0], b[1], b[2]};
  const int sign = OrientNormalPair(na, nb);
  return sign == 0 ? 1 : sign;
}

void ShowExportFailure(const QString& text) {
  vl::MessageRequest request;
  request.kind = vl::MessageKind::Warning;
  request.title = QObject::tr("Export Image");
  request.text = text;
  vl::ShowMessage(request);
}

}  // namespace

// ---- the grid ------------------------------------------------------------------------------------------

void TPresenterWindow2D::CreateCrossSections(int newColumns, int newRows) {
  // Checked before anything changes: a refused grid leaves the pane as it was (the slots hold
  // at most kMaxGridWidgets widgets).
  TWidget2D* main = MainWidget();
  // Each factor is held to the limit before the two are multiplied, so a huge request is refused
  // without reaching the multiplication.
  if (!main || newColumns < 1 || newRows < 1 || newColumns > kMaxGridWidgets || newRows > kMaxGridWidgets ||
      newColumns * newRows > kMaxGridWidgets) {
    GlobalLog(QStringLiteral("CreateCrossSection refused: %1 x %2").arg(newColumns).arg(newRows));
    return;
  }
  GlobalLog(QStringLiteral("START CreateCrossSection"));
  const int count = newColumns * newRows;
  // Widgets of a larger grid before go with their cells.
  for (int i = count; i < kMaxGridWidgets; ++i) {
    // `count` is at least 1 here, so slot 0 survives every change of grid. The slot is emptied at
    // once although the widget is deleted later, so that the layout and the loops below no longer
    // find it.
    if (QWidget* old = widgets[size_t(i)]) {
      old->hide();
      old->deleteLater();
      widgets[size_t(i)] = nullptr;
    }
  }
  columns = newColumns;
  rows = newRows;
  widgetCount = count;
  // The series must know the new count before GetMiddleIndex is asked further down.
  crossSections->SetCount(count);
  const QRect area = GetContentRect();
  if (count > 1) {
    // The main view's frame is read once and given to every section. All of them therefore start
    // at the same place; PlaceSections or PlaceCrossSections spreads them along the strip.
    double origin[3], normal[3], yAxis[3], xAxis[3];
    main->GetOrigin(origin);
    main->GetNormal(normal);
    main->GetYAxis(yAxis);
    main->GetXAxis(xAxis);
    const int type = main->GetImageType();
    for (int i = 1; i < count; ++i) {
      // A section left from the previous grid is reused. It got its clients when it was made, so
      // they are added to new widgets only, not a second time.
      auto* widget = qobject_cast<TWidget2D*>(widgets[size_t(i)]);
      if (!widget) {
        widget = new TWidget2D(this, Qt::WindowFlags(), main->GetVolume());
        widgets[size_t(i)] = widget;
        // The planning objects draw into and take the mouse of every section as of the main view.
        for (TWidget2DClient* client : main->Clients()) widget->AddClient(client);
      }
      widget->SetGeometry(area.x(), area.y(), area.width(), area.height());
      widget->SetImageType(type);
      widget->SetFrameColour(QColor(Qt::lightGray));
      widget->show();
      widget->SetFrame(origin, normal, yAxis, xAxis);
    }
    LayoutWidgets();
    // The middle section takes the pane colour and so stands out from the light grey ones created
    // above.
    if (auto* middle = qobject_cast<TWidget2D*>(widgets[size_t(crossSections->GetMiddleIndex())])) {
      middle->SetFrame(origin, normal, yAxis, xAxis);
      middle->SetFrameColour(paneColour);
    }
  } else {
    LayoutWidgets();
  }
  UpdateToolbars();
  // The view bar stays over the grid: its layout and spacing buttons lead back to one view.
  if (topToolbar && !finishToolbar) topToolbar->raise();
  update();
  GlobalLog(QStringLiteral("END CreateCrossSection"));
}

void TPresenterWindow2D::ClearCrossSections() {
  GlobalLog(QStringLiteral("START ClearCrossSections"));
  TWidget2D* main = MainWidget();
  TWidget2D* central = CentralWidget2D();
  // The main view takes over the place of the central section before that section is removed, so
  // the single view stays where the user was looking. With a single view both are the same widget
  // and nothing moves.
  if (main && central && central != main) {
    double origin[3];
    central->GetOrigin(origin);
    main->SetOrigin(origin);
  }
  emit implantLayoutSliderValue(0);
  emit implantLayoutSliderChanged(0);
  sliderWidgetX = sliderWidgetWidth = 0;
  // Sent while the section widgets still exist, so receivers can still reach them;
  // crossSectionsCleared follows once the pane is back to one view.
  emit crossSectionsClearing(this);
  // Later, not now: the call may come from one of these widgets' own events.
  for (int i = 1; i < kMaxGridWidgets; ++i) {
    if (QWidget* old = widgets[size_t(i)]) {
      old->hide();
      old->deleteLater();
      widgets[size_t(i)] = nullptr;
    }
  }
  // These three and the series' count must change together, since the loops over the grid run to
  // widgetCount and ask the series for each index.
  columns = rows = widgetCount = 1;
  crossSections->SetCount(1);
  crossSections->ForgetCurve();
  if (main) {
    main->SetFrameColour(paneColour);
    main->SetFilterMode(0, 0.0);
  }
  LayoutWidgets();
  emit crossSectionsCleared(this);
  UpdateToolbars();
  update();
  GlobalLog(QStringLiteral("END ClearCrossSections"));
}

// ---- the strip ---------------------------------------------------------------------------------------

void TPresenterWindow2D::StripFromCentralWidget() {
  TWidget2D* central = CentralWidget2D();
  if (!central) return;
  double origin[3], normal[3], yAxis[3], xAxis[3];
  central->GetOrigin(origin);
  central->GetNormal(normal);
  central->GetYAxis(yAxis);
  central->GetXAxis(xAxis);
  // Mind the order of the axes: the series takes y, x and then normal, while the widgets and their
  // providers take normal, y and then x.
  crossSections->SetFrame(origin, yAxis, xAxis, normal);
}

// Without a volume, or with one that has no positive spacing, the strip keeps the scale it had.
void TPresenterWindow2D::UpdateStripScale() {
  TWidget2D* main = MainWidget();
  const TRawData* volume = main && main->GetPresenter() ? main->GetPresenter()->GetVolume() : nullptr;
  if (volume && volume->GetMinSpacing() > 0) crossSections->SetModelUnitsPerMm(volume->MmToModel(1.0));
}

void TPresenterWindow2D::SetSpacing(double mm) {
  // With a single view the series is not asked at all, so neither its spacing nor the stored
  // setting changes. In a grid the setting is written only when the series reports success.
  if (widgetCount > 1 && crossSections->SetSpacing(mm))
    WriteSettingDouble(QString(), QStringLiteral("CrossSectionSpacing"), mm);
  PlaceSections();
  for (TWidget2D* widget : GridWidgets()) widget->Refresh();
}

// A change of curve also bases the strip anew on the central view, so the two are set together.
void TPresenterWindow2D::SetStripCurve(const TCurveSource* curve) {
  crossSections->SetCurve(curve);
  StripFromCentralWidget();
}

// Hands over origins only and leaves turning the views to PlaceCrossSections. A section for which
// the series gives no point stays where it is.
void TPresenterWindow2D::PlaceSections() {
  UpdateStripScale();
  for (int i = 0; i < widgetCount && i < kMaxGridWidgets; ++i) {
    auto* widget = qobject_cast<TWidget2D*>(widgets[size_t(i)]);
    double point[3];
    if (widget && crossSections->GetSectionPoint(i, nullptr, point)) widget->SetOrigin(point);
  }
}

// Places, turns and renders every section in one go. Mode 0 turns each section by the two angles
// about its own x and y axes. Any other mode, given a point and a direction, shifts the whole
// strip so that its middle meets the point and turns by angleB about the direction; mode 2 also
// builds the strip's axes from that direction first.
void TPresenterWindow2D::PlaceCrossSections(double angleA, double angleB, const double point[3],
                                            const double direction[3], int mode, bool centre) {
  UpdateStripScale();
  if (curveQuery) SetStripCurve(curveQuery());
  double offset[3] = {0, 0, 0};
  if (mode != 0 && point && direction) {
    TStripSection middle;
    if (crossSections->GetSection(crossSections->GetMiddleIndex(), nullptr, middle)) {
      // With the middle section at (10,0,0) and the point at (12,5,0) the offset is (2,5,0), and
      // every section moves by it. If the series has no middle section the offset stays zero.
      for (int a = 0; a < 3; ++a) offset[a] = point[a] - middle.origin[a];
      double p[3] = {middle.yAxis[0], middle.yAxis[1], middle.yAxis[2]};
      double q[3] = {middle.xAxis[0], middle.xAxis[1], middle.xAxis[2]};
      double d[3] = {middle.normal[0], middle.normal[1], middle.normal[2]};
      if (mode == 2) {
        // The y axis `p` keeps its direction, and the normal `d` becomes the reverse of the part
        // of `direction` at right angles to it, provided the two are not parallel. With direction
        // (0,0,1) and p (0,1,0), q becomes (-1,0,0), d (0,0,-1) and p (0,1,0) again.
        Cross(direction, p, q);
        Normalise(q);
        Cross(q, p, d);
        Normalise(d);
        Cross(d, q, p);
        Normalise(p);
      }
      // The sections stay about the middle section's place, shifted by the offset to the point.
      crossSections->StopFollowing();
      // The frame keeps the middle's own origin, not the point: the loop below adds the offset for
      // each section, and passing the point here would count the shift twice.
      crossSections->SetFrame(middle.origin, p, q, d);
    }
  }
  const int count = widgetCount;
  for (int i = 0; i < count && i < kMaxGridWidgets; ++i) {
    auto* widget = qobject_cast<TWidget2D*>(widgets[size_t(i)]);
    TStripSection section;
    if (!widget || !widget->GetPresenter() || !crossSections->GetSection(i, offset, section)) continue;
    // The signs decide which way the angles turn on this side of the arch; without a turn there
    // is nothing to decide.
    const int s1 = angleA != 0.0 ? SideSign(section.normal, section.xAxis) : 1;
    const int s2 = angleB != 0.0 ? SideSign(section.normal, section.yAxis) : 1;
    widget->SetOrigin(section.origin);
    T2DProvider* provider = widget->GetProvider();
    // The turns start from the strip's frame, not from whatever the provider held. Angle A comes
    // first, so the y axis used for angle B in mode 0 has already been turned.
    provider->SetFrame(section.origin, section.normal, section.yAxis, section.xAxis);
    if (angleA != 0.0) provider->RotateFrame(s1 * angleA, provider->GetXAxis());
    if (mode != 0 && direction) {
      if (angleB != 0.0) provider->RotateFrame(s2 * angleB, direction);
      double moved[3];
      // The place is computed again because the normal has just been turned. This call takes no
      // offset, unlike GetSection above, so it is added by hand.
      if (crossSections->GetSectionPoint(i, provider->GetNormal(), moved)) {
        for (int a = 0; a < 3; ++a) moved[a] += offset[a];
        provider->SetOrigin(moved);
      }
    } else if (angleB != 0.0) {
      provider->RotateFrame(s2 * angleB, provider->GetYAxis());
    }
    TPresenter2D* presenter = widget->GetPresenter();
    // The provider's frame must be final by now, as its origin is also what becomes the current
    // point below.
    presenter->PrepareProvider();
    presenter->UpdateProvider();
    if (centre) {
      presenter->SetCurrentPoint(provider->GetOrigin());
      presenter->FollowCurrentPoint();
      presenter->CenterOnPoint(true);
    }
  }
  const int middle = count / 2;
  // Rendering waits for a second pass, when all sections have been placed.
  for (int i = 0; i < count && i < kMaxGridWidgets; ++i) {
    auto* widget = qobject_cast<TWidget2D*>(widgets[size_t(i)]);
    if (!widget || !widget->GetPresenter()) continue;
    // During a drag only the middle section of a short strip keeps up.
    const bool outer = (count == 3 || count == 5) && i != middle;
    // With five sections the middle is 2, and 0, 1, 3 and 4 are skipped while interactive; a grid
    // of four or nine renders them all. The skipped ones need another call after the drag.
    if (outer && widget->GetProvider()->IsInteractive()) continue;
    widget->Render();
  }
}

// ---- bookmarks and state -------------------------------------------------------------------------------

void TPresenterWindow2D::AddBookmark(int id) {
  auto record = std::make_unique<TPaneBookmark>();
  record->id = id;
  record->columns = columns;
  record->rows = rows;
  if (auto* middle = qobject_cast<TWidget2D*>(GetWidget(widgetCount / 2))) {
    middle->GetOrigin(record->point);
    record->hasPoint = true;
  }
  bookmarks.push_back(std::move(record));
  if (TWidget2D* main = MainWidget()) main->AddBookmark(id);
}

void TPresenterWindow2D::DeleteBookmark(int id) {
  if (TWidget2D* central = CentralWidget2D()) central->DeleteBookmark(id);
  // The pane's record goes too, or the deleted bookmark would still rebuild the grid.
  for (auto it = bookmarks.begin(); it != bookmarks.end(); ++it) {
    if ((*it)->id == id) {
      // Erasing invalidates the iterator, so the loop has to end here; one call removes one
      // record.
      bookmarks.erase(it);
      break;
    }
  }
}

// Restores the grid first, then the place, then the main view's bookmark, and finally copies that
// view's settings to the other sections. An unknown id changes nothing.
void TPresenterWindow2D::GoToBookmark(int id) {
  const TPaneBookmark* record = nullptr;
  for (const auto& entry : bookmarks)
    if (entry->id == id) {
      record = entry.get();
      break;
    }
  if (!record) return;
  const TPaneBookmark copy = *record;  // rebuilding the grid must not reach the list
  if (copy.columns != columns || copy.rows != rows) {
    // One view is reached through ClearCrossSections, which also forgets the curve, resets the
    // slider and tells the listeners.
    if (copy.columns * copy.rows == 1) ClearCrossSections();
    else CreateCrossSections(copy.columns, copy.rows);
  }
  if (copy.hasPoint) SetCurrentPoint(copy.point);
  TWidget2D* main = MainWidget();
  if (!main) return;
  main->GoToBookmark(id);
  TPresenter2D* mainPresenter = main->GetPresenter();
  if (!mainPresenter) return;
  double width = 0, level = 0;
  // Read after the main view has gone to its bookmark, so the sections receive the restored
  // values.
  main->GetWindowLevel(width, level);
  const int index = mainPresenter->FindBookmark(id);
  for (TWidget2D* widget : GridWidgets()) {
    if (widget == main || !widget->GetPresenter()) continue;
    widget->SetWindowLevel(width, level);
    widget->GetPresenter()->UpdateProvider();
    if (index < mainPresenter->GetBookmarkCount())
      widget->GetPresenter()->ApplyBookmark(mainPresenter->GetBookmark(index));
  }
}

void TPresenterWindow2D::SaveState(CXml* store, const QString& prefix) {
  if (!store) return;
  // With the prefix "A::" the first record is stored under "A::PRESENTER_WINDOW::BOOKMARK_0::".
  // LoadState has to build the same keys.
  const QString base = prefix + QStringLiteral("PRESENTER_WINDOW::");
  store->SetIntData(base + QStringLiteral("BOOKMARKS_COUNT"), int(bookmarks.size()));
  for (size_t i = 0; i < bookmarks.size(); ++i)
    SavePaneBookmark(store, base + QStringLiteral("BOOKMARK_%1::").arg(i), *bookmarks[i]);
  if (TWidget2D* main = MainWidget()) main->SaveState(store, base);
}

void TPresenterWindow2D::LoadState(CXml* store, const QString& prefix) {
  if (!store) return;
  const QString base = prefix + QStringLiteral("PRESENTER_WINDOW::");
  int count = 0;
  // Any result other than 0 means the count could not be read and is taken as no bookmarks. A
  // negative count does not enter the loop either.
  if (store->GetIntData(base + QStringLiteral("BOOKMARKS_COUNT"), count) != 0) count = 0;
  // A damaged count cannot make the loop run on: the list ends at the first incomplete record.
  for (int i = 0; i < count; ++i) {
    auto record = std::make_unique<TPaneBookmark>();
    if (!LoadPaneBookmark(store, base + QStringLiteral("BOOKMARK_%1::").arg(i), *record)) break;
    bookmarks.push_back(std::move(record));
  }
  if (TWidget2D* main = MainWidget()) main->LoadState(store, base);
}

// ---- export ----------------------------------------------------------------------------------------------

bool TPresenterWindow2D::ExportImage(const QString& fileName) {
  if (fileName.trimmed().isEmpty()) {
    ShowExportFailure(tr("The view's image was not exported: no file name was given."));
    return false;
  }
  QImage image;
  if (!CaptureImage(&image) || image.isNull()) {
    ShowExportFailure(tr("The view has no image to export to \"%1\".").arg(fileName));
    return false;
  }
  // Qt picks the format from the file name's suffix, so an unknown suffix ends here just like a
  // path that cannot be written.
  if (!image.save(fileName)) {
    ShowExportFailure(tr("The view's image could not be written to \"%1\".").arg(fileName));
    return false;
  }
  return true;
}
