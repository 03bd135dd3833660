/*
 * Copies the rest of the stream into memory and has Qt decode it in full, which proves the image
 * readable before its size is stored.
 */
#include "graphics/QtImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <limits>

#include "base/Exceptions.h"
#include "base/Streams.h"
#include "base/TextCodec.h"

void TQtImage::LoadFromStream(TStream& stream) {
  const std::int64_t rest = stream.Size() - stream.Position();
  if (rest > std::numeric_limits<int>::max()) throw EInvalidGraphic("Image is too large");
  QByteArray bytes(static_cast<qsizetype>(rest > 0 ? rest : 0), Qt::Uninitialized);
  // Cut to the bytes really read, so that no uninitialized tail reaches the decoder.
  bytes.resize(static_cast<qsizetype>(stream.Read(bytes.data(), bytes.size())));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format_);
  // Otherwise Qt could choose another format from the content.
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read();
  if (image.isNull()) throw EInvalidGraphic(QStringToAnsi(reader.errorString()));
  width_ = image.width();
  height_ = image.height();
}
