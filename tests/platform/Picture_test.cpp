#include "graphics/Picture.h"

#include <gtest/gtest.h>

#include <functional>

#include "TempDir.h"
#include "TestImages.h"
#include "base/Exceptions.h"
#include "graphics/JpegImage.h"
#include "graphics/Metafile.h"
#include "graphics/QtImage.h"

namespace {

struct Loaded {
  const char* name;
  std::string bytes;
  int width;
  int height;
  std::function<bool(const TGraphic*)> isExpectedClass;
};

template <typename Graphic>
std::function<bool(const TGraphic*)> classIs() {
  return [](const TGraphic* graphic) { return dynamic_cast<const Graphic*>(graphic) != nullptr; };
}

}  // namespace

// Each registered extension, in any letter case, loads its file into a graphic of its class
// with the size its header gives.
TEST(Picture, LoadsEachRegisteredExtensionIntoItsClass) {
  const Loaded cases[] = {
      {"cover.jpg", TinyColourJpeg(), 6, 4, classIs<TJPEGImage>()},
      {"cover.JPEG", TinyColourJpeg(), 6, 4, classIs<TJPEGImage>()},
      {"cover.bmp", TinyBitmap(), 3, 2, classIs<TBitmap>()},
      {"cover.Ico", TinyIcon(), 2, 2, classIs<TIcon>()},
      {"cover.emf", TinyEnhancedMetafile(), 96, 48, classIs<TMetafile>()},
      {"cover.wmf", TinyWindowsMetafile(), 96, 48, classIs<TMetafile>()},
  };
  const TempDir folder;
  for (const Loaded& loaded : cases) {
    SCOPED_TRACE(loaded.name);
    TPicture picture;
    picture.LoadFromFile(folder.write(loaded.name, loaded.bytes));
    ASSERT_FALSE(picture.Empty());
    EXPECT_TRUE(loaded.isExpectedClass(picture.Graphic()));
    EXPECT_EQ(picture.Graphic()->Width(), loaded.width);
    EXPECT_EQ(picture.Graphic()->Height(), loaded.height);
  }
}

// The JPEG header tells a grey-level image from a colour one; a metafile tells EMF from WMF.
TEST(Picture, HeadersTellTheKindOfImage) {
  const TempDir folder;
  TJPEGImage grey, colour;
  grey.LoadFromFile(folder.write("grey.jpg", TinyGreyJpeg()));
  colour.LoadFromFile(folder.write("colour.jpg", TinyColourJpeg()));
  EXPECT_TRUE(grey.Grayscale());
  EXPECT_EQ(grey.Width(), 5);
  EXPECT_FALSE(colour.Grayscale());
  TMetafile enhanced, windows;
  enhanced.LoadFromFile(folder.write("a.emf", TinyEnhancedMetafile()));
  windows.LoadFromFile(folder.write("a.wmf", TinyWindowsMetafile()));
  EXPECT_TRUE(enhanced.Enhanced());
  EXPECT_FALSE(windows.Enhanced());
}

// A JPEG header read passes over the markers it does not need however long they are (an EXIF
// block of up to 60 KB here, within the buffer or beyond it), to the byte; a marker that runs past
// the end of the file leaves no header, which is a JPEG error.
TEST(Picture, JpegHeaderPassesOverLongMarkers) {
  const std::string jpeg = TinyColourJpeg();
  const auto app1 = [](size_t length) {
    return std::string{'\xFF', '\xE1', char(length >> 8), char(length & 0xFF)} +
           std::string(length - 2, 'e');
  };
  const std::string soi = jpeg.substr(0, 2);
  const TempDir folder;
  for (const size_t length : {size_t(100), size_t(4000), size_t(60000)}) {
    SCOPED_TRACE(length);
    TJPEGImage image;
    image.LoadFromFile(folder.write("exif.jpg", soi + app1(length) + jpeg.substr(2)));
    EXPECT_EQ(image.Width(), 6);
    EXPECT_EQ(image.Height(), 4);
  }
  TJPEGImage cut;
  EXPECT_THROW(cut.LoadFromFile(folder.write("cut.jpg", soi + app1(60000).substr(0, 5000))), EJPEG);
  EXPECT_EQ(cut.Width(), 0);
}

// Bytes that their class rejects raise an invalid-graphic error (EJPEG for JPEG) and leave the
// picture's old graphic in place; an unregistered extension raises EInvalidGraphic.
TEST(Picture, RejectedFilesRaiseInvalidGraphicAndKeepTheOldGraphic) {
  const TempDir folder;
  std::string brokenMetafile = TinyWindowsMetafile();
  brokenMetafile[20] ^= 1;  // checksum
  const struct {
    const char* name;
    std::string bytes;
    bool jpegError;
  } cases[] = {
      {"png.jpg", "\x89PNG\r\n\x1a\n", true},
      {"empty.jpg", "", true},
      {"cut.jpg", TinyColourJpeg().substr(0, 40), true},
      {"text.bmp", "not a bitmap", false},
      {"jpeg.ico", TinyColourJpeg(), false},
      {"bad.wmf", brokenMetafile, false},
      {"short.emf", TinyEnhancedMetafile().substr(0, 60), false},
      {"cover.png", "\x89PNG\r\n\x1a\n", false},
      {"cover", TinyColourJpeg(), false},
  };
  for (const auto& rejected : cases) {
    SCOPED_TRACE(rejected.name);
    TPicture picture;
    picture.LoadFromFile(folder.write("old.bmp", TinyBitmap()));
    const TGraphic* old = picture.Graphic();
    const std::string path = folder.write(rejected.name, rejected.bytes);
    try {
      picture.LoadFromFile(path);
      ADD_FAILURE() << "no error";
    } catch (const EJPEG&) {
      EXPECT_TRUE(rejected.jpegError);
    } catch (const EInvalidGraphic& error) {
      EXPECT_FALSE(rejected.jpegError) << error.Message;
    }
    EXPECT_EQ(picture.Graphic(), old);
  }
}

// An unknown extension names itself in the message; a missing file raises the file-open error,
// which is no invalid-graphic error.
TEST(Picture, MessagesOfUnknownExtensionAndMissingFile) {
  const TempDir folder;
  TPicture picture;
  try {
    picture.LoadFromFile(folder.write("cover.tif", "II*"));
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGraphic& error) {
    EXPECT_EQ(error.Message, "Unknown picture file extension (.tif)");
  }
  EXPECT_THROW(picture.LoadFromFile(folder.file("missing.jpg")), EFOpenError);
  EXPECT_TRUE(picture.Empty());
}
