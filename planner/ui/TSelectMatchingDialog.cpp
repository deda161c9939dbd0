#include "TSelectMatchingDialog.h"

#include "TModalRunner.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSelectMatchingDialog::TSelectMatchingDialog(bool lastMatchingPossible, bool selectPossible, QWidget* parent)
    : QDialog(parent) {
  setObjectName("TSelectMatchingDialog");
  setWindowTitle(tr("Matching"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("What do you want to do with the imported object?"), this));
  const QString texts[4] = {tr("Rematch object"), tr("Use last matching"), tr("Select object for matching"),
                            tr("Use original position")};
  for (int i = 0; i < 4; ++i) {
    buttons_[i] = new QPushButton(texts[i], this);
    layout->addWidget(buttons_[i]);
    connect(buttons_[i], &QPushButton::clicked, this, [this, i] {
      choice_ = i;
      accept();
    });
  }
  buttons_[kUseLastMatching]->setEnabled(lastMatchingPossible);
  buttons_[kSelectObject]->setEnabled(selectPossible);
}

QPushButton* TSelectMatchingDialog::Button(int choice) const {
  return choice >= 0 && choice < 4 ? buttons_[choice] : nullptr;
}

int TSelectMatchingDialog::Choose(bool lastMatchingPossible, bool selectPossible) {
  TSelectMatchingDialog dialog(lastMatchingPossible, selectPossible);
  TModalRunner::ExecDialog(dialog);
  return dialog.Result();
}
