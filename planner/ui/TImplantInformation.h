#pragma once
// TImplantInformation: the small dark "IMPLANT INFORMATION" panel of the main window.  For the
// implant the preview strip shows it lists company, type, diameter and length, and the
// prosthetic parts that belong to it: the primary abutment (company, type, size), the healing
// screw (company, size) and the model analogue.  The "more" label beside the strip's lines opens
// it (showImplantInfo), its close button hides it; the strip refills it for every implant it
// takes over and after every arrangement of the implant layout.
//
// Diameter and length come from the size-name reader the whole program shares, the same split
// the preview strip makes, so "4X10" reads 4 and 10 in both.
//
// GUI thread only.
//
// @sa TImplantPreview, TImplant::ParseSizeName

#include <QWidget>

class QLabel;
class TImplant;
class TVLButton;

class TImplantInformation : public QWidget {
  Q_OBJECT
 public:
  // The value labels and the close button of the form "implantInformationForm".
  struct Form {
    QLabel* implantCompanyLbl = nullptr;
    QLabel* implantTypeLbl = nullptr;
    QLabel* implantPhiLbl = nullptr;
    QLabel* implantLenLbl = nullptr;
    QLabel* primAbutCompLbl = nullptr;
    QLabel* primAbutTypeLbl = nullptr;
    QLabel* primAbutSizeLbl = nullptr;
    QLabel* healingScewCompLbl = nullptr;
    QLabel* healingScewSizeLbl = nullptr;
    QLabel* modelAnalogueLbl = nullptr;
    QLabel* titleLabel = nullptr;
    TVLButton* closeBtn = nullptr;
  };

  // A child panel of the main window (the main window hides it at once).
  TImplantInformation(QWidget* mainWindow, int flag);

  // Writes the values of the implant; does not show the panel.
  void ShowForImplant(TImplant* implant);
  const Form& GetForm() const { return form; }

  // Diameter and length texts of a size name, split at "x" in either case ("4.1X10mm" gives
  // "4.1" and "10"; further parts are left out); false, with both empty, without a separator.
  static bool SplitSizeName(const QString& sizeName, QString& diameter, QString& length);

 public Q_SLOTS:
  // Places the panel beside the wizard toolbar, under the toolbar, and shows it.
  void showImplantInfo();

 private:
  Form form;
};
