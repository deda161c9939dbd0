#include "TextFit.h"

#include "TVLButton.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace vl::kit {

namespace {

// Rules are labels one or a few pixels high that draw a border; their text never shows.
constexpr int kRuleHeight = 3;
// The frame and the gap between icon and text of a tool button, in pixels.
constexpr int kButtonFrame = 12;

// The text a button stands for, on one line.
QString WholeCaption(const QToolButton* button) {
  if (const auto* kit = qobject_cast<const TVLButton*>(button); kit && !kit->GetCaption().isEmpty())
    return kit->GetCaption();
  return QString(button->text()).replace('\n', ' ');
}

// The caption broken at the space that makes its longer line shortest; empty without a space.
QString TwoLines(const QString& text, const QFontMetrics& metrics) {
  QString best;
  int bestWidth = 0;
  for (int i = text.indexOf(' '); i > 0; i = text.indexOf(' ', i + 1)) {
    const int width =
        std::max(metrics.horizontalAdvance(text.left(i)), metrics.horizontalAdvance(text.mid(i + 1)));
    if (best.isEmpty() || width < bestWidth) {
      best = text.left(i) + '\n' + text.mid(i + 1);
      bestWidth = width;
    }
  }
  return best;
}

}  // namespace

void FitLabelHeights(QWidget* root) {
  if (!root) return;
  for (QLabel* label : root->findChildren<QLabel*>()) {
    if (label->text().trimmed().isEmpty() || label->maximumHeight() <= kRuleHeight || label->wordWrap()) continue;
    label->ensurePolished();
    const int line = QFontMetrics(label->font()).height() + label->contentsMargins().top() +
                     label->contentsMargins().bottom();
    if (label->maximumHeight() < line) label->setMaximumHeight(line);
    if (label->minimumHeight() > 0 && label->minimumHeight() < line) label->setMinimumHeight(line);
  }
}

void FitButtonCaptions(QWidget* root) {
  if (!root) return;
  for (QToolButton* button : root->findChildren<QToolButton*>()) {
    // A hidden button's width is not yet its laid-out width.
    if (!button->isVisible() || button->toolButtonStyle() != Qt::ToolButtonTextBesideIcon || button->text().isEmpty())
      continue;
    if (const auto* kit = qobject_cast<const TVLButton*>(button); kit && (kit->dialogButton || kit->imageText)) continue;
    const QString whole = WholeCaption(button);
    const QFontMetrics metrics(button->font());
    const int icon = button->icon().isNull() ? 0 : button->icon().actualSize(button->iconSize()).width();
    const int room = button->width() - icon - kButtonFrame;
    QString shown = whole;
    if (metrics.horizontalAdvance(whole) > room) {
      const QString broken = TwoLines(whole, metrics);
      if (!broken.isEmpty()) shown = broken;
    }
    if (shown == button->text()) continue;
    button->setText(shown);
    if (shown.contains('\n')) {
      const int height = 2 * metrics.lineSpacing() + 8;
      if (button->maximumHeight() < height) button->setMaximumHeight(height);
      button->setMinimumHeight(std::max(button->minimumHeight(), height));
      if (button->toolTip().isEmpty()) button->setToolTip(whole);
    }
  }
}

void FitButtonWidth(QToolButton* button) {
  if (!button) return;
  const int needed = QFontMetrics(button->font()).horizontalAdvance(WholeCaption(button)) + kButtonFrame;
  if (button->minimumWidth() == button->maximumWidth()) {
    if (button->maximumWidth() < needed) button->setFixedWidth(needed);
  } else if (button->minimumWidth() < needed) {
    button->setMinimumWidth(needed);
  }
}

}  // namespace vl::kit
