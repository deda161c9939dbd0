// The interface fonts draw names in every script the study data brings: Latin-1 accents and, by
// the CJK fallback, Japanese and Chinese names, with a real glyph for each character (glyph 0 is
// the empty box of a font that lacks the character).
#include "FontSubstitutes.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QTextLayout>

namespace {

// The characters of the text the font leaves without a glyph.
int MissingGlyphs(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  int missing = 0;
  int drawn = 0;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    for (quint32 glyph : run.glyphIndexes()) {
      ++drawn;
      if (glyph == 0) ++missing;
    }
  }
  return drawn == 0 ? text.size() : missing;
}

TEST(FontSubstitutes, InterfaceFontsDrawLatinAndCjkNames) {
  vltest::App();
  ASSERT_NE(qobject_cast<QGuiApplication*>(QCoreApplication::instance()), nullptr);
  InstallFontSubstitutes();
  for (const char* family : {"Segoe UI", "Segoe UI Semibold", "Arial"}) {
    SCOPED_TRACE(family);
    for (const char* name : {u8"Müller^Zoë", u8"山田^太郎", u8"王^小明", u8"김^민준"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(MissingGlyphs(QFont(family), QString::fromUtf8(name)), 0);
    }
  }
}

}  // namespace
