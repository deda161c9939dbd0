#pragma once
// What a window shows, read from widget geometry: the visible controls that another visible widget
// lies over (a widget stacked above them that is neither their ancestor nor their child), the
// controls their own parents cut, and the texts that do not fit their label or button at the
// widget's font.  Each finding is one line naming the widgets and the rectangle, for a test to
// print when it fails.

#include "TPresenterWindow.h"
#include "TVLButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace vltest {

inline QString Describe(const QWidget* w) {
  QString name = w->objectName();
  if (name.isEmpty()) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) name = "\"" + label->text().left(30) + "\"";
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) name = "\"" + button->text().left(30) + "\"";
  }
  if (name.isEmpty() && w->parentWidget()) name = "child of " + Describe(w->parentWidget());
  return QString("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), name);
}

inline QString RectText(const QRect& r) {
  return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

inline QRect InWindowRect(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

// The part of the widget its ancestors let show, in window coordinates.
inline QRect ShownRect(const QWidget* w) {
  QRect r = InWindowRect(w);
  for (const QWidget* a = w->parentWidget(); a && !a->isWindow(); a = a->parentWidget()) r &= InWindowRect(a);
  return r;
}

inline bool Within(const QWidget* w, const char* className) {
  for (const QWidget* a = w; a && !a->isWindow(); a = a->parentWidget())
    if (a->inherits(className)) return true;
  return false;
}

// A control a user reads or presses, and the views.
inline bool IsControl(const QWidget* w) {
  if (qobject_cast<const TPresenterWindow*>(w)) return true;
  if (const auto* label = qobject_cast<const QLabel*>(w)) return !label->text().trimmed().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull();
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

// True when `over` is painted above `under`: below their nearest common ancestor, the branch of
// `over` is a later child than the branch of `under`.
inline bool PaintedAbove(const QWidget* over, const QWidget* under) {
  std::vector<const QWidget*> underChain;
  for (const QWidget* a = under; a; a = a->parentWidget()) underChain.push_back(a);
  const QWidget* overBranch = nullptr;
  for (const QWidget* a = over; a; overBranch = a, a = a->parentWidget()) {
    const auto common = std::find(underChain.begin(), underChain.end(), a);
    if (common == underChain.end()) continue;
    if (!overBranch || common == underChain.begin()) return false;  // one holds the other
    const QObjectList& children = a->children();
    return children.indexOf(const_cast<QWidget*>(overBranch)) > children.indexOf(const_cast<QWidget*>(*(common - 1)));
  }
  return false;
}

inline bool IsAncestor(const QWidget* a, const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (p == a) return true;
  return false;
}

// Widgets that are there to be painted over: the ones mouse events pass through.
inline bool IsPassThrough(const QWidget* w) {
  for (const QWidget* a = w; a && !a->isWindow(); a = a->parentWidget())
    if (a->testAttribute(Qt::WA_TransparentForMouseEvents)) return true;
  return false;
}

inline std::vector<QWidget*> ShownWidgets(QWidget* window) {
  std::vector<QWidget*> shown;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->isVisible() && w->window() == window && !ShownRect(w).isEmpty()) shown.push_back(w);
  return shown;
}

// Controls that a widget not their own lies over, by at least `slack` pixels each way.  Controls
// inside a view are the view's business and are not looked at; the view itself is.
inline QStringList CoveredControls(QWidget* window, int slack = 2) {
  QStringList found;
  const std::vector<QWidget*> shown = ShownWidgets(window);
  for (QWidget* control : shown) {
    if (!IsControl(control) || Within(control->parentWidget(), "TPresenterWindow")) continue;
    const QRect at = ShownRect(control);
    for (QWidget* other : shown) {
      if (other == control || IsAncestor(other, control) || IsAncestor(control, other) || IsPassThrough(other)) continue;
      const QRect both = at & ShownRect(other);
      if (both.width() < slack || both.height() < slack || !PaintedAbove(other, control)) continue;
      // One report per covering top-most branch is enough: skip `other` when its parent covers too.
      const QWidget* parent = other->parentWidget();
      if (parent && parent != control && !IsAncestor(parent, control) && (ShownRect(parent) & at).width() >= slack &&
          (ShownRect(parent) & at).height() >= slack && PaintedAbove(parent, control))
        continue;
      found << QString("%1 %2 lies under %3 %4")
                   .arg(Describe(control), RectText(at), Describe(other), RectText(ShownRect(other)));
      break;
    }
  }
  return found;
}

// Controls whose own parents cut them (outside scroll areas and views).
inline QStringList CutControls(QWidget* window, int slack = 2) {
  QStringList found;
  for (QWidget* control : ShownWidgets(window)) {
    if (!IsControl(control) || Within(control->parentWidget(), "QAbstractScrollArea") ||
        Within(control->parentWidget(), "TPresenterWindow"))
      continue;
    const QRect full = InWindowRect(control);
    const QRect shown = ShownRect(control);
    if (full.width() - shown.width() >= slack || full.height() - shown.height() >= slack)
      found << QString("%1 %2 shows only %3").arg(Describe(control), RectText(full), RectText(shown));
  }
  return found;
}

// Texts that do not fit their widget at its font: labels wider or taller than their room, buttons
// narrower than their text needs, kit buttons whose caption was shortened.
inline QStringList ElidedTexts(QWidget* window) {
  QStringList found;
  for (QWidget* w : ShownWidgets(window)) {
    if (Within(w->parentWidget(), "QAbstractScrollArea")) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      const QString text = label->text();
      // Rules drawn with a label's border carry no text a user reads.
      if (text.trimmed().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull() || label->height() <= 3) continue;
      const QRect room = label->contentsRect();
      const int indent = label->indent() > 0 ? label->indent() : 0;
      QSize need;
      if (label->wordWrap()) {
        need = QSize(0, label->heightForWidth(label->width()));
      } else if (Qt::mightBeRichText(text) && label->textFormat() != Qt::PlainText) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setHtml(text);
        doc.setDocumentMargin(0);
        need = doc.size().toSize();
      } else {
        const QFontMetrics metrics(label->font());
        need = metrics.size(0, text);
      }
      if (need.width() + indent > room.width() + 1 || need.height() > label->height() + 2)
        found << QString("label %1 needs %2x%3, has %4x%5")
                     .arg(Describe(label))
                     .arg(need.width())
                     .arg(need.height())
                     .arg(room.width())
                     .arg(label->height());
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      const auto* kit = qobject_cast<TVLButton*>(button);
      // A caption broken over two lines is whole; one shortened is not.
      if (kit && !kit->GetCaption().isEmpty() && !button->text().isEmpty() &&
          QString(button->text()).replace('\n', ' ') != kit->GetCaption()) {
        found << QString("button %1 shows \"%2\" for \"%3\"").arg(Describe(button), button->text(), kit->GetCaption());
        continue;
      }
      if (button->text().isEmpty()) continue;
      // An icon-only tool button does not show its text; a painted caption is checked above.
      if (const auto* tool = qobject_cast<QToolButton*>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        continue;
      if (kit && (kit->dialogButton || kit->imageText)) continue;
      int need = button->sizeHint().width();
      if (const auto* tool = qobject_cast<QToolButton*>(button)) {
        // A tool button's size hint counts the whole icon size; what it draws is the icon's
        // picture beside or over the text, plus a few pixels of frame.
        const QFontMetrics metrics(tool->font());
        int text = 0;
        for (const QString& line : tool->text().split('\n')) text = std::max(text, metrics.horizontalAdvance(line));
        const int icon = tool->icon().isNull() ? 0 : tool->icon().actualSize(tool->iconSize()).width();
        need = tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon ? std::max(text, icon) + 4
               : icon > 0 && tool->toolButtonStyle() != Qt::ToolButtonTextOnly ? text + icon + 4 + 8
                                                                              : text + 8;
      }
      if (need > button->width() + 1)
        found << QString("button %1 needs width %2, has %3").arg(Describe(button)).arg(need).arg(button->width());
    }
  }
  return found;
}

}  // namespace vltest
