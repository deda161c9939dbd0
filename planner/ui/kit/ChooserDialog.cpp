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

void ShowChooserDialog(QWidget* parent, const QString& text, const QList<ChooserButton>& buttons) {
  std::unique_ptr<QWidget> dim;
  std::unique_ptr<QWidget> band;
  if (parent != nullptr) {
    const QRect all = parent->rect();
    dim = Layer(parent, all, vl::kit::ChooserDimStyle());
    band = Layer(parent,
                 QRect(0, (all.height() - vl::kit::kChooserBandHeight) / 2, all.width(), vl::kit::kChooserBandHeight),
                 vl::kit::ChooserBandStyle());
  }

  QDialog dialog(parent, Qt::Dialog | Qt::FramelessWindowHint);
  dialog.setAttribute(Qt::WA_TranslucentBackground);
  dialog.setModal(true);
  VLImportExporForm form;
  form.setupUi(&dialog);
  form.titleLabel->setText(text);
  form.closeBtn->setIcon(QIcon(ResourceVLFolder() + QStringLiteral("close-window.png")));
  form.closeBtn->setText(QString());
  QObject::connect(form.closeBtn, &QToolButton::clicked, &dialog, &QDialog::accept);

  for (const ChooserButton& b : buttons) {
    TVLButton* button = form.ButtonAt(b.position);
    if (button == nullptr) continue;
    button->SetText(b.text, Qt::ToolButtonTextBesideIcon);
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; background-color: transparent;}"));
    button->SetIcon(b.iconPath, true);
    button->setIconSize(QSize(24, 24));
    button->dialogButton = true;
    const std::function<void()> callback = b.callback;
    QObject::connect(button, &QToolButton::clicked, &dialog, [&dialog, callback] {
      dialog.accept();
      if (callback) callback();
    });
  }
  if (buttons.size() == 2) {
    form.lowerLeftBtn->hide();
    form.lowerRightBtn->hide();
  }

  dialog.resize(kDialogWidth, kDialogHeight);
  if (parent != nullptr) {
    const QPoint centre(parent->width() / 2 - kDialogWidth / 2, parent->height() / 2 - kDialogHeight / 2);
    dialog.move(parent->mapToGlobal(centre));
  }
  if (vl::kit::Hook()) vl::kit::Hook()(&dialog);
  dialog.exec();
}
