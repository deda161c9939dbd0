// vl_icons: renders the planner's button pictures from their line drawings.
//
//   vl_icons <list> <drawings folder> <output folder>
//
// Each line of the list names a drawing, the picture file to write below the output folder, its
// size in pixels and the line colour, which replaces the drawing's white.  Fails (exit 1, with the
// line) on a drawing that cannot be read or renders nothing, so no button ships blank.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

namespace {

bool HasOpaquePixels(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 128) return true;
  return false;
}

int Fail(const QString& text) {
  std::fprintf(stderr, "vl_icons: %s\n", qPrintable(text));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Rendering needs no screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 4) return Fail("usage: vl_icons <list> <drawings folder> <output folder>");
  const QDir drawings(QString::fromLocal8Bit(argv[2]));
  const QDir output(QString::fromLocal8Bit(argv[3]));

  QFile list(QString::fromLocal8Bit(argv[1]));
  if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) return Fail("cannot read " + list.fileName());
  QTextStream in(&list);
  int lineNumber = 0;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    ++lineNumber;
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QStringList f = line.split(' ', Qt::SkipEmptyParts);
    bool sizeOk = false;
    const int size = f.value(2).toInt(&sizeOk);
    if (f.size() != 4 || !sizeOk || size <= 0 || size > 512)
      return Fail(QString("line %1: expected <drawing> <file> <size> <colour>: %2").arg(lineNumber).arg(line));

    QFile svg(drawings.filePath(f[0] + ".svg"));
    if (!svg.open(QIODevice::ReadOnly)) return Fail(QString("line %1: cannot read %2").arg(lineNumber).arg(svg.fileName()));
    QByteArray text = svg.readAll();
    text.replace("#FFFFFF", f[3].toLatin1());
    // Small pictures get bolder lines, so a line keeps about two solid pixels across.
    if (size <= 24) text.replace("stroke-width=\"1.8\"", "stroke-width=\"2.2\"");
    QSvgRenderer renderer(text);
    if (!renderer.isValid()) return Fail(QString("line %1: %2 is not a drawing").arg(lineNumber).arg(svg.fileName()));

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      renderer.render(&painter, QRectF(0, 0, size, size));
    }
    if (!HasOpaquePixels(image)) return Fail(QString("line %1: %2 renders blank").arg(lineNumber).arg(f[0]));
    const QString target = output.filePath(f[1]);
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!image.save(target, "PNG")) return Fail(QString("line %1: cannot write %2").arg(lineNumber).arg(target));
  }
  return 0;
}
