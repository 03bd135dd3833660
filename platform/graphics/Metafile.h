#pragma once

// The metafile graphic of the picture objects: an enhanced metafile (EMF) or a placeable Windows
// metafile (WMF), known by its header; the drawing records are not played.

#include "graphics/Picture.h"

class TMetafile : public TGraphic {
 public:
  // The picture frame in pixels at 96 pixels per inch.
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // True for an enhanced metafile, false for a Windows metafile.
  bool Enhanced() const { return enhanced_; }

  // Reads the header. An EMF needs its header record (type 1, the " EMF" signature, sizes that
  // fit); a WMF needs the placeable header (key 9AC6CDD7, a matching checksum, a units-per-inch
  // value above 0) followed by a metafile header of type 1 or 2. Anything else raises
  // EInvalidGraphic "Metafile is not valid", the metafile then unchanged.
  void LoadFromStream(TStream& stream) override;

 private:
  int width_ = 0;
  int height_ = 0;
  bool enhanced_ = false;
};
