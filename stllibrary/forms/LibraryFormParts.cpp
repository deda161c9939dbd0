/*
 * Builds the style sheet texts and small widget groups that the library forms are put together
 * from. The style functions join a rule for every QWidget with a rule that matches the
 * `treeholder` property, and BuildCaptionedPanel sets that property on its holder, so the frame
 * comes from the host's sheet and not from one on the holder. Widgets are created under the parent
 * the caller passes, so Qt's parent ownership deletes them and the returned pointers only refer to
 * them.
 */
#include "LibraryFormParts.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace vl::stlforms {

namespace {
// The attribute selector is more specific than the plain QWidget rule, so its grey text wins over
// the white.
const char kHolderRule[] =
    "QWidget[treeholder=\"true\"]\n{\n\tborder-left: 1px solid #646464; \n"
    "\tborder-bottom: 1px solid #646464; \n\tborder-right: 1px solid #646464;\n\tcolor: #a0a0a0;\n}";
}  // namespace

QString LibraryHostStyleSheet() {
  return QStringLiteral("QWidget\n{\n\tbackground-color: rgba(0, 0, 0, 92%); \n\tcolor: white;\n}\n\n\n") +
         QLatin1String(kHolderRule);
}

QString AbutmentHostStyleSheet() {
  return QStringLiteral("QWidget\n{\n\tbackground-color: rgba(0, 0, 0, 92%);\n\tcolor: white;\n}\n\n") +
         QLatin1String(kHolderRule);
}

QWidget* NamedWidget(QWidget* parent, const char* name) {
  auto* w = new QWidget(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QLabel* SeparatorLine(QWidget* parent, const char* name) {
  auto* line = new QLabel(parent);
  line->setObjectName(QString::fromLatin1(name));
  SetFixedHeight(line, 1);
  line->setStyleSheet(QStringLiteral("border-top: 1px solid white;"));
  return line;
}

// Sets both dimensions: the width limits go back to 0 and 16777215, Qt's largest widget size, so a
// width limit of the caller's own must be set after this call.
void SetFixedHeight(QWidget* widget, int height) {
  widget->setMinimumSize(QSize(0, height));
  widget->setMaximumSize(QSize(16777215, height));
}

void SetFixedWidth(QWidget* widget, int width) {
  widget->setMinimumSize(QSize(width, 0));
  widget->setMaximumSize(QSize(width, 16777215));
}

QFont FamilyFont(const char* family, int pointSize) {
  QFont font;
  font.setFamily(QString::fromLatin1(family));
  if (pointSize > 0) font.setPointSize(pointSize);
  return font;
}

CaptionedPanel BuildCaptionedPanel(QWidget* container, const char* captionName, const char* holderName,
                                   int containerSpacing) {
  CaptionedPanel p;
  p.containerLayout = new QVBoxLayout(container);
  p.containerLayout->setSpacing(containerSpacing);
  p.containerLayout->setContentsMargins(0, 0, 0, 0);
  p.captionLayout = new QVBoxLayout();
  p.captionLayout->setSpacing(0);
  p.caption = new QLabel(container);
  p.caption->setObjectName(QString::fromLatin1(captionName));
  // Leaves the minimum width at 0, which a layout takes as unset and replaces with the label's
  // size hint. The 1 set below is a real minimum and has to come after this call.
  SetFixedHeight(p.caption, 15);
  // A caption never widens its column: where the designed fonts are missing, wider stand-ins
  // would push the panel past its designed width.
  p.caption->setMinimumWidth(1);
  p.caption->setStyleSheet(QStringLiteral("color: #ff8c3c; border-bottom: 1px solid #ff8c3c;"));
  p.captionLayout->addWidget(p.caption);
  p.holder = new QWidget(container);
  p.holder->setObjectName(QString::fromLatin1(holderName));
  // Style rules on a dynamic property are evaluated when the widget is polished; changing the
  // value later needs a repolish to show.
  p.holder->setProperty("treeholder", QVariant(true));
  p.holderLayout = new QVBoxLayout(p.holder);
  p.holderLayout->setSpacing(0);
  p.holderLayout->setContentsMargins(1, 1, 1, 1);
  p.innerLayout = new QVBoxLayout();
  p.innerLayout->setContentsMargins(-1, 5, -1, -1);
  p.holderLayout->addLayout(p.innerLayout);
  p.captionLayout->addWidget(p.holder);
  p.containerLayout->addLayout(p.captionLayout);
  return p;
}

}  // namespace vl::stlforms
