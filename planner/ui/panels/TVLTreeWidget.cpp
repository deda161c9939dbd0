/*
 * Draws a two-level check tree and turns mouse movement over it into previews and opacity changes.
 * A move records the position, lays the one shared slider over the row found there, shows a hidden
 * object for the time of the hover and sets the rows left behind back to their check boxes. The
 * slider's signals come back through slots that work on the recorded position and on the row
 * stored in the slider, so placeSlider has to run before a value change can mean anything. Objects
 * are looked up from their rows on each use, and presses are handed on only after the current
 * event is over.
 */
#include "TVLTreeWidget.h"

#include "TItem3DCollection.h"
#include "MainWindowViews.h"
#include "TLayoutManager.h"
#include "TObject3D.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TVLSlider.h"
#include "TfrmMainForm.h"
#include "xKelmoCAD.h"

#include <QMouseEvent>
#include <QSignalBlocker>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <memory>

namespace {

// Stands in until contentHeight meets a child of an expanded group to measure.
constexpr int kDefaultRowHeight = 17;

// A null row gives the same empty key as a row without one, so callers can test the key alone.
QString KeyOf(const QTreeWidgetItem* row) {
  return row ? row->data(0, TVLTreeWidget::kKeyRole).toString() : QString();
}

}  // namespace

TVLTreeWidget::TVLTreeWidget(QWidget* parent) : QTreeWidget(parent) {
  // Without tracking, moves arrive only while a button is held, and hovering would do nothing.
  setMouseTracking(true);
  hoverSlider = new TVLSlider(this);
  hoverSlider->setDoubleMode(false);
  hoverSlider->setMinimum(0);
  hoverSlider->setMaximum(100);
  hoverSlider->SetLabelText(QString());
  hoverSlider->setTextVisible(false);
  // Direct connections run the slots before the slider's emit returns, so the event pointer passed
  // with mousePressed is still valid in forwardPress, which copies it.
  connect(hoverSlider, &TVLSettingsSlider::valueChanged, this, &TVLTreeWidget::sliderValueChanged,
          Qt::DirectConnection);
  connect(hoverSlider, &TVLSettingsSlider::sliderReleased, this, &TVLTreeWidget::sliderReleased,
          Qt::DirectConnection);
  connect(hoverSlider, &TVLSlider::itemClicked, this, &TVLTreeWidget::itemClickedSlot, Qt::DirectConnection);
  connect(hoverSlider, &TVLSlider::mousePressed, this, &TVLTreeWidget::mousePressedSlot, Qt::DirectConnection);
  hoverSlider->hide();
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

TVLTreeWidget::~TVLTreeWidget() = default;

// Counts the groups and the children of expanded groups, then multiplies by one height, the last
// one measured. Three groups, one of them open with four children of height 17, give 7 * 17 + 5 =
// 124.
int TVLTreeWidget::contentHeight() const {
  int rowHeight = kDefaultRowHeight;
  int rows = 0;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* group = topLevelItem(i);
    ++rows;
    if (!group->isExpanded()) continue;
    for (int c = 0; c < group->childCount(); ++c) {
      ++rows;
      rowHeight = visualItemRect(group->child(c)).height();
    }
  }
  return rowHeight * rows + 5;
}

QSize TVLTreeWidget::sizeHint() const { return QSize(width(), contentHeight()); }

QSize TVLTreeWidget::minimumSizeHint() const { return sizeHint(); }

void TVLTreeWidget::CheckSilently(QTreeWidgetItem* row) {
  if (!row) return;
  // Keeps listeners of the tree from taking this for a user's click; the blocker restores the
  // earlier state when it leaves scope.
  const QSignalBlocker blocker(this);
  row->setCheckState(0, Qt::Checked);
}

// ---- the hover slider ------------------------------------------------------------------------

void TVLTreeWidget::placeSlider(TObject3D* object, QTreeWidgetItem* row, bool groupOrVolume) {
  // Stays 0 when there is neither an object nor a volume to read from. For a group row the caller
  // passes the first child's object, so the slider starts at that child's opacity.
  int value = 0;
  if (object) {
    value = PartOpacity(object, KeyOf(row));
  } else if (KeyOf(row) == QLatin1String("dicomimage")) {
    if (TRenderWindow* window = vl::panels::RenderWindow()) {
      // Rounds instead of cutting, so a product such as 28.9999 gives 29 and not 28.
      value = int(std::lround(window->GetVolumeOpacity() * 100.0));
    }
  }
  // The slider starts 20 pixels in and ends 50 before the row's right edge: a row 200 wide gets a
  // slider of 130.
  const QRect r = visualItemRect(row);
  // Over the row's top edge, clear of the check box on the left and of the text's end.
  hoverSlider->setGeometry(r.left() + 20, r.top() - 1, r.width() - 70, 6);
  {
    // Placing the slider is no user input: a valueChanged from here would reach
    // sliderValueChanged, which shows objects and writes opacities.
    const QSignalBlocker blocker(hoverSlider);
    hoverSlider->setValueSilently(value);
  }
  hoverSlider->show();
  hoverSlider->raise();
  // The type of this property carries the mode, not its value: an int marks a group or the volume,
  // a void pointer a single object. sliderValueChanged tests just that type.
  if (groupOrVolume) {
    hoverSlider->setProperty("implant_pointer", 0);
  } else {
    hoverSlider->setProperty("implant_pointer", QVariant::fromValue(static_cast<void*>(object)));
  }
  hoverSlider->SetItem(row);
}

void TVLTreeWidget::sliderValueChanged(int value) {
  QTreeWidgetItem* row = itemAt(lastMousePosition);
  const QString key = KeyOf(row);
  // The slider's object is taken from its row again, so an object that went is never touched.
  const bool groupOrVolume = hoverSlider->property("implant_pointer").userType() != QMetaType::VoidStar;
  TObject3D* object = groupOrVolume ? nullptr : ObjectOf(hoverSlider->Item());
  TRenderWindow* window = vl::panels::RenderWindow();
  if (object) {
    // Any value above 0 also shows the object and checks its row; 0 changes the opacity alone and
    // leaves the check box as it is.
    if (value > 0) {
      object->SetVisible(1);
      CheckSilently(row);
    }
    SetPartOpacity(object, key, value);
  } else if (key == QLatin1String("dicomimage")) {
    if (value > 0) {
      if (window) window->SetVolumeVisible(1);
      CheckSilently(row);
    }
    if (window) window->SetVolumeOpacity(value / 100.0);
  } else {
    // What remains is a group row, whose children all take the same value; a child whose object
    // has gone is passed over.
    if (!groupOrVolume || !row || row->childCount() == 0) return;
    for (int c = 0; c < row->childCount(); ++c) {
      QTreeWidgetItem* child = row->child(c);
      TObject3D* childObject = ObjectOf(child);
      if (!childObject) continue;
      if (value > 0) {
        childObject->SetVisible(1);
        CheckSilently(row);
        CheckSilently(child);
      }
      SetPartOpacity(childObject, key, value);
    }
  }
  // Each step of a drag gets an interactive render; sliderReleased asks for the progressive one
  // once the drag ends.
  if (window) window->RenderInteractive();
}

void TVLTreeWidget::sliderReleased() {
  if (TRenderWindow* window = vl::panels::RenderWindow()) window->RenderProgressive(false);
}

void TVLTreeWidget::itemClickedSlot(QTreeWidgetItem* item) { emit itemClicked(item, 0); }

void TVLTreeWidget::mousePressedSlot(QTreeWidgetItem* item, QMouseEvent* event) { forwardPress(item, event); }

// ---- the hover preview -----------------------------------------------------------------------

void TVLTreeWidget::mouseMoveEvent(QMouseEvent* event) {
  lastMousePosition = event->pos();
  QTreeWidgetItem* row = itemAt(lastMousePosition);
  TObject3D* object = ObjectOf(row);
  const QString key = KeyOf(row);
  if (!row || key.isEmpty()) hoverSlider->hide();
  if (row && !object && key == QLatin1String("dicomimage")) {
    GlobalLog(QStringLiteral("calling slider value for DICOM"));
    placeSlider(nullptr, row, true);
  } else if (row && !object && !key.isEmpty()) {
    if (row->childCount() > 0) placeSlider(ObjectOf(row->child(0)), row, true);
  } else if (object) {
    placeSlider(object, row, false);
    const bool wasVisible = IsPartVisible(object, key);
    // The mark is set even if the object is already shown, so leaving the row always applies its
    // check box: an unchecked row whose object was visible gets hidden then.
    row->setData(0, kPreviewRole, true);
    if (row->checkState(0) != Qt::Checked && !wasVisible) PreviewPart(object, key);
    if (IsPartVisible(object, key) != wasVisible) vl::panels::RedrawAllViews();
  }
  // Runs after the new preview, and spares the current row, which would otherwise be hidden again
  // at once.
  restoreHoverPreviews(row);
  QTreeWidget::mouseMoveEvent(event);
}

// Brings each marked child row back to its check box and clears the mark; a null exceptRow spares
// none. However many rows change, the views are redrawn at most once.
void TVLTreeWidget::restoreHoverPreviews(QTreeWidgetItem* exceptRow) {
  bool changed = false;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* group = topLevelItem(i);
    for (int c = 0; c < group->childCount(); ++c) {
      QTreeWidgetItem* row = group->child(c);
      if (row == exceptRow || !row->data(0, kPreviewRole).toBool()) continue;
      TObject3D* object = ObjectOf(row);
      if (!object) {
        row->setData(0, kPreviewRole, false);
        continue;
      }
      const QString key = KeyOf(row);
      const bool wasVisible = IsPartVisible(object, key);
      const bool checked = row->checkState(0) == Qt::Checked;
      if (!checked) {
        SetPartVisible(object, key, false);
      } else if (!wasVisible) {
        SetPartVisible(object, key, true);
      }
      row->setData(0, kPreviewRole, false);
      changed = changed || IsPartVisible(object, key) != wasVisible;
    }
  }
  if (changed) vl::panels::RedrawAllViews();
}

void TVLTreeWidget::enterEvent(QEvent* event) {
  mouseInside = true;
  QTreeWidget::enterEvent(event);
}

void TVLTreeWidget::leaveEvent(QEvent* event) {
  hoverSlider->hide();
  // A collision check's message box takes the mouse away; its previews stay until the next move.
  const bool checking = frmmainform && frmmainform->collisionCheckRunning;
  // While a check runs, mouseInside stays true and the marks stay set, so a later move or leave
  // can still restore the rows.
  if (mouseInside && !checking) {
    mouseInside = false;
    restoreHoverPreviews(nullptr);
  }
  QTreeWidget::leaveEvent(event);
}

void TVLTreeWidget::wheelEvent(QWheelEvent* event) {
  // Neither the tree nor its parent scrolls: the owner sizes the tree to its rows.
  event->accept();
}

// ---- presses ---------------------------------------------------------------------------------

void TVLTreeWidget::mousePressEvent(QMouseEvent* event) {
  lastMousePosition = event->pos();
  QTreeWidgetItem* row = itemAt(lastMousePosition);
  // A middle press ends here without reaching the base class, so itemClicked has to be emitted by
  // hand for listeners to learn of the new check state.
  if (event->buttons() & Qt::MiddleButton) {
    if (row) {
      row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
      emit itemClicked(row, 0);
    }
    return;
  }
  QTreeWidget::mousePressEvent(event);
  // The row is looked up again because slots called by the base handler may have changed the rows.
  forwardPress(itemAt(lastMousePosition), event);
}

// Takes presses from the tree and from the slider lying over it; rows with other keys, groups and
// rows without a live object end here.
void TVLTreeWidget::forwardPress(QTreeWidgetItem* row, QMouseEvent* event) {
  TObject3D* object = ObjectOf(row);
  if (!object || !event || !frmmainform) return;
  const QString key = KeyOf(row);
  if (key != QLatin1String("implant") && key != QLatin1String("nerve") && key != QLatin1String("object")) return;
  if (xKelmoCAD::Instance().IsCreated()) return;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  if (!items) return;
  // Handled once this press is over: deleting the object rebuilds the groups panel, which
  // destroys this tree, and a tree must not go inside its own event handler.
  auto press = std::make_shared<QMouseEvent>(event->type(), event->localPos(), event->windowPos(),
                                             event->screenPos(), event->button(), event->buttons(),
                                             event->modifiers());
  // By then the object may be gone (destroyed, taken back by undo, deleted): it is looked up again.
  QTimer::singleShot(0, items, [items, alive = QPointer<TObject3D>(object), press] {
    // The collection is the timer's context object, so this does not run once it is destroyed. The
    // event is a copy, since the original ends with the press.
    TObject3D* target = alive.data();
    if (!target || target->IsDeleted() || items->IndexOf(target) < 0) return;
    items->HandleObjectContextMenu(target, press.get(), nullptr);
  });
}
