#pragma once
// TVLSelectToothWidget: the floating panel of the planner's tooth-naming step ("Mode: Tooth
// assignment"): a title, the instruction line with an orange rule under it, the chart host in
// which the owner builds the tooth chart (TVLMaxillaMandible), the two-line hint
// selectImplantLbl and the delete button, which stays hidden (a tooth number is taken away by
// clicking the occupied tooth; the owner connects the button all the same).
//
// The instruction line wraps rather than being cut, and the two placeholders beside it stay
// hidden.  Under it the panel says which implant the next tooth goes to (ShowCurrentImplant), or
// how to choose one; the hint under the chart stays shown.
//
// The layout manager owns the panel's life: it builds the chart in GetChartHost, places the panel
// and tells it the current implant in the tooth-naming step.

#include <QWidget>

#include <memory>

class QGridLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;
class TVLButton;

// The panel's form: its widgets and layouts (the widgets belong to the panel).
struct Ui_vlSelectToothForm {
  QVBoxLayout* verticalLayout_2 = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QVBoxLayout* verticalLayout_5 = nullptr;
  QLabel* label = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* label_2 = nullptr;
  QLabel* vlSelectToothMouse = nullptr;
  QLabel* vlSelectToothInfo = nullptr;
  QLabel* label_5 = nullptr;
  QVBoxLayout* verticalLayout_3 = nullptr;
  QWidget* vlSelectToothWidget = nullptr;
  QLabel* selectImplantLbl = nullptr;
  QVBoxLayout* verticalLayout_4 = nullptr;
  TVLButton* deleteToothBtn = nullptr;
  QSpacerItem* verticalSpacer = nullptr;

  void setupUi(QWidget* form);
  void retranslateUi(QWidget* form);
};

class TVLSelectToothWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TVLSelectToothWidget(QWidget* parent = nullptr);
  ~TVLSelectToothWidget() override;

  // The widget the tooth chart is built into (vlSelectToothWidget); empty until the owner does.
  QWidget* GetChartHost() const { return ui->vlSelectToothWidget; }
  QWidget* GetInnerWidget() const { return GetChartHost(); }
  // The form's widgets, for the owner to wire and place deleteToothBtn and selectImplantLbl.
  const Ui_vlSelectToothForm& Form() const { return *ui; }

  // The line under the instruction: the implant the next tooth clicked goes to (by its name when
  // it has one), or, without one, how to choose one; `allNamed` says that every implant has its
  // tooth.
  void ShowCurrentImplant(bool hasCurrent, const QString& implantName, bool allNamed);
  QLabel* CurrentImplantLabel() const { return currentImplantLbl; }
  // The instruction and the current implant's line take the height their wrapped texts need at
  // the panel's width (called after the panel is placed and after a text changes).
  void FitTextHeights();

 private:
  std::unique_ptr<Ui_vlSelectToothForm> ui;
  QLabel* currentImplantLbl = nullptr;
};
