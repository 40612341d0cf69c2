// Pictures of the view as files: PNG with the pixels of the window's drawing area, SVG as
// vector shapes, and the font and the Qt application that drawing text needs.
#include "image/picture_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageWriter>
#include <memory>
#include <string_view>

#include "image/image_canvas.h"
#include "model/file_error.h"
#include "model/file_io.h"
#include "view/view_commands.h"

QFont PictureFont() {
  QFont font;
  font.setFamilies({"DejaVu Sans"});
  font.setPixelSize(11);
  font.setBold(false);
  font.setStretch(QFont::SemiCondensed);
  return font;
}

SvgCanvas::Measure MeasureIn(const QFont& font) {
  QFont pixelFont = font;
  pixelFont.setStyleStrategy(QFont::NoAntialias);
  return [metrics = QFontMetrics(pixelFont)](std::string_view text) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return SvgCanvas::TextBox{metrics.horizontalAdvance(s), metrics.height(), metrics.ascent()};
  };
}

namespace {

QtMessageHandler qtMessages = nullptr;

// A tool that draws offscreen has no use for a runtime folder; Qt's note that it lacks one is
// noise on the terminal.
void QuietAboutRuntimeFolder(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
  if (message.startsWith("QStandardPaths:")) return;
  if (qtMessages) qtMessages(type, context, message);
}

}  // namespace

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "orvendel-sim";
  static char* argv[] = {name, nullptr};
  qtMessages = qInstallMessageHandler(QuietAboutRuntimeFolder);
  static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

QImage PicturePixels(Model m, const PictureSetup& s) {
  EnsureGuiApplication();
  QImageCanvas canvas(PictureFont());
  canvas.Resize(s.width, s.height, Qt::black);
  const ViewState v = PrepareView(m, s);
  RedrawView(m, canvas, v);
  return canvas.Image();
}

std::string PictureSvg(Model m, const PictureSetup& s) {
  EnsureGuiApplication();
  SvgCanvas canvas(s.width, s.height, MeasureIn(PictureFont()));
  const ViewState v = PrepareView(m, s);
  RedrawView(m, canvas, v);
  return canvas.Document();
}

QByteArray EncodePng(const QImage& image, const std::string& name) {
  // Encoded whole first, then saved as every other file is: a QSaveFile was committed while
  // Qt's writer still held the bytes, so a full disk emptied the old picture and said nothing.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image))
    throw FileError("Cannot write file \"" + name + "\": " + writer.errorString().toStdString(),
                    false);
  return png;
}

void SavePng(const QImage& image, const std::string& name) {
  const QByteArray png = EncodePng(image, name);
  WriteFileAtomically(name,
                      std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}
