#pragma once

// The global atom table as data: entries, the operations on them and the table file's bytes.
// Pure functions; GlobalAtoms keeps the table in a file and locks it around every change.
//
// File layout (little-endian): "QMAT", u32 entry count, then per entry u16 atom, u32 reference
// count, the name's length, the name's bytes. A length of 1 to 255 is one byte; a longer one is a
// zero byte and a u16, so that a table of short names keeps the bytes older readers know, and
// older readers refuse a long name (a zero length) rather than misread it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr std::uint16_t kFirstStringAtom = 0xC000;
constexpr std::uint16_t kLastStringAtom = 0xFFFF;
// A Linux path and its leading blank; the 255 of the platform this stands in for is not needed.
constexpr size_t kMaxAtomNameLength = 4096;

struct TAtomEntry {
  std::uint16_t Atom;
  std::uint32_t References;  // at least 1
  std::string Name;          // 1 to kMaxAtomNameLength bytes, no zero byte

  bool operator==(const TAtomEntry& other) const {
    return Atom == other.Atom && References == other.References && Name == other.Name;
  }
};

using TAtomTable = std::vector<TAtomEntry>;

// Reads a table file. Returns nullopt for any bytes that are not exactly a table as written by
// WriteAtomTable: wrong tag, truncated or trailing bytes, an atom outside 0xC000..0xFFFF, a zero
// reference count, an empty name, one longer than kMaxAtomNameLength or holding a zero byte, a
// length not in its shortest form, a name or atom given twice.
std::optional<TAtomTable> ReadAtomTable(const std::string& bytes);

// The file bytes of a table.
std::string WriteAtomTable(const TAtomTable& table);

// Adds a reference to the entry named name (exact bytes) or creates it with the lowest free atom.
// Returns the atom, or 0 when name is not 1 to kMaxAtomNameLength bytes without a zero byte or all
// atoms are taken.
std::uint16_t AddAtom(TAtomTable& table, const std::string& name);

// Drops one reference to atom, removing the entry at the last one. False when atom is unknown.
bool DeleteAtom(TAtomTable& table, std::uint16_t atom);

// The entry of atom, or null when unknown. The pointer lives until the table changes.
const TAtomEntry* FindAtom(const TAtomTable& table, std::uint16_t atom);
