/*
 * Builds a row of three icon buttons and passes the user's clicks on as signals. The state setters
 * change icon and checked state together and emit none of these signals. All icons come through
 * one cache shared by every row in the process.
 */
#include "T3DObjectPropertiesWidget.h"

#include "TButton.h"

#include <QCoreApplication>
#include <QHBoxLayout>

#include <map>

namespace {

TButton* IconButton(QWidget* parent, bool checkable) {
  auto* button = new TButton(parent);
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  button->setIconSize(QSize(20, 20));
  button->setFixedSize(20, 20);
  button->setCheckable(checkable);
  // The checked look equals the unchecked one, so that only the icon tells the state.
  button->setStyleSheet(QStringLiteral("QToolButton{ background-color : transparent; border:none; padding : 0px; } "
                                       "QToolButton:checked{background-color : transparent; border:none; padding : 0px; }"));
  return button;
}

}  // namespace

T3DObjectPropertiesWidget::T3DObjectPropertiesWidget(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  moveRotate = IconButton(this, true);
  left = IconButton(this, true);
  right = IconButton(this, false);
  moveRotate->setObjectName(QStringLiteral("btnMoveRotate"));
  left->setObjectName(QStringLiteral("btnLeft"));
  right->setObjectName(QStringLiteral("btnRight"));
  row->addWidget(moveRotate);
  row->addWidget(left);
  row->addWidget(right);
  left->setIcon(GetObjectIcon(0));
  right->setIcon(GetObjectIcon(1));
  moveRotate->setIcon(GetObjectIcon(4));
  // The explicit hide also holds when the row itself is shown later.
  moveRotate->hide();
  // Listens to clicked and not to toggled: setChecked in the setters does not emit clicked, so
  // setting a state from code cannot run the caller's handler.
  connect(left, &QAbstractButton::clicked, this, [this] { emit leftButtonToggled(left->isChecked()); });
  connect(right, &QAbstractButton::clicked, this, [this] { emit rightButtonClicked(right->isChecked()); });
  connect(moveRotate, &QAbstractButton::clicked, this, &T3DObjectPropertiesWidget::moveRotateButtonClicked);
}

void T3DObjectPropertiesWidget::SetLeftButtonOn(bool on) {
  left->setIcon(GetObjectIcon(on ? 2 : 0));
  left->setChecked(on);
}

void T3DObjectPropertiesWidget::SetRightButtonOn(bool on) {
  right->setIcon(GetObjectIcon(on ? 3 : 1));
  // The right button is not checkable, so this leaves it unchecked and the icon carries the state.
  right->setChecked(on);
}

void T3DObjectPropertiesWidget::SetLeftButtonVisible(bool visible) { left->setVisible(visible); }

void T3DObjectPropertiesWidget::SetRightButtonVisible(bool visible) { right->setVisible(visible); }

QString T3DObjectPropertiesWidget::IconPath(int index) {
  static const char* const files[] = {"TB_64_a.png", "TB_65_a.png", "TB_64_b.png",
                                      "TB_65_b.png", "move_rotate_icon.png", "move_rotate_icon_selected.png"};
  // The bound 5 is the last index of the table above and must change with it.
  if (index < 0 || index > 5) return {};
  return QCoreApplication::applicationDirPath() + "/../Resources-VL/icons/" + QString::fromLatin1(files[index]);
}

QIcon T3DObjectPropertiesWidget::GetObjectIcon(int index) {
  // Failures are kept too: an index whose file was missing at the first request stays an empty
  // icon until the process ends.
  static std::map<int, QIcon> cache;
  auto found = cache.find(index);
  if (found != cache.end()) return found->second;
  const QString path = IconPath(index);
  const QPixmap picture(path);
  QIcon icon = picture.isNull() ? QIcon() : QIcon(picture);
  cache.emplace(index, icon);
  return icon;
}
