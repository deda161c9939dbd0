#include "TFinishToolbar.h"

#include "TSimpleLogger.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

TFinishToolbar::TFinishToolbar(QWidget* parent, Qt::WindowFlags flags) : TToolbar(parent, flags) {
  setObjectName("finishToolbar");
  label = new QLabel(this);
  label->setObjectName("finishLabel");
  label->setStyleSheet("QLabel { color: white; padding: 0 4px; }");
  Layout()->addWidget(label);
  finishButton = AddButton(tr("Finish"));
  finishButton->setObjectName("finishButton");
  cancelButton = AddButton(tr("Cancel"));
  cancelButton->setObjectName("cancelButton");
  connect(finishButton, &QToolButton::clicked, this, &TFinishToolbar::clicked);
  connect(cancelButton, &QToolButton::clicked, this, &TFinishToolbar::cancelled);
  adjustSize();
}

TFinishToolbar::~TFinishToolbar() { GlobalLog("in delete TFinishToolbar"); }

void TFinishToolbar::SetTexts(const QString& text, const QString& cancelText) {
  label->setText(text);
  finishButton->setToolTip(text);
  cancelButton->setText(cancelText);
  cancelButton->setToolTip(cancelText);
  adjustSize();
}

QString TFinishToolbar::GetText() const { return label->text(); }
