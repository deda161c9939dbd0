#pragma once
// A private browser data folder for the liability form: liability.ini with two info sets (one
// whose centre name and notes carry markup and a line break, with a logo of its own) and the
// browser's KelmoOpen.ini.

#include <QColor>
#include <QImage>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

namespace vltest::liability {

constexpr const char* kMarkupCentre = "Doe & <b>Co";

class LiabilityFolder {
 public:
  LiabilityFolder() {
    QImage logo(300, 100, QImage::Format_RGB32);
    logo.fill(QColor(200, 30, 30));
    logo.save(LogoPath());
    QSettings sets(Path() + "liability.ini", QSettings::IniFormat);
    sets.setValue("Alpha Center/Name", kMarkupCentre);
    sets.setValue("Alpha Center/Address", "12 Harbour Road, Springfield");
    sets.setValue("Alpha Center/Telephone", "555 0100");
    sets.setValue("Alpha Center/Fax", "555 0101");
    sets.setValue("Alpha Center/Web", "www.doe.example");
    sets.setValue("Alpha Center/Email", "lab@doe.example");
    sets.setValue("Alpha Center/Notes", "First line\nSecond line");
    sets.setValue("Alpha Center/Link", "https://upload.doe.example");
    sets.setValue("Alpha Center/Pixmap", LogoPath());
    sets.setValue("Beta/Name", "Beta Lab");
  }
  QString Path() const { return dir_.path() + "/"; }
  QString LogoPath() const { return Path() + "logo.png"; }
  QVariant BrowserValue(const QString& key) const {
    return QSettings(Path() + "KelmoOpen.ini", QSettings::IniFormat).value(key);
  }
  void SetBrowserValue(const QString& key, const QVariant& value) const {
    QSettings(Path() + "KelmoOpen.ini", QSettings::IniFormat).setValue(key, value);
  }

 private:
  QTemporaryDir dir_;
};

}  // namespace vltest::liability
