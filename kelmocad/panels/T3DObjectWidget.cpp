/*
 * Lays out a card, with the name and the buttons in a head row above the picture, and fills it
 * from a description. Clicks in the button row run the handlers of the card's own copy of that
 * description. Hover and selection share the card's single style sheet and each replaces it whole,
 * so the selected flag keeps hover events from wiping the selection tint.
 */
#include "T3DObjectWidget.h"

#include "GlobalSettings.h"
#include "T3DObjectPropertiesWidget.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

T3DObjectWidget::T3DObjectWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("T3DObjectWidget"));
  setWindowTitle(QStringLiteral("T3DObjectWidget"));
  resize(257, 194);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMaximumSize(16777215, 200);
  setProperty("objectWidget", true);
  auto* outer = new QHBoxLayout(this);
  outer->setObjectName(QStringLiteral("horizontalLayout_2"));
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("frame"));
  frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // The selector goes by object name, so the border is drawn on this frame and not on frame_2
  // inside it; renaming the frame would lose the border.
  frame->setStyleSheet(QStringLiteral("#frame { border: 1px solid white; }"));
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFrameShadow(QFrame::Plain);
  outer->addWidget(frame);
  auto* column = new QVBoxLayout(frame);
  column->setObjectName(QStringLiteral("verticalLayout_2"));
  column->setSpacing(12);
  const QMargins margins = column->contentsMargins();
  column->setContentsMargins(margins.left(), margins.top(), margins.right(), 9);
  auto* head = new QFrame(frame);
  head->setObjectName(QStringLiteral("frame_2"));
  head->setFrameShape(QFrame::NoFrame);
  head->setFrameShadow(QFrame::Plain);
  column->addWidget(head);
  auto* headRow = new QHBoxLayout(head);
  headRow->setObjectName(QStringLiteral("horizontalLayout"));
  headRow->setSpacing(0);
  headRow->setContentsMargins(0, 0, 0, 0);
  labelName = new QLabel(QStringLiteral("TextLabel"), head);
  labelName->setObjectName(QStringLiteral("label_name"));
  labelName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  labelName->setProperty("infoStaticLabel", true);
  headRow->addWidget(labelName);
  headRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  labelImage = new QLabel(QStringLiteral("TextLabel"), frame);
  labelImage->setObjectName(QStringLiteral("label_image"));
  labelImage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  labelImage->setAlignment(Qt::AlignCenter);
  column->addWidget(labelImage);
  properties = new T3DObjectPropertiesWidget(head);
  headRow->addWidget(properties);
  // Without this attribute Qt sends the card no hover events, and event() below would have nothing
  // to tint on.
  setAttribute(Qt::WA_Hover, true);
}

void T3DObjectWidget::SetDescription(const T3DObjectDescription& value) {
  // The copy comes first, because the connections below capture only this and read the handlers
  // from the member; the caller's record may go afterwards.
  description = value;
  if (description.picture) {
    // The picture is made once, for the card's size at this moment less 10 by 44: at the
    // constructor's 257 by 194 that is 247 by 150. A later resize does not ask for it again.
    const QImage image = description.picture(width() - 10, height() - 44);
    labelImage->setPixmap(QPixmap::fromImage(image));
    labelImage->setScaledContents(false);
  }
  labelName->setText(description.name);
  properties->setVisible(true);
  // Buttons 1 shows the left button alone, 2 the right one alone and 3 both. A button whose bit is
  // set but whose handler is empty still shows.
  if (description.buttons & T3DObjectDescription::kLeftButton) {
    properties->SetLeftButtonOn(description.leftOn != 0);
    if (description.onLeft)
      connect(properties, &T3DObjectPropertiesWidget::leftButtonToggled, this, [this](bool on) { description.onLeft(on); });
  } else {
    properties->SetLeftButtonVisible(false);
  }
  if (!(description.buttons & T3DObjectDescription::kRightButton)) {
    properties->SetRightButtonVisible(false);
  } else if (description.onRight) {
    connect(properties, &T3DObjectPropertiesWidget::rightButtonClicked, this, [this](bool on) { description.onRight(on); });
  }
}

QString T3DObjectWidget::HoverStyle() {
  // The setting is put into the sheet as text, so it must hold the three colour components
  // separated by commas, as in 29, 58, 90.
  return "QWidget { background-color: rgb(" + ReadSettingString("ColorScheme", "InactiveTabs", "29, 58, 90") + "); } ";
}

QString T3DObjectWidget::SelectedStyle() {
  return "QWidget { background-color : rgb(" + ReadSettingString("ColorScheme", "TextColor", "205, 229, 255") + "); } ";
}

// Replaces the whole sheet; an empty one removes the tint. The sheets' QWidget selector matches
// the child widgets too, so the tint reaches them as well.
void T3DObjectWidget::Restyle(const QString& sheet) {
  setStyleSheet(sheet);
  style()->unpolish(this);
  style()->polish(this);
  update();
}

void T3DObjectWidget::SetSelected(bool on) {
  Restyle(on ? SelectedStyle() : QString());
  selected = on;
}

void T3DObjectWidget::SetRightButtonOn(bool on) { properties->SetRightButtonOn(on); }

// A list row sized by this hint is 210 high while the card's maximum is 200, so the row stays 10
// pixels higher than the card can grow.
QSize T3DObjectWidget::sizeHint() const { return QSize(QWidget::sizeHint().width(), 210); }

bool T3DObjectWidget::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::HoverEnter:
      // A selected card keeps its tint while the pointer enters and leaves.
      if (!selected) Restyle(HoverStyle());
      return true;
    case QEvent::HoverLeave:
      if (!selected) Restyle(QString());
      return true;
    case QEvent::HoverMove:
      return true;
    default:
      return QWidget::event(e);
  }
}
