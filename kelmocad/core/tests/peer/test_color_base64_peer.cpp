// Array elements and colours against independent tools: coreutils' base64 encodes the same bytes
// our writers encode and decodes what they wrote; python3's colorsys converts HSV as we do.
#include "xColor.h"
#include "xSerialize.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The tool's standard output for the given input; empty when it could not run.
QByteArray RunTool(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
  QProcess process;
  process.start(program, arguments);
  // A missing program ends here with an empty result, so the callers can tell that the tool did
  // not run from their own checks on emptiness or line count.
  if (!process.waitForStarted(10000)) return {};
  process.write(input);
  // base64 reads its input up to end of file, which it sees only once this channel is closed.
  // Without this call the wait below would run into its 30 s limit.
  process.closeWriteChannel();
  // Output of a run that ended with a non-zero code is dropped, so a partial result is never
  // compared.
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  return process.readAllStandardOutput();
}

// -w 0 switches off line wrapping, so the result compares directly with the unbroken text of an
// element.
QByteArray Base64Of(const QByteArray& bytes) { return RunTool("base64", {"-w", "0"}, bytes).trimmed(); }

}  // namespace

TEST(ArrayElementPeer, WritersMatchCoreutils) {
  QDomDocument doc;
  QDomElement root = doc.createElement("R");
  doc.appendChild(root);
  const float color[3] = {1.0f, 0.5f, 0.0f};
  const double one = 1.0;
  const std::uint8_t flag = 1;
  // -2 fills the high bytes with ones and 2^40 does not fit in 32 bits, so cutting an offset down
  // to 32 bits would show.
  const std::int64_t offsets[2] = {-2, 1LL << 40};
  struct Case {
    QDomElement element;
    QByteArray raw;
    const char* expected;
  };
  // The raw bytes are the values as they lie in memory, and the literals spell out little-endian
  // order: 1.0f is 00 00 80 3F, which begins "AACAPw". The lengths cover each padding: 12 bytes
  // need none, 8 bytes one "=", a single byte two. A null literal leaves the tool as the only
  // reference.
  const Case cases[] = {
      {xSerialize::WriteArray32(doc, root, "Color", color, 3), QByteArray(reinterpret_cast<const char*>(color), 12),
       "AACAPwAAAD8AAAAA"},
      {xSerialize::WriteArray64(doc, root, "Opacity", &one, 1), QByteArray(reinterpret_cast<const char*>(&one), 8),
       "AAAAAAAA8D8="},
      {xSerialize::WriteBytes(doc, root, "Visible", &flag, 1), QByteArray(1, '\1'), "AQ=="},
      {xSerialize::WriteArray64(doc, root, "Offsets", offsets, 2),
       QByteArray(reinterpret_cast<const char*>(offsets), 16), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element.tagName().toStdString());
    const QByteArray peer = Base64Of(c.raw);
    ASSERT_FALSE(peer.isEmpty()) << "coreutils base64 did not run";
    EXPECT_EQ(c.element.text().toLatin1(), peer);
    if (c.expected) {
      EXPECT_EQ(peer, QByteArray(c.expected));
    }
    EXPECT_EQ(RunTool("base64", {"-d"}, c.element.text().toLatin1()), c.raw);
  }
  // Size counts elements, not bytes: 3 floats, though they take 12 bytes.
  EXPECT_EQ(cases[0].element.attribute("Size"), "3");
}

TEST(ArrayElementPeer, WrappedPeerOutputReadsBack) {
  // coreutils wraps long output every 76 characters; the reader skips the line breaks.
  QByteArray raw;
  // 40 doubles are 320 bytes, or 428 base64 characters: five full lines of 76 and a last one of
  // 48.
  for (int i = 0; i < 40; ++i) {
    const double value = i * 0.25;
    raw.append(reinterpret_cast<const char*>(&value), 8);
  }
  const QByteArray wrapped = RunTool("base64", {}, raw);
  ASSERT_TRUE(wrapped.contains('\n'));
  QDomDocument doc;
  QDomElement element = doc.createElement("Points");
  element.appendChild(doc.createTextNode(QString::fromLatin1(wrapped)));
  double values[40] = {};
  ASSERT_TRUE(xSerialize::ReadValues(element, values, 40, 8));
  // The last value, 9.75, lies in the last wrapped line, so it is right only if the breaks before
  // it were skipped.
  EXPECT_EQ(values[39], 39 * 0.25);
}

TEST(ColorPeer, HsvMatchesColorsys) {
  QStringList hues;
  std::vector<float> h;
  // Both ends are included: hue 1 must wrap round to the same red as hue 0.
  for (int i = 0; i <= 40; ++i) h.push_back(i / 40.0f);
  for (const float s : {0.0f, 0.3f, 1.0f})
    for (const float v : {0.2f, 1.0f}) {
      QString script = "import colorsys\nfor h in [";
      // Nine significant digits are enough to carry a float through text unchanged, so python
      // computes with the same hue.
      for (const float x : h) script += QString::number(double(x), 'g', 9) + ",";
      script += QString("]:\n print(*colorsys.hsv_to_rgb(h, %1, %2))\n").arg(double(s), 0, 'g', 9).arg(double(v), 0, 'g', 9);
      const QList<QByteArray> lines = RunTool("python3", {"-c", script}).trimmed().split('\n');
      // One run prints a line for each of the 41 hues. Empty output still splits into one empty
      // item, so a failed run gives 1 line and stops here.
      ASSERT_EQ(lines.size(), int(h.size())) << "python3 did not run";
      for (size_t i = 0; i < h.size(); ++i) {
        const QList<QByteArray> rgb = lines[int(i)].split(' ');
        ASSERT_EQ(rgb.size(), 3);
        const xColor ours = HsvToRgb(h[i], s, v, 1);
        SCOPED_TRACE(testing::Message() << "h " << h[i] << " s " << s << " v " << v);
        EXPECT_NEAR(ours.r, rgb[0].toDouble(), 1e-5);
        EXPECT_NEAR(ours.g, rgb[1].toDouble(), 1e-5);
        EXPECT_NEAR(ours.b, rgb[2].toDouble(), 1e-5);
      }
    }
}
