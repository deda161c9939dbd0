/*
 * Ties a check box to a bool parameter reached by positions in a method list. The constructor
 * reads label, value and visibility first and connects afterwards; later changes arrive through
 * the slots, which read the parameter again. User toggles travel the other way, from the state
 * signal to the setter, and one shared flag keeps the two directions apart. Layout is separate: a
 * single wrapping routine serves painting, height and tool tip, so they agree at a given width.
 */
#include "TToolSwitcher.h"

#include <QFontMetrics>
#include <QStringList>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

TToolSwitcher::TToolSwitcher(QObject* params, const QString& name, TParameterMethodList methodList, QWidget* parent)
    : QCheckBox(parent), params(params), name(name), methods(std::move(methodList)) {
  using namespace vl::params;
  const int changedSlot = FindOwnMethod(this, "OnParameterChanged");
  const int visibleSlot = FindOwnMethod(this, "OnParameterVisibleChanged");
  const int enableSlot = FindOwnMethod(this, "OnParameterEnableChanged");
  // A short list moves later entries up: only X's own enable members are followed.
  followsEnable = MethodName(methods, 6) == "Get" + name.toLatin1() + "Enable" &&
                  MethodName(methods, 7) == "Notify" + name.toLatin1() + "EnableChanged";
  QString text;
  Read(params, methods, 3, text);
  setText(text);
  UpdateToolTip();
  OnParameterChanged();
  bool visible = false;
  Read(params, methods, 4, visible);
  // There is no matching show(): a visible box appears with its parent, and showing one built
  // without a parent would open it as a window.
  if (!visible) hide();
  ConnectSignal(params, methods, 2, this, changedSlot);
  ConnectSignal(params, methods, 5, this, visibleSlot);
  if (followsEnable) ConnectSignal(params, methods, 7, this, enableSlot);
  OnParameterEnableChanged();
  connect(this, &QCheckBox::stateChanged, this, &TToolSwitcher::OnCheckStateChanged);
}

TToolSwitcher::~TToolSwitcher() = default;

void TToolSwitcher::OnCheckStateChanged(int state) {
  if (!following) vl::params::Write(params, methods, 1, state != 0);
}

void TToolSwitcher::OnParameterChanged() {
  bool checked = false;
  vl::params::Read(params, methods, 0, checked);
  // setChecked emits stateChanged before it returns, so the flag has to cover just this call.
  following = true;
  setChecked(checked);
  following = false;
}

void TToolSwitcher::OnParameterVisibleChanged() {
  bool visible = false;
  vl::params::Read(params, methods, 4, visible);
  setVisible(visible);
}

QStringList TToolSwitcher::WrappedLines(int width) const {
  const QFontMetrics metrics = fontMetrics();
  // What the indicator and the style's spacing take from the box's width.
  const int room = std::max(1, width - (sizeHint().width() - metrics.size(Qt::TextShowMnemonic, text()).width()));
  QStringList lines;
  QString line;
  for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    // The first word of a line is taken even if too wide, so no empty line is stored; eliding
    // shortens it afterwards. With room 60, a space of 4 and words of 30, 25 and 20, the first two
    // share a line (59) and the third starts another (83).
    if (line.isEmpty() || metrics.horizontalAdvance(longer) <= room) {
      line = longer;
    } else {
      lines << line;
      line = word;
    }
  }
  if (!line.isEmpty()) lines << line;
  for (QString& each : lines) each = metrics.elidedText(each, Qt::ElideRight, room);
  return lines;
}

void TToolSwitcher::OnParameterEnableChanged() {
  bool enabled = true;
  if (followsEnable) vl::params::Read(params, methods, 6, enabled);
  setEnabled(enabled);
}

QString TToolSwitcher::ShownText() const { return WrappedLines(width()).join(QLatin1Char('\n')); }

int TToolSwitcher::heightForWidth(int width) const {
  const int lines = std::max(1, int(WrappedLines(width).size()));
  // The size hint already holds one line: a hint of 20 with three lines spaced 14 gives 20 + 2 *
  // 14 = 48.
  return sizeHint().height() + (lines - 1) * fontMetrics().lineSpacing();
}

QSize TToolSwitcher::minimumSizeHint() const {
  QSize size = sizeHint();
  const QFontMetrics metrics = fontMetrics();
  const int whole = metrics.horizontalAdvance(text());
  const int least = metrics.horizontalAdvance(text().left(3) + QChar(0x2026));
  // With a hint of 120, a label of 100 and a shortened one of 25, the minimum is 120 - 75 = 45. A
  // label that is already shorter keeps its full hint.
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
  const int needed = heightForWidth(width());
  // The needed height follows from the width, so a resize caused by the new minimum finds it met
  // and stops here.
  if (needed != minimumHeight()) setMinimumHeight(needed);
  UpdateToolTip();
}

void TToolSwitcher::UpdateToolTip() {
  // Both sides collapse runs of spaces, so wrapping makes no difference here while an elided word
  // does.
  const bool whole = ShownText().replace(QLatin1Char('\n'), QLatin1Char(' ')) == text().simplified();
  setToolTip(whole ? QString() : text());
}
