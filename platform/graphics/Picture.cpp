/*
 * Picks a graphic class by the file name's extension and lets a new object of that class read the
 * file through its own LoadFromStream. The extension alone decides: the content is not used to try
 * another class.
 */
#include "graphics/Picture.h"

#include <array>

#include "base/AsciiText.h"
#include "base/Exceptions.h"
#include "base/FileUtils.h"
#include "base/Format.h"
#include "base/Streams.h"
#include "graphics/JpegImage.h"
#include "graphics/Metafile.h"
#include "graphics/QtImage.h"

namespace {

template <typename Graphic>
std::unique_ptr<TGraphic> make() {
  return std::make_unique<Graphic>();
}

// One row of the table; make gives every class the same function type, so a plain pointer can
// create any of them.
struct GraphicClass {
  const char* extension;
  std::unique_ptr<TGraphic> (*create)();
};

// The graphic classes registered in the program.
constexpr std::array<GraphicClass, 6> kGraphicClasses = {{
    {"bmp", make<TBitmap>},
    {"ico", make<TIcon>},
    {"emf", make<TMetafile>},
    {"wmf", make<TMetafile>},
    {"jpg", make<TJPEGImage>},
    {"jpeg", make<TJPEGImage>},
}};

// The extension of the file name, without its ".": empty when the name has none.
std::string extensionOf(const std::string& fileName) {
  const std::string extension = ExtractFileExt(fileName);
  // The extension comes with its dot, so ".jpg" becomes "jpg"; substr(1) on an empty string would
  // throw.
  return extension.empty() ? extension : extension.substr(1);
}

}  // namespace

void TGraphic::LoadFromFile(const std::string& fileName) {
  const auto file = TFileStream::OpenRead(fileName);
  LoadFromStream(*file);
}

void TPicture::LoadFromFile(const std::string& fileName) {
  const std::string extension = extensionOf(fileName);
  for (const GraphicClass& graphicClass : kGraphicClasses) {
    if (CompareText(extension, graphicClass.extension) != 0) continue;
    std::unique_ptr<TGraphic> graphic = graphicClass.create();
    graphic->LoadFromFile(fileName);
    // Reached only when the load raised nothing; until then the old graphic stays held, and this
    // assignment frees it.
    graphic_ = std::move(graphic);
    return;
  }
  throw EInvalidGraphic(
      Format("Unknown picture file extension (.%s)", QuotedInput(extension).c_str()));
}
