/*
 * Runs the ruler panel: its buttons choose between distance, angle and implant distance, and its
 * labels show the results. The checked buttons are the only record of the mode and of the active
 * point, so the other methods read them back through getActiveMode and GetActivePoint. Work on the
 * 3D measurement and on the 2D ruler item, named "Spacer", goes through the host, which may be
 * null. A mode change tells the host first, then adds the ruler item, then refreshes buttons and
 * labels. Closing runs once and lets go of the host.
 */
#include "TMeasurementToolbox.h"

#include "MessageSink.h"
#include "TItem2DCollection.h"
#include "TMeasurementHost.h"
#include "TObjectType.h"
#include "TSimpleLogger.h"
#include "TVLButton.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These values are what getActiveMode returns. They differ from the sub types below: distance is
// mode 1 but sub type 2, and angle is mode 0 but sub type 3.
constexpr int kModeAngle = 0;
constexpr int kModeDistance = 1;
constexpr int kModeImplantDistance = 2;
// Sub types of the ruler item.
constexpr int kRulerDistance = 2;
constexpr int kRulerAngle = 3;

const char* const kOrange = "#ff8c3c";

QString PanelIcon(const char* name) {
  // Resolved from the folder of the executable, so the icons are found whatever the working
  // directory is.
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources-VL/") + QLatin1String(name);
}

QFont TitleFont() {
  QFont font(QStringLiteral("Segoe UI Semibold"));
  return font;
}

// A section heading: the orange title with its "i" button, then a one-pixel orange line.
void AddHeading(QVBoxLayout* layout, QWidget* parent, const QString& text, const QString& titleName,
                const QString& infoName, const QString& lineName) {
  auto* row = new QHBoxLayout();
  auto* title = new QLabel(text, parent);
  title->setObjectName(titleName);
  title->setMaximumHeight(11);
  title->setFont(TitleFont());
  title->setStyleSheet(QStringLiteral("color: %1;").arg(kOrange));
  auto* info = new QToolButton(parent);
  info->setObjectName(infoName);
  info->setText(QStringLiteral("i"));
  info->setFixedSize(20, 11);
  info->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(kOrange));
  row->addWidget(title);
  row->addStretch(1);
  row->addWidget(info);
  layout->addLayout(row);
  auto* line = new QLabel(parent);
  line->setObjectName(lineName);
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("border-top: 1px solid %1;").arg(kOrange));
  layout->addWidget(line);
}

// A result block: its title, a thin white line and the text label.
QLabel* AddBlock(QVBoxLayout* layout, QWidget* parent, const QString& text, const QString& titleName,
                 const QString& lineName, const QString& labelName, const char* colour) {
  auto* title = new QLabel(text, parent);
  title->setObjectName(titleName);
  title->setFixedHeight(10);
  layout->addWidget(title);
  auto* line = new QLabel(parent);
  line->setObjectName(lineName);
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("border-top: 1px solid white;"));
  layout->addWidget(line);
  // An empty name asks for a heading without a text label. The "Measuring" block does so because
  // its values stand in the two result rows that follow it.
  if (labelName.isEmpty()) return nullptr;
  auto* label = new QLabel(parent);
  label->setObjectName(labelName);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
  layout->addWidget(label);
  return label;
}

TVLButton* ModeButton(QWidget* parent, const QString& name, const QString& text) {
  auto* button = new TVLButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setFont(TitleFont());
  button->setCheckable(true);
  // Qt applies this among checkable siblings with the same parent, so the three mode buttons must
  // stay children of one widget for a click on one to release the others.
  button->setAutoExclusive(true);
  return button;
}

TVLButton* PointButton(QWidget* parent, const QString& name, const char* icon, bool checkable) {
  auto* button = new TVLButton(parent);
  button->setObjectName(name);
  button->setText(QStringLiteral("..."));
  button->setFixedSize(32, 32);
  button->setCheckable(checkable);
  // The point buttons share their parent with the mode buttons, so auto-exclusive ones would join
  // the same group and a point click would release the mode. It would also prevent the state with
  // no point checked, which UpdatePoints needs.
  button->setAutoExclusive(false);
  button->SetIcon(PanelIcon(icon), false);
  button->ApplyStyle();
  return button;
}

}  // namespace

TMeasurementToolbox::TMeasurementToolbox(TMeasurementHost* host, QWidget* parent)
    : TVLToolBoxWidget(parent), host(host) {
  // Has to come first: the connections below use the button pointers it sets.
  BuildForm();
  connect(distanceBtn, &QAbstractButton::clicked, this, &TMeasurementToolbox::selectDistance);
  connect(angleBtn, &QAbstractButton::clicked, this, &TMeasurementToolbox::selectDistance);
  connect(implantDistanceBtn, &QAbstractButton::clicked, this, &TMeasurementToolbox::selectImplantDistance);
  for (TVLButton* point : {startPointBtn, endPointBtn, anglePointBtn})
    connect(point, &QAbstractButton::clicked, this, &TMeasurementToolbox::startPointBtnClick);
  connect(resetPointsBtn, &QAbstractButton::clicked, this, [this] { clearMeasurement(); });
  SetTitle(tr("RULER"));
  SetFrameResizable(false);
  // Reads the mode from the buttons, where BuildForm has checked "Distance", so a new panel starts
  // with a distance ruler item if the host has a collection.
  AddRulerItem();
}

TMeasurementToolbox::~TMeasurementToolbox() {
  GlobalLog("TMeasurementToolbox::~TMeasurementToolbox::START");
  // Does nothing if the panel was closed before. Otherwise it still calls the host, so a host must
  // outlive a panel that has not been closed.
  closeWidget(true);
  GlobalLog("TMeasurementToolbox::~TMeasurementToolbox::END");
}

void TMeasurementToolbox::BuildForm() {
  setObjectName(QStringLiteral("distanceWidgetForm"));
  resize(312, 528);
  setStyleSheet(QStringLiteral("QWidget { background: transparent; color: white; }"));
  auto* layout = new QVBoxLayout(this);

  AddHeading(layout, this, tr("Mode"), QStringLiteral("label"), QStringLiteral("toolButton"),
             QStringLiteral("label_2"));
  distanceBtn = ModeButton(this, QStringLiteral("distanceBtn"), tr("Distance"));
  distanceBtn->SetIcon(PanelIcon("distance.png"), false);
  distanceBtn->ApplyStyle();
  distanceBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  distanceBtn->setFixedHeight(32);
  distanceBtn->setChecked(true);
  angleBtn = ModeButton(this, QStringLiteral("angleBtn"), tr("Angle"));
  angleBtn->SetIcon(PanelIcon("angle.png"), false);
  angleBtn->ApplyStyle();
  angleBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  angleBtn->setFixedHeight(32);
  implantDistanceBtn = ModeButton(this, QStringLiteral("implantDistanceBtn"), tr("Implant D."));
  implantDistanceBtn->setMinimumHeight(32);
  for (TVLButton* mode : {distanceBtn, angleBtn, implantDistanceBtn}) layout->addWidget(mode);

  auto* measure = new QWidget(this);
  measure->setObjectName(QStringLiteral("widget"));
  measure->setMaximumHeight(45);
  auto* measureLayout = new QVBoxLayout(measure);
  measureLayout->setContentsMargins(0, 0, 0, 0);
  AddHeading(measureLayout, measure, tr("Measure"), QStringLiteral("label_5"), QStringLiteral("toolButton_4"),
             QStringLiteral("label_6"));
  layout->addWidget(measure);
  auto* pointTitle = new QLabel(tr("Set start point"), this);
  pointTitle->setObjectName(QStringLiteral("label_7"));
  pointTitle->setFixedHeight(11);
  layout->addWidget(pointTitle);
  auto* points = new QHBoxLayout();
  startPointBtn = PointButton(this, QStringLiteral("startPointBtn"), "SpaceRulerStart.png", true);
  startPointBtn->setChecked(true);
  endPointBtn = PointButton(this, QStringLiteral("endPointBtn"), "SpaceRulerEnd.png", true);
  anglePointBtn = PointButton(this, QStringLiteral("anglePointBtn"), "SpaceRulerAngleCenter.png", true);
  // Only an angle has a centre point; SelectMode shows this button again for that mode.
  anglePointBtn->hide();
  resetPointsBtn = PointButton(this, QStringLiteral("resetPointsBtn"), "cancel.png", false);
  for (TVLButton* point : {startPointBtn, endPointBtn, anglePointBtn}) {
    point->setFont(TitleFont());
    points->addWidget(point);
  }
  points->addStretch(1);
  points->addWidget(resetPointsBtn);
  layout->addLayout(points);

  layout->addSpacing(15);
  AddHeading(layout, this, tr("Information"), QStringLiteral("label_8"), QStringLiteral("toolButton_8"),
             QStringLiteral("label_9"));
  startImplantLbl = AddBlock(layout, this, tr("Start"), QStringLiteral("label_10"), QStringLiteral("label_11"),
                             QStringLiteral("startImplantLbl"), "#00ff00");
  endImplantLbl = AddBlock(layout, this, tr("End"), QStringLiteral("label_13"), QStringLiteral("label_14"),
                           QStringLiteral("endImplantLbl"), "#ff0000");
  // The returned null is dropped on purpose, since this block has no label of its own.
  AddBlock(layout, this, tr("Measuring"), QStringLiteral("label_20"), QStringLiteral("label_21"), QString(), "");
  const auto resultRow = [this, layout](const QString& title, const QString& titleName, const QString& name) {
    auto* row = new QHBoxLayout();
    auto* caption = new QLabel(title, this);
    caption->setObjectName(titleName);
    auto* value = new QLabel(this);
    value->setObjectName(name);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(caption);
    row->addWidget(value, 1);
    layout->addLayout(row);
    return value;
  };
  distanceLbl = resultRow(tr("Distance"), QStringLiteral("distanceTitleLbl"), QStringLiteral("distanceLbl"));
  angleLbl = resultRow(tr("Angle"), QStringLiteral("angleTitleLbl"), QStringLiteral("angleLbl"));
  layout->addStretch(1);
}

// ---- reading the buttons ----------------------------------------------------------------------

int TMeasurementToolbox::getActiveMode() {
  if (distanceBtn->isChecked()) return kModeDistance;
  if (angleBtn->isChecked()) return kModeAngle;
  // Also the answer when no mode button is checked, not only when "Implant D." is.
  return kModeImplantDistance;
}

// Gives 0 for the start, 1 for the end, 2 for the angle's centre and -1 when no point is active.
// The first checked button in that order wins.
int TMeasurementToolbox::GetActivePoint() {
  if (startPointBtn->isChecked()) return 0;
  if (endPointBtn->isChecked()) return 1;
  // isHidden tells whether the button itself was hidden. isVisible would also be false while the
  // whole panel is not on the screen, and the centre point would then be missed.
  if (!anglePointBtn->isHidden() && anglePointBtn->isChecked()) return 2;
  return -1;
}

// ---- results ----------------------------------------------------------------------------------

void TMeasurementToolbox::SetResultTexts(const QString& distance, const QString& angle, const QString& start,
                                         const QString& end) {
  distanceLbl->setText(distance);
  angleLbl->setText(angle);
  startImplantLbl->setText(start);
  endImplantLbl->setText(end);
}

// Sets the point buttons and refreshes the results. index is the point placed last, and with
// incomplete set the button after it is checked: -1 checks start, 0 end, 1 the angle's centre.
// Without incomplete all three end up unchecked. A text that is not empty goes to the start label
// for index 0 and to the end label for index 1.
void TMeasurementToolbox::UpdatePoints(int incomplete, int index, const QString& text) {
  for (TVLButton* point : {startPointBtn, endPointBtn, anglePointBtn}) point->setChecked(false);
  if (incomplete) {
    if (index == -1) startPointBtn->setChecked(true);
    if (index == 0) endPointBtn->setChecked(true);
    if (index == 1) anglePointBtn->setChecked(true);
  }
  if (!text.isEmpty()) {
    if (index == 0) startImplantLbl->setText(text);
    if (index == 1) endImplantLbl->setText(text);
  }
  // A 3D measurement takes precedence: the 2D ruler item is not asked while one exists, and the
  // start and end labels keep their texts.
  if (host && host->Has3DMeasurement()) {
    distanceLbl->setText(host->Measurement3DDistance());
    angleLbl->setText(host->Measurement3DAngle());
    return;
  }
  TItem2DCollection* items = host ? host->Items2D() : nullptr;
  // With neither a 3D measurement nor a ruler item that fills the panel, all four labels are
  // emptied, including a start or end text set just above.
  if (!items || !items->UpdateSpacerPanel()) SetResultTexts(QString(), QString(), QString(), QString());
}

// ---- slots --------------------------------------------------------------------------------------

void TMeasurementToolbox::startPointBtnClick(bool checked) {
  auto* button = qobject_cast<QAbstractButton*>(sender());
  // Unchecks all three buttons, the clicked one included, so the next line has to check it again.
  // A click on a button that was already checked arrives with checked false and leaves no point
  // active.
  UpdatePoints(false, 0, QString());
  if (checked && button) button->setChecked(true);
}

void TMeasurementToolbox::selectDistance(bool checked) {
  if (!checked) return;
  // Both buttons share this slot, so the sender tells them apart. Anything but the distance button
  // counts as angle, including a direct call, which has no sender.
  SelectMode(sender() != distanceBtn);
}

// Expects the matching mode button to be checked already: the angle argument sets the host's sub
// type and the centre button, while the ruler item added on the way follows getActiveMode.
void TMeasurementToolbox::SelectMode(bool angle) {
  // Implant mode hides the point buttons, so they have to be brought back here.
  startPointBtn->show();
  endPointBtn->show();
  anglePointBtn->setVisible(angle);
  const int subType = angle ? kRulerAngle : kRulerDistance;
  if (host) host->SetMeasurementObject(nullptr, subType, -1, QString());
  // Leaves implant mode: it removes the implant lines and adds the ruler item for the mode now
  // checked.
  selectImplantDistance(false);
  UpdatePoints(false, 0, QString());
  // The host counts the next point from 1 while UpdatePoints wants the point placed last, counted
  // from 0, hence the 2. Next point 1 gives -1 and checks start, 2 gives 0 and checks end, 3 gives
  // 1 and checks the centre. A 0 means no point is awaited, and the buttons stay unchecked.
  if (host && host->Measurement3DNextPoint() != 0)
    UpdatePoints(true, host->Measurement3DNextPoint() - 2, QString());
  // Comes last so that the 2D ruler item has the final say on the buttons and labels set above.
  if (TItem2DCollection* items = host ? host->Items2D() : nullptr) {
    items->UpdateSpacerPanelPoints();
    items->UpdateSpacerPanel();
  }
}

// Enters implant mode when checked is true and leaves it when false. Entering needs two or more
// implants; with fewer, or without a host, the user gets a message and the measurements are left
// alone.
void TMeasurementToolbox::selectImplantDistance(bool checked) {
  if (!checked) {
    if (host) {
      host->ClearImplantDistance();
      host->RefreshAfterImplantDistance();
    }
    AddRulerItem();
    return;
  }
  if (host && host->CountImplants() > 1) {
    for (TVLButton* point : {anglePointBtn, startPointBtn, endPointBtn}) point->hide();
    // Must run before ShowImplantDistance, because it clears the implant lines as well.
    clearMeasurement();
    // With the implant button checked, clearMeasurement has made no new ruler item. If this slot
    // is called while another mode is checked it has made one, and this takes it away again.
    if (TItem2DCollection* items = host->Items2D()) items->DeleteItem(QStringLiteral("Spacer"), 0);
    host->ShowImplantDistance();
    return;
  }
  vl::MessageRequest request;
  request.kind = vl::MessageKind::Information;
  request.title = tr("Information");
  request.text = tr("You need at least 2 implants for this functionality.");
  vl::ShowMessage(request);
  // An auto-exclusive button does not let go of its check on its own: all three mode buttons are
  // up now, so the mode reads 2 while the ruler item stays as it was.
  implantDistanceBtn->setAutoExclusive(false);
  implantDistanceBtn->setChecked(false);
  implantDistanceBtn->setAutoExclusive(true);
}

void TMeasurementToolbox::clearMeasurement() {
  GlobalLog("TMeasurementToolbox::clearMeasurement()::START");
  GlobalLog("TMeasurementToolbox::ClearImplantDistance");
  if (host) host->ClearImplantDistance();
  GlobalLog("TMeasurementToolbox::SetMeasurementObject");
  // Sub type 0 without a point deletes the 3D measurement. It goes before UpdatePoints, which
  // would otherwise show its texts again.
  if (host) host->SetMeasurementObject(nullptr, 0, -1, QString());
  GlobalLog("TMeasurementToolbox::getActiveMode");
  const int mode = getActiveMode();
  if (mode == kModeDistance || mode == kModeAngle) {
    GlobalLog("TMeasurementToolbox::UpdatePoints");
    UpdatePoints(false, 0, QString());
  }
  GlobalLog("TMeasurementToolbox::distanceUI->startPointBtn->setChecked(1)");
  // UpdatePoints has unchecked every point button, so this has to follow it. The next measurement
  // then begins with its start point.
  startPointBtn->setChecked(true);
  // Only the ruler item goes: the other 2D items (annotations, distances, polygons) are the user's
  // work and stay, also when there is no ruler item to delete.
  TItem2DCollection* items = host ? host->Items2D() : nullptr;
  if (items && items->DeleteItem(QStringLiteral("Spacer"), 0))
    GlobalLog("TMeasurementToolbox::frmmainform->tLayoutManager->Draw()");
  else
    GlobalLog("TMeasurementToolbox::clearMeasurement: no ruler item to delete");
  if (host) host->DrawViews();
  GlobalLog("TMeasurementToolbox::getActiveMode 1, 0");
  // Implant mode works without a ruler item, so none is made to replace the deleted one.
  if (mode == kModeImplantDistance) {
    GlobalLog("TMeasurementToolbox::clearMeasurement()::END");
    return;
  }
  AddRulerItem();
  // UpdatePoints ran while the old ruler item still existed and may have refilled the labels from
  // it, so they are emptied once more at the end.
  SetResultTexts(QString(), QString(), QString(), QString());
  GlobalLog("TMeasurementToolbox::clearMeasurement()::END");
}

// Adds a ruler item for the mode the buttons show. In implant mode, or without a collection, it
// adds nothing.
void TMeasurementToolbox::AddRulerItem() {
  TItem2DCollection* items = host ? host->Items2D() : nullptr;
  if (!items) return;
  const int mode = getActiveMode();
  if (mode == kModeDistance) {
    GlobalLog("TMeasurementToolbox::frmmainform->tItem2DCollection->AddObject(_SPACER, _DISTANCE)");
    items->AddObject(_SPACER, kRulerDistance);
  } else if (mode == kModeAngle) {
    GlobalLog("TMeasurementToolbox::frmmainform->tItem2DCollection->AddObject(_SPACER, _ANGLE)");
    items->AddObject(_SPACER, kRulerAngle);
  }
}

// With clear set, the 3D measurement and the implant lines go too; without it only the ruler item
// is deleted.
void TMeasurementToolbox::closeWidget(bool clear) {
  // The frame's close and the destructor both end here; the second time there is nothing left.
  if (closed) return;
  // Set before any other work, so that a close event arriving while the calls below run returns at
  // once.
  closed = true;
  GlobalLog("TMeasurementToolbox::closeWidget::START");
  if (clear) {
    GlobalLog("TMeasurementToolbox::closeWidget::clearMeasurement");
    // Needs the host, so it has to run before host is set to null further down.
    clearMeasurement();
  }
  TMeasurementHost* const owner = host;
  // The fresh ruler item clearMeasurement made goes with the panel; the other items stay.
  if (TItem2DCollection* items = owner ? owner->Items2D() : nullptr) {
    GlobalLog("TMeasurementToolbox::closeWidget::DeleteItem(Spacer)");
    items->DeleteItem(QStringLiteral("Spacer"), 0);
    owner->DrawViews();
  }
  // Cleared before the window is told, so that a slot or a call back into the panel from here on
  // finds no host. The local copy carries the last call.
  host = nullptr;
  if (owner) owner->MeasurementPanelClosed();
  TVLToolBoxWidget::closeWidget();
  GlobalLog("TMeasurementToolbox::closeWidget::END");
}

void TMeasurementToolbox::closeEvent(QCloseEvent* event) {
  GlobalLog("TMeasurementToolbox::closeEvent::START");
  // Only the first close does the clean-up; the base class still gets the event every time.
  closeWidget(true);
  TVLToolBoxWidget::closeEvent(event);
  GlobalLog("TMeasurementToolbox::closeEvent::END");
}

// The position comes first here but last in ShowToolBox: ShowAt(10, 20, 312, 528) becomes
// ShowToolBox(312, 528, 10, 20).
void TMeasurementToolbox::ShowAt(int x, int y, int width, int height) { ShowToolBox(width, height, x, y); }
