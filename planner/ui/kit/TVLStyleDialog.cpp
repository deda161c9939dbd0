/*
 * Builds a dark, frameless dialog frame and does the moving and resizing that a window manager
 * would otherwise do. The constructor creates the title bar and an empty content panel; it only
 * remembers the content widget, which the owner puts into the panel's layout. Title drags arrive
 * as signals and move the frame by an offset from the pressed point. Border presses store zone,
 * geometry and screen position, each move recomputes the geometry from those stored values, and a
 * release clears the zone.
 */
#include "TVLStyleDialog.h"

#include "TClickLabel.h"
#include "TVLButton.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The QWidget rule reaches all descendants too, so a child that should look different needs a
// style sheet of its own, as titleLine and toolBoxPnl have.
const char* const kFrameStyle =
    "QDialog#vlStyleDialogUI\n{\n\t/*border: 1px solid white; */\n}\n\nQWidget\n{\n\tbackground-color: rgba(0, 0, "
    "0, 92%);\n\tcolor: white;\n}\n\n";

QFont Font(const QString& family, int points, bool bold) {
  QFont font(family, points);
  if (bold) font.setWeight(QFont::Bold);
  return font;
}

// Strict on all four sides: with left 0 and right 4 only x = 1, 2 and 3 count, so the outermost
// pixel of the frame belongs to no zone.
bool Inside(int left, int top, int right, int bottom, const QPoint& p) {
  return p.x() > left && p.x() < right && p.y() > top && p.y() < bottom;
}

// A corner zone answers true for two sides (0 is left and top), which lets ResizedGeometry move
// both edges without a case for corners. kNoZone matches none of the four.
bool HasLeftSide(int zone) { return zone == 0 || zone == 2 || zone == 6; }
bool HasRightSide(int zone) { return zone == 1 || zone == 3 || zone == 7; }
bool HasTopSide(int zone) { return zone == 0 || zone == 1 || zone == 4; }
bool HasBottomSide(int zone) { return zone == 2 || zone == 3 || zone == 5; }

}  // namespace

TVLStyleDialog::TVLStyleDialog(QWidget* content, QWidget* parent) : QDialog(parent), content(content) {
  // Must come first: the lines below use the buttons and the title label that it creates.
  BuildForm();
  closeBtn->SetIcon("close-window.png", false);
  minimizeBtn->SetIcon("treeview-arrow-down.png", false);
  minimizeBtn->hide();

  connect(closeBtn, &QAbstractButton::clicked, this, [this] { reject(); });
  // Dragging the title moves the frame: the press notes where the pointer took it.
  connect(titleLbl, &TClickLabel::clicked, this, &TVLStyleDialog::clickedGWSlot);
  connect(titleLbl, &TClickLabel::movedLabel, this, &TVLStyleDialog::moveGWSlot);

  // Replaces the flags QDialog chose, its dialog type included; this is why a frame with a parent
  // becomes a child widget.
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
  setAttribute(Qt::WA_DeleteOnClose, true);
  setAttribute(Qt::WA_ShowModal, false);
  // Without tracking, moves arrive only while a button is held, and the resize cursors would not
  // show on hovering.
  setMouseTracking(true);
}

TVLStyleDialog::~TVLStyleDialog() {
  // The content sits below toolBoxPnl and would be deleted with it by the base destructor, so it
  // is detached here, while the layout still exists. The QPointer is null if the content was
  // destroyed earlier.
  if (keepContent && content) {
    contentLayout->removeWidget(content);
    content->setParent(nullptr);
  }
}

void TVLStyleDialog::BuildForm() {
  setObjectName("vlStyleDialogUI");
  resize(522, 797);
  setWindowTitle("Dialog");
  setStyleSheet(kFrameStyle);

  auto* verticalLayout_2 = new QVBoxLayout(this);
  verticalLayout_2->setObjectName("verticalLayout_2");
  verticalLayout_2->setSpacing(0);
  verticalLayout_2->setContentsMargins(0, 0, 0, 10);
  auto* verticalLayout = new QVBoxLayout;
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->setSpacing(0);
  verticalLayout_2->addLayout(verticalLayout);

  auto* innerWidget = new QWidget(this);
  innerWidget->setObjectName("innerWidget");
  // Maximum keeps the title bar at its preferred height, so extra height goes to the content
  // panel.
  innerWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* verticalLayout_5 = new QVBoxLayout(innerWidget);
  verticalLayout_5->setObjectName("verticalLayout_5");
  verticalLayout_5->setSpacing(0);
  verticalLayout_5->setContentsMargins(0, 0, 0, 0);
  auto* horizontalLayout = new QHBoxLayout;
  horizontalLayout->setObjectName("horizontalLayout");
  horizontalLayout->setSpacing(10);
  horizontalLayout->setContentsMargins(10, 0, 10, -1);

  titleLbl = new TClickLabel(innerWidget);
  titleLbl->setObjectName("titleLbl");
  titleLbl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  titleLbl->setFixedHeight(25);
  titleLbl->setFont(Font("Segoe UI Semibold", 9, false));
  titleLbl->setText("DIALOG TITLE");

  minimizeBtn = new TVLButton(innerWidget);
  minimizeBtn->setObjectName("minimizeBtn");
  minimizeBtn->setFixedSize(10, 10);
  minimizeBtn->setText("...");

  closeBtn = new TVLButton(innerWidget);
  closeBtn->setObjectName("closeBtn");
  closeBtn->setFixedSize(10, 10);
  closeBtn->setFont(Font("Segoe UI Semilight", 11, true));
  closeBtn->setText("X");

  horizontalLayout->addWidget(titleLbl);
  horizontalLayout->addWidget(minimizeBtn);
  horizontalLayout->addWidget(closeBtn);
  verticalLayout_5->addLayout(horizontalLayout);

  titleLine = new QLabel(innerWidget);
  titleLine->setObjectName("titleLine");
  titleLine->setFixedHeight(1);
  titleLine->setStyleSheet("border-top: 1px solid white;\nbackground-color: black;");
  verticalLayout_5->addWidget(titleLine);
  verticalLayout->addWidget(innerWidget);

  toolBoxPnl = new QWidget(this);
  toolBoxPnl->setObjectName("toolBoxPnl");
  toolBoxPnl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  // Transparent, so that the frame's translucent black is not painted a second time over the
  // panel.
  toolBoxPnl->setStyleSheet("background-color: transparent;\n");
  contentLayout = new QVBoxLayout(toolBoxPnl);
  contentLayout->setObjectName("verticalLayout_4");
  contentLayout->setSpacing(0);
  contentLayout->setContentsMargins(10, 10, 10, 0);
  auto* verticalLayout_3 = new QVBoxLayout;
  verticalLayout_3->setObjectName("verticalLayout_3");
  verticalLayout_3->setSpacing(0);
  contentLayout->addLayout(verticalLayout_3);
  verticalLayout->addWidget(toolBoxPnl);
}

void TVLStyleDialog::SetTitle(const QString& title) {
  titleLbl->setText(title);
  setMouseTracking(true);
}

// Copies the point, so the pointer need not outlive the call; a null pointer keeps the previous
// origin.
void TVLStyleDialog::clickedGWSlot(const QPoint* pMouse) {
  if (pMouse) dragOrigin = *pMouse;
}

void TVLStyleDialog::moveGWSlot(QPoint pMouse) {
  unsetCursor();
  // With the frame at (200, 100), origin (30, 10) and pointer (35, 12), the frame goes to (205,
  // 102). The origin is not updated, so both points must be relative to something that moves with
  // the frame; screen positions would add the whole offset again at each move.
  move(pos() + pMouse - dragOrigin);
}

void TVLStyleDialog::reject() { QDialog::reject(); }

int TVLStyleDialog::BorderZone(const QSize& frameSize, const QPoint& p) {
  const int w = frameSize.width() - 1;
  const int h = frameSize.height() - 1;
  const int z = kZoneWidth;
  const int edge = z + 1;
  // Corners are tested before edges because the edge strips run on into them: in a frame 100 wide,
  // x = 97, y = 2 lies in zone 1 and also in the strip of zone 4.
  if (Inside(0, 0, z, z, p)) return 0;
  if (Inside(w - z, 0, w, z, p)) return 1;
  if (Inside(0, h - z, z, h, p)) return 2;
  if (Inside(w - z, h - z, w, h, p)) return 3;
  if (Inside(edge, 0, w, z, p)) return 4;
  if (Inside(edge, h - z, w, h, p)) return 5;
  if (Inside(0, edge, z, h, p)) return 6;
  if (Inside(w - z, edge, w, h, p)) return 7;
  return kNoZone;
}

Qt::CursorShape TVLStyleDialog::ZoneCursor(int zone) {
  switch (zone) {
    case 0:
    case 3:
      return Qt::SizeFDiagCursor;
    case 1:
    case 2:
      return Qt::SizeBDiagCursor;
    case 4:
    case 5:
      return Qt::SizeVerCursor;
    case 6:
    case 7:
      return Qt::SizeHorCursor;
    default:
      return Qt::ArrowCursor;
  }
}

QRect TVLStyleDialog::ResizedGeometry(const QRect& pressed, int zone, const QPoint& delta, const QSize& minimum) {
  QRect r = pressed;
  // Sides are clamped against the pressed rectangle. QRect's right is left + width - 1: from left
  // 100, right 399 and minimum width 200, a delta of 150 asks for left 250 but gets 399 - 200 + 1
  // = 200.
  if (HasLeftSide(zone)) r.setLeft(std::min(pressed.left() + delta.x(), pressed.right() - minimum.width() + 1));
  if (HasRightSide(zone)) r.setRight(std::max(pressed.right() + delta.x(), pressed.left() + minimum.width() - 1));
  if (HasTopSide(zone)) r.setTop(std::min(pressed.top() + delta.y(), pressed.bottom() - minimum.height() + 1));
  if (HasBottomSide(zone)) r.setBottom(std::max(pressed.bottom() + delta.y(), pressed.top() + minimum.height() - 1));
  return r;
}

int TVLStyleDialog::TrackZone(const QPoint& point) {
  const int zone = BorderZone(size(), point);
  if (zone == kNoZone) {
    unsetCursor();
  } else {
    setCursor(ZoneCursor(zone));
  }
  return zone;
}

void TVLStyleDialog::mousePressEvent(QMouseEvent* event) {
  if (!resizable) {
    event->accept();
    return;
  }
  // Tests the held buttons, so pressing another button while the left one is down records a new
  // start as well.
  if (!(event->buttons() & Qt::LeftButton)) return;
  pressGeometry = geometry();
  // Screen coordinates, because local ones shift when the left or top side moves under the
  // pointer.
  pressGlobal = event->globalPos();
  pressZone = TrackZone(event->localPos().toPoint());
  event->accept();
}

void TVLStyleDialog::mouseMoveEvent(QMouseEvent* event) {
  if (!resizable) {
    event->accept();
    return;
  }
  // A press inside the frame stores kNoZone, so dragging from there onto a border does not start a
  // resize; -1 means no press is recorded.
  const bool resizing = pressZone >= 0 && pressZone != kNoZone && (event->buttons() & Qt::LeftButton);
  if (!resizing) {
    TrackZone(event->localPos().toPoint());
    return;
  }
  // Gives 10 pixels, at which opposite zones still stay apart: x = 1 to 3 on the left and 6 to 8
  // on the right.
  const int floor = 2 * kZoneWidth + 2;
  const QSize minimum = minimumSizeHint().expandedTo(minimumSize()).expandedTo(QSize(floor, floor));
  setGeometry(ResizedGeometry(pressGeometry, pressZone, event->globalPos() - pressGlobal, minimum));
  setCursor(ZoneCursor(pressZone));
}

void TVLStyleDialog::mouseReleaseEvent(QMouseEvent* event) {
  unsetCursor();
  pressZone = -1;
  event->accept();
}

// QDialog::closeEvent is not called, so close() does not pass through reject() here, while the
// close button does.
void TVLStyleDialog::closeEvent(QCloseEvent* event) { event->accept(); }
