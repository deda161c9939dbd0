// The threshold surface panel's controller: it seeds the panel from "Generate_Surface" (red,
// normal quality, 1000 by default, a stored threshold clamped into the volume), keeps the spin
// box and the slider equal with one highlight per change, and generates, recolours, exports and
// explains through its host.
#include "GlobalSettings.h"
#include "TColorButton.h"
#include "TGenerateSurfaceHost.h"
#include "TGenerateSurfaceToolBox.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>

#include <utility>
#include <vector>

namespace {

// Stands in for the real host by recording each request in call order, so tests check size() for
// how often something happened and back() for the latest arguments. Both requests that return a
// result report success.
struct FakeHost : TGenerateSurfaceHost {
  void SetThresholdHighlight(int low, int high) override { highlights.emplace_back(low, high); }
  // With VolumeScalarMax this fixes the range -1000 to 3000 that the tests expect as slider and
  // spin box limits and as clamp ends.
  int VolumeScalarMin() const override { return -1000; }
  int VolumeScalarMax() const override { return 3000; }
  bool GenerateThresholdSurface(int threshold, int qualityIndex, const QColor& colour) override {
    generated.push_back({threshold, qualityIndex, colour});
    return true;
  }
  bool ExportGeneratedSurface(const QString& path) override {
    exported.push_back(path);
    return true;
  }
  struct Generation {
    int threshold;
    int quality;
    QColor colour;
  };
  std::vector<std::pair<int, int>> highlights;
  std::vector<Generation> generated;
  std::vector<QString> exported;
};

class GenerateSurfaceToolBox : public ::testing::Test {
 protected:
  // Runs after the members are built but before any Prepare, so settings left by an earlier run
  // cannot replace the defaults.
  void SetUp() override {
    GlobalSettingsOpen();
    GlobalSettings()->remove("Generate_Surface");
    // The items must exist before Prepare, because a QComboBox without items cannot take an index.
    // Their order matters too: index 2 is the default and index 0 the finest.
    for (const char* item : {"Highest Quality", "High Quality", "Normal Quality", "Performance Quality"})
      quality.addItem(item);
  }
  // The chooser is reached without an object and outlives the box, so it is reset here; otherwise
  // a later test could call a lambda whose captured locals are gone.
  void TearDown() override {
    GlobalSettings()->remove("Generate_Surface");
    TGenerateSurfaceToolBox::SaveChooser() = nullptr;
  }
  // Left to each test rather than called in SetUp, so that a test can store settings before they
  // are read.
  void Prepare() { box.Prepare({&spin, &slider, &quality, &colour}); }

  // The application comes before the widgets.
  struct AppFirst {
    // Members are constructed in declaration order, so appFirst has to stay above the widgets: Qt
    // aborts when a QWidget is created without a QApplication.
    AppFirst() { vltest::App(); }
  } appFirst;
  FakeHost host;
  TGenerateSurfaceToolBox box{&host};
  QSpinBox spin;
  QSlider slider;
  QComboBox quality;
  TColorButton colour;
};

TEST_F(GenerateSurfaceToolBox, WithoutStoredValuesThePanelShowsRedNormalQualityAnd1000) {
  Prepare();
  EXPECT_EQ(colour.GetColor(), QColor(255, 0, 0, 255));
  EXPECT_EQ(quality.currentIndex(), 2);
  EXPECT_EQ(quality.currentText(), "Normal Quality");
  EXPECT_EQ(slider.minimum(), -1000);
  EXPECT_EQ(slider.maximum(), 3000);
  EXPECT_EQ(spin.minimum(), -1000);
  EXPECT_EQ(spin.maximum(), 3000);
  EXPECT_EQ(slider.value(), 1000);
  EXPECT_EQ(spin.value(), 1000);
  // Seeding happens before the connections: nothing was highlighted yet.
  EXPECT_TRUE(host.highlights.empty());
}

TEST_F(GenerateSurfaceToolBox, AStoredThresholdOutsideTheVolumeIsClampedToTheNearerEnd) {
  // Pairs of stored and shown values: 5000 lies above 3000 and becomes 3000, -5000 becomes -1000,
  // and 250 is inside the range and stays.
  const std::pair<int, int> cases[] = {{5000, 3000}, {-5000, -1000}, {250, 250}};
  for (const auto& [stored, shown] : cases) {
    SCOPED_TRACE(stored);
    WriteSettingInt("Generate_Surface", "Intensity", stored);
    // Fresh widgets and a fresh controller each round keep the previous round's value from passing
    // as the new one. The null entries show that Prepare works without a quality box or colour
    // button.
    QSpinBox ownSpin;
    QSlider ownSlider;
    TGenerateSurfaceToolBox own(&host);
    own.Prepare({&ownSpin, &ownSlider, nullptr, nullptr});
    EXPECT_EQ(ownSlider.value(), shown);
    EXPECT_EQ(ownSpin.value(), shown);
  }
  // Stored colour and quality come back too.
  WriteSettingInt("Generate_Surface", "Quality", 0);
  WriteSettingInt("Generate_Surface", "RED", 10);
  WriteSettingInt("Generate_Surface", "GREEN", 20);
  WriteSettingInt("Generate_Surface", "BLUE", 30);
  Prepare();
  EXPECT_EQ(quality.currentIndex(), 0);
  EXPECT_EQ(colour.GetColor(), QColor(10, 20, 30));
}

TEST_F(GenerateSurfaceToolBox, SpinBoxAndSliderStayEqualWithOneHighlightUpToTheVolumeTop) {
  Prepare();
  // Moving the slider also changes the spin box; if that echo were highlighted too, the count
  // below would be 2.
  slider.setValue(1500);
  EXPECT_EQ(spin.value(), 1500);
  ASSERT_EQ(host.highlights.size(), 1u);
  // The highlight reaches from the threshold to the volume's maximum, here 1500 to 3000.
  EXPECT_EQ(host.highlights.back(), std::make_pair(1500, 3000));
  spin.setValue(-200);
  EXPECT_EQ(slider.value(), -200);
  ASSERT_EQ(host.highlights.size(), 2u);
  EXPECT_EQ(host.highlights.back(), std::make_pair(-200, 3000));
  // At the volume's top only the top value is highlighted.
  slider.setValue(3000);
  EXPECT_EQ(host.highlights.back(), std::make_pair(3000, 3000));
  EXPECT_EQ(host.highlights.size(), 3u);
}

TEST_F(GenerateSurfaceToolBox, GenerateUsesThePanelsThresholdQualityAndColourAndStoresThem) {
  Prepare();
  slider.setValue(700);
  quality.setCurrentIndex(3);
  colour.SetColor(QColor(0, 128, 255));
  // Emitted after SetColor, so a slot that reads the button finds the new colour.
  emit colour.clicked(false);  // what the button emits after its colour dialog
  box.GenerateSurface();
  ASSERT_EQ(host.generated.size(), 1u);
  EXPECT_EQ(host.generated[0].threshold, 700);
  EXPECT_EQ(host.generated[0].quality, 3);
  EXPECT_EQ(host.generated[0].colour, QColor(0, 128, 255));
  // The fallback -1 differs from every expected value, so a missing key fails the check; a
  // fallback of 0 would hide a missing RED.
  EXPECT_EQ(ReadSettingInt("Generate_Surface", "Quality", -1), 3);
  EXPECT_EQ(ReadSettingInt("Generate_Surface", "RED", -1), 0);
  EXPECT_EQ(ReadSettingInt("Generate_Surface", "GREEN", -1), 128);
  EXPECT_EQ(ReadSettingInt("Generate_Surface", "BLUE", -1), 255);
}

TEST_F(GenerateSurfaceToolBox, ExportAsksForAnStlFileAndHelpExplainsTheThreshold) {
  Prepare();
  QString title, filter;
  QString answer = "/tmp/out/surface";
  // Captures by reference, so changing answer later changes what this same chooser returns.
  TGenerateSurfaceToolBox::SaveChooser() = [&](QWidget*, const QString& t, const QString&, const QString& f) {
    title = t;
    filter = f;
    return answer;
  };
  box.ExportSurface();
  EXPECT_EQ(title, "Export Surface");
  EXPECT_EQ(filter, "STL File (*.stl)");
  ASSERT_EQ(host.exported.size(), 1u);
  // The chosen path had no suffix, so the controller added ".stl" before calling the host.
  EXPECT_EQ(host.exported[0], "/tmp/out/surface.stl");
  // An empty path must not reach the host, so the export count stays at 1.
  answer.clear();  // cancelled
  box.ExportSurface();
  EXPECT_EQ(host.exported.size(), 1u);

  // Created just before Help, so the single message counted below comes from that call.
  vltest::MessageRecorder boxes;
  box.Help();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Generate Surface");
  EXPECT_TRUE(boxes.Messages()[0].text.startsWith("Surface will be generated for the region"));
}

}  // namespace
