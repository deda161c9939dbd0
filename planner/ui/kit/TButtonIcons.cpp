// TButton and TVLButton: the icons of the kit folder and the caption with a trailing icon.
#include "TButton.h"
#include "TVLButton.h"

#include "ResourcePaths.h"

#include <QIcon>

void TButton::SetIcon(const QString& fileName, bool /*stateVariants*/) {
  iconName = fileName;
  setIcon(QIcon(ResourceVLFolder() + fileName));
}

void TVLButton::SetTextWithTrailingIcon(const QString& text, const QString& iconFile) {
  trailingIcon = !text.isEmpty();
  if (!trailingIcon) {
    setLayoutDirection(Qt::LeftToRight);
    return;
  }
  caption = text;
  imageName = iconFile;
  setText(text);
  setIcon(QIcon(iconFile));
  // Laid out right to left, a text-beside-icon button puts the icon after its caption.
  setLayoutDirection(Qt::RightToLeft);
}
