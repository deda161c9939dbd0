#include "ChooserDialog.h"

#include "ResourcePaths.h"
#include "TVLButton.h"
#include "VLImportExporForm.h"

#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

#include <memory>

namespace vl::kit {

namespace {

std::function<void(QDialog*)>& Hook() {
  static std::function<void(QDialog*)> hook;
  return hook;
}

}  // namespace

void SetChooserDialogHook(std::function<void(QDialog*)> hook) { Hook() = std::move(hook); }

QString ChooserDimStyle() { return QStringLiteral("QWidget { background-color: rgba(0, 0, 0, 50%); }"); }

QString ChooserBandStyle() { return QStringLiteral("QWidget { background-color: rgba(0, 0, 0, 92%); }"); }

}  // namespace vl::kit

namespace {

constexpr int kDialogWidth = 620;
constexpr int kDialogHeight = 300;

// A child layer over the parent, gone with the dialog.
std::unique_ptr<QWidget> Layer(QWidget* parent, const QRect& geometry, const QString& style) {
  auto layer = std::make_unique<QWidget>(parent);
  layer->setAttribute(Qt::WA_StyledBackground);
  layer->setStyleSheet(style);
  layer->setGeometry(geometry);
  layer->show();
  layer->raise();
  return layer;
}

}  // namespace

void ShowChooserDialog(QWidget* parent, QString title, std::vector<ChooserEntry> entries) {
  std::unique_ptr<QWidget> dim;
  std::unique_ptr<QWidget> band;
  // Half the parent's size, rounded to the nearest pixel: the centre of the band and the box.
  const int halfWidth = parent != nullptr ? (parent->width() + 1) / 2 : 0;
  const int halfHeight = parent != nullptr ? (parent->height() + 1) / 2 : 0;
  if (parent != nullptr) {
    const QRect all = parent->rect();
    dim = Layer(parent, all, vl::kit::ChooserDimStyle());
    band = Layer(parent, QRect(0, halfHeight - 148, all.width(), vl::kit::kChooserBandHeight),
                 vl::kit::ChooserBandStyle());
  }

  QDialog dialog(parent, Qt::Window | Qt::FramelessWindowHint);
  dialog.setAttribute(Qt::WA_TranslucentBackground);
  dialog.setModal(true);
  VLImportExporForm form;
  form.setupUi(&dialog);
  form.titleLabel->setText(title);
  form.closeBtn->setIcon(QIcon(ResourceVLFolder() + QStringLiteral("close-window.png")));
  form.closeBtn->setText(QString());

  // One action per button: a later entry for the same position replaces the earlier one, and
  // whatever clicks arrive after the first choice (the dialog is already closing) run nothing.
  std::function<void()> actions[4];
  bool chosen = false;
  for (const ChooserEntry& entry : entries) {
    TVLButton* button = form.ButtonAt(entry.position);
    if (button == nullptr) continue;
    button->SetText(entry.text, Qt::ToolButtonTextBesideIcon);
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; background-color: transparent;}"));
    button->SetIcon(entry.iconPath, true);
    button->setIconSize(QSize(24, 24));
    button->dialogButton = true;
    std::function<void()>& slot = actions[entry.position];
    if (!slot) {
      QObject::connect(button, &QToolButton::clicked, &dialog, [&dialog, &slot, &chosen] {
        if (chosen) return;
        chosen = true;
        dialog.accept();
        if (slot) slot();
      });
    }
    slot = entry.action ? entry.action : std::function<void()>([] {});
  }
  if (entries.size() == 2) {
    form.lowerLeftBtn->hide();
    form.lowerRightBtn->hide();
  }
  QObject::connect(form.closeBtn, &QToolButton::clicked, &dialog, &QDialog::accept);

  dialog.resize(kDialogWidth, kDialogHeight);
  // Centred over the parent, in screen coordinates (the dialog is a window of its own).
  if (parent != nullptr)
    dialog.move(parent->mapToGlobal(QPoint(halfWidth - kDialogWidth / 2, halfHeight - kDialogHeight / 2)));
  if (vl::kit::Hook()) vl::kit::Hook()(&dialog);
  dialog.exec();
}

void ShowChooserDialog(QWidget* parent, const QString& text, const QList<ChooserButton>& buttons) {
  std::vector<ChooserEntry> entries;
  entries.reserve(size_t(buttons.size()));
  for (const ChooserButton& b : buttons) entries.push_back({b.text, b.iconPath, b.position, b.callback});
  ShowChooserDialog(parent, text, std::move(entries));
}
