#pragma once
// TImplantPreview: the main window's implant size chooser: the company, implant and size texts
// of the implant it shows, a preview image and a clickable info area with its info label.
//
// Built so far: the texts and preview (SetPreview, SetImplantTexts), whether an implant is
// shown, the info area and label (both emit clicked()), HideInfo and RefreshInfo.  The change of
// measurement dialog does not exist yet; its slot does nothing.

#include <QWidget>

class QImage;
class QLabel;
class TClickLabel;

class TImplantPreview : public QWidget {
  Q_OBJECT
 public:
  TImplantPreview(QWidget* parent, int flag);

  QString CompanyText() const { return company_; }
  QString ImplantText() const { return implant_; }
  QString SizeText() const { return size_; }
  bool HasImplant() const { return !implant_.isEmpty(); }
  // The implant shown: its company, name and size texts (an empty name shows none).
  void SetImplantTexts(const QString& company, const QString& implant, const QString& size);
  // An image and two texts in the preview panel.
  void SetPreview(const QImage& image, const QString& first, const QString& second);

  // The clickable info area and the info label inside it.
  TClickLabel* InfoArea() const { return infoArea_; }
  TClickLabel* InfoLabel() const { return infoLabel_; }
  void HideInfo();
  // Shows the info area with the current implant's texts (nothing inside without an implant).
  void RefreshInfo();

 public Q_SLOTS:
  void showChangeMeasurementDialog();

 private:
  QString company_, implant_, size_;
  QLabel* image_ = nullptr;
  QLabel* firstText_ = nullptr;
  QLabel* secondText_ = nullptr;
  TClickLabel* infoArea_ = nullptr;
  TClickLabel* infoLabel_ = nullptr;
};
