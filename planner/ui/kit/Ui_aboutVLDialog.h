#pragma once
// The about dialog's form ("Info"): product logo and version, the designer line, the regulatory
// symbols with the manufacturer and distributor blocks, the database engine build and the
// support contacts, black with grey text.

class QDialog;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class TClickLabel;

class Ui_aboutVLDialog {
 public:
  QGridLayout* gridLayout = nullptr;
  QGridLayout* gridLayout_2 = nullptr;
  QSpacerItem* horizontalSpacer = nullptr;
  QPushButton* closeBtn = nullptr;
  QLabel* titleLabel = nullptr;
  QLabel* versionUpper = nullptr;
  QLabel* label_2 = nullptr;
  QLabel* label_7 = nullptr;
  QGridLayout* gridLayout_4 = nullptr;
  QLabel* ceIcon = nullptr;
  QLabel* ceNumber = nullptr;
  QLabel* bookIcon = nullptr;
  QLabel* refIcon = nullptr;
  QLabel* factoryIcon = nullptr;
  QLabel* label_22 = nullptr;
  QLabel* atomIcon = nullptr;
  QLabel* label_20 = nullptr;
  QLabel* label_4 = nullptr;
  QLabel* versionLower = nullptr;
  QLabel* engineBuildLbl = nullptr;
  QLabel* label_10 = nullptr;
  QLabel* label_12 = nullptr;
  QLabel* label_11 = nullptr;
  QLabel* label_14 = nullptr;
  TClickLabel* mailLabel = nullptr;
  QLabel* label_17 = nullptr;
  QLabel* label_16 = nullptr;
  TClickLabel* skypeIcon = nullptr;

  void setupUi(QDialog* aboutVLDialog);
  void retranslateUi(QDialog* aboutVLDialog);
};

// The support contacts the dialog shows; its mail and call links are built from the same texts.
namespace vl::about {
extern const char* const kSupportMail;
extern const char* const kSupportCallAccount;
extern const char* const kSupportTelephone;
}  // namespace vl::about
