/*
 * Builds a bar with a finish and a cancel button and passes their clicks on. Each click runs a
 * slot of this class and then leaves as a signal, so ending or dropping the drawing is up to the
 * receiver. The texts can be replaced later.
 */
#include "TFinishToolbar.h"

#include "TButton.h"
#include "TSimpleLogger.h"
#include "TZapperToolbar.h"

#include <QBoxLayout>
#include <QCoreApplication>

TFinishToolbar::TFinishToolbar(QWidget* parent, Qt::WindowFlags flags) : TToolbar(parent, flags) {
  setObjectName("finishToolbar");
  finishButton = new TButton(NavigationIconPath("/../Resources/24x24/GR01.png"),
                             NavigationIconPath("/../Resources/24x24/GR01.png"), this);
  finishButton->setObjectName("finishButton");
  finishButton->setFixedHeight(kButtonSize);
  // Qt runs connections in the order they were made, so FinishAction comes before clicked goes
  // out; the cancel pair below relies on the same order.
  connect(finishButton, &TButton::clicked, this, &TFinishToolbar::FinishAction);
  connect(finishButton, &TButton::clicked, this, &TFinishToolbar::clicked);
  Layout()->addWidget(finishButton);
  finishButton->ApplyFrameStyle("rgba(0, 150, 0, 100%)");
  finishButton->setFixedWidth(kButtonWidth);
  // Looked up in the QObject context, not in this class's as the cancel tip is, so its translation
  // must be filed there.
  const QString text = QCoreApplication::translate("QObject", "Finish");
  finishButton->setToolTip(text);
  finishButton->SetText(text, Qt::ToolButtonTextBesideIcon);
  cancelButton = new TButton(NavigationIconPath("/../Resources/24x24/smalldelete-up.png"),
                             NavigationIconPath("/../Resources/24x24/smalldelete-down.png"), this);
  cancelButton->setObjectName("cancelButton");
  cancelButton->setFixedSize(kButtonSize, kButtonSize);
  cancelButton->setToolTip(tr("Cancel"));
  connect(cancelButton, &TButton::clicked, this, &TFinishToolbar::CancelAction);
  connect(cancelButton, &TButton::clicked, this, &TFinishToolbar::cancelled);
  Layout()->addWidget(cancelButton);
  Layout()->setDirection(QBoxLayout::LeftToRight);
  adjustSize();
}

// The buttons are children of the bar, so Qt deletes them with it.
TFinishToolbar::~TFinishToolbar() { GlobalLog("in delete TFinishToolbar"); }

void TFinishToolbar::SetTexts(const QString& text, const QString& cancelText) {
  cancelButton->setToolTip(cancelText);
  finishButton->setToolTip(text);
  finishButton->SetText(text, Qt::ToolButtonTextBesideIcon);
  adjustSize();
}

QString TFinishToolbar::GetText() const { return finishButton->text(); }
