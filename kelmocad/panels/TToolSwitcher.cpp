#include "TToolSwitcher.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

TToolSwitcher::TToolSwitcher(QObject* params, const QString& name, TParameterMethodList methodList, QWidget* parent)
    : QCheckBox(parent), params(params), name(name), methods(std::move(methodList)) {
  using namespace vl::params;
  const int changedSlot = FindOwnMethod(this, "OnParameterChanged");
  const int visibleSlot = FindOwnMethod(this, "OnParameterVisibleChanged");
  QString text;
  Read(params, methods, 3, text);
  setText(text);
  UpdateToolTip();
  OnParameterChanged();
  bool visible = false;
  Read(params, methods, 4, visible);
  if (!visible) hide();
  ConnectSignal(params, methods, 2, this, changedSlot);
  ConnectSignal(params, methods, 5, this, visibleSlot);
  connect(this, &QCheckBox::stateChanged, this, &TToolSwitcher::OnCheckStateChanged);
}

TToolSwitcher::~TToolSwitcher() = default;

void TToolSwitcher::OnCheckStateChanged(int state) {
  if (!following) vl::params::Write(params, methods, 1, state != 0);
}

void TToolSwitcher::OnParameterChanged() {
  bool checked = false;
  vl::params::Read(params, methods, 0, checked);
  following = true;
  setChecked(checked);
  following = false;
}

void TToolSwitcher::OnParameterVisibleChanged() {
  bool visible = false;
  vl::params::Read(params, methods, 4, visible);
  setVisible(visible);
}

QString TToolSwitcher::ShownText() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const int room = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width();
  return fontMetrics().elidedText(text(), Qt::ElideRight, room);
}

QSize TToolSwitcher::minimumSizeHint() const {
  QSize size = sizeHint();
  const QFontMetrics metrics = fontMetrics();
  const int whole = metrics.horizontalAdvance(text());
  const int least = metrics.horizontalAdvance(text().left(3) + QChar(0x2026));
  if (whole > least) size.rwidth() -= whole - least;
  return size;
}

void TToolSwitcher::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text = ShownText();
  painter.drawControl(QStyle::CE_CheckBox, option);
}

void TToolSwitcher::resizeEvent(QResizeEvent* event) {
  QCheckBox::resizeEvent(event);
  UpdateToolTip();
}

void TToolSwitcher::UpdateToolTip() { setToolTip(ShownText() == text() ? QString() : text()); }
