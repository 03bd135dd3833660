#pragma once

// One of our read streams as TagLib reads files, with a budget: once that many bytes were read the
// stream reads as ended. TagLib searches the files of some formats whole for a marker it misses;
// the budget bounds that search whatever the file. Internal to platform/media.

#include <taglib/tiostream.h>

#include <cstdint>
#include <string>

#include "base/Streams.h"

class TTagLibStream : public TagLib::IOStream {
 public:
  // stream must outlive this object; name is the file's path (TagLib picks the format from its
  // extension).
  TTagLibStream(TStream& stream, std::string name, std::int64_t budget);

  TagLib::FileName name() const override { return name_.c_str(); }
  TagLib::ByteVector readBlock(unsigned long length) override;
  // Read only: writing changes nothing.
  void writeBlock(const TagLib::ByteVector&) override {}
  void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
  void removeBlock(unsigned long, unsigned long) override {}
  bool readOnly() const override { return true; }
  bool isOpen() const override { return true; }
  void seek(long offset, Position from = Beginning) override;
  long tell() const override { return long(position_); }
  long length() override { return long(stream_.Size()); }
  void truncate(long) override {}

 private:
  TStream& stream_;
  std::string name_;
  std::int64_t left_;
  std::int64_t position_ = 0;
};
