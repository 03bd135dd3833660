/*
 * Turns the atom table into file bytes and back, and finds, adds and drops entries in the
 * in-memory vector. Reading is strict: one bad field rejects the whole input, so a table that was
 * read has unique names and atoms. AddAtom relies on the atoms' range when it indexes by them.
 * Nothing is kept between calls; the caller holds the table.
 */
#include "winapi/AtomTable.h"

#include <algorithm>
#include <set>

#include "base/ByteOrder.h"

namespace {

const std::string kTag = "QMAT";
constexpr size_t kAtomCount = kLastStringAtom - kFirstStringAtom + 1;
// Lengths above this one take the zero byte and a u16.
constexpr size_t kMaxShortLength = 255;

bool isValidName(const std::string& name) {
  return !name.empty() && name.size() <= kMaxAtomNameLength && name.find('\0') == std::string::npos;
}

// Reads forward over a string it does not own, which must outlive the reader. A read that fails
// leaves position_ where it was.
class ByteReader {
 public:
  explicit ByteReader(const std::string& bytes) : bytes_(bytes) {}

  bool atEnd() const { return position_ == bytes_.size(); }

  // A little-endian number of sizeof(Unsigned) bytes.
  template <typename Unsigned>
  bool read(std::uint32_t& value) {
    // position_ never exceeds the size, so this unsigned subtraction cannot wrap.
    if (bytes_.size() - position_ < sizeof(Unsigned)) return false;
    value = ReadLittleEndian<Unsigned>(bytes_.data() + position_);
    position_ += sizeof(Unsigned);
    return true;
  }

  bool readText(size_t count, std::string& text) {
    if (bytes_.size() - position_ < count) return false;
    text = bytes_.substr(position_, count);
    position_ += count;
    return true;
  }

 private:
  const std::string& bytes_;
  size_t position_ = 0;
};

}  // namespace

std::optional<TAtomTable> ReadAtomTable(const std::string& bytes) {
  ByteReader reader(bytes);
  std::string tag;
  std::uint32_t count;
  if (!reader.readText(kTag.size(), tag) || tag != kTag || !reader.read<std::uint32_t>(count) ||
      count > kAtomCount)
    return std::nullopt;
  TAtomTable table;
  std::set<std::uint16_t> atoms;
  std::set<std::string> names;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t atom, references, length;
    TAtomEntry entry;
    if (!reader.read<std::uint16_t>(atom) || !reader.read<std::uint32_t>(references) ||
        !reader.read<std::uint8_t>(length))
      return std::nullopt;
    // A zero byte announces a u16, read into the same variable. The bytes 00 2C 01 give 300; 00 C8
    // 00 gives 200 and is refused, because 200 fits the one-byte form.
    if (length == 0 && (!reader.read<std::uint16_t>(length) || length <= kMaxShortLength))
      return std::nullopt;
    if (!reader.readText(length, entry.Name)) return std::nullopt;
    // atom needs no upper check, since a u16 ends at kLastStringAtom. For a value already in the
    // set, insert returns false in second.
    if (atom < kFirstStringAtom || references == 0 || !isValidName(entry.Name) ||
        !atoms.insert(static_cast<std::uint16_t>(atom)).second || !names.insert(entry.Name).second)
      return std::nullopt;
    entry.Atom = static_cast<std::uint16_t>(atom);
    entry.References = references;
    table.push_back(std::move(entry));
  }
  if (!reader.atEnd()) return std::nullopt;
  return table;
}

std::string WriteAtomTable(const TAtomTable& table) {
  std::string bytes = kTag;
  AppendLittleEndian(bytes, static_cast<std::uint32_t>(table.size()), 4);
  for (const TAtomEntry& entry : table) {
    AppendLittleEndian(bytes, entry.Atom, 2);
    AppendLittleEndian(bytes, entry.References, 4);
    if (entry.Name.size() > kMaxShortLength) {
      bytes += '\0';
      AppendLittleEndian(bytes, static_cast<std::uint32_t>(entry.Name.size()), 2);
    } else {
      AppendLittleEndian(bytes, static_cast<std::uint32_t>(entry.Name.size()), 1);
    }
    bytes += entry.Name;
  }
  return bytes;
}

std::uint16_t AddAtom(TAtomTable& table, const std::string& name) {
  if (!isValidName(name)) return 0;
  const auto named =
      std::find_if(table.begin(), table.end(), [&](const TAtomEntry& e) { return e.Name == name; });
  if (named != table.end()) {
    // A full count refuses the reference, as wrapping to 0 would break the rule of at least one.
    if (named->References == UINT32_MAX) return 0;
    ++named->References;
    return named->Atom;
  }
  // Slots are offsets from kFirstStringAtom, so every entry's atom must be at or above it. With
  // 0xC000 and 0xC002 in use, the first free offset is 1 and the new atom 0xC001.
  std::vector<bool> taken(kAtomCount, false);
  for (const TAtomEntry& entry : table) taken[entry.Atom - kFirstStringAtom] = true;
  const auto firstFree = std::find(taken.begin(), taken.end(), false);
  if (firstFree == taken.end()) return 0;
  const auto atom = static_cast<std::uint16_t>(kFirstStringAtom + (firstFree - taken.begin()));
  table.push_back({atom, 1, name});
  return atom;
}

bool DeleteAtom(TAtomTable& table, std::uint16_t atom) {
  const auto found =
      std::find_if(table.begin(), table.end(), [&](const TAtomEntry& e) { return e.Atom == atom; });
  if (found == table.end()) return false;
  // Erasing frees the number, so a later AddAtom can give the same atom to another name.
  if (--found->References == 0) table.erase(found);
  return true;
}

const TAtomEntry* FindAtom(const TAtomTable& table, std::uint16_t atom) {
  const auto found =
      std::find_if(table.begin(), table.end(), [&](const TAtomEntry& e) { return e.Atom == atom; });
  return found == table.end() ? nullptr : &*found;
}
