#pragma once

// The frame-ID table: one ordinal per known kind of ID3v2 frame, with its three-character ID of
// version 2.2 and its four-character ID of versions 2.3 and 2.4, and the lookup from an ID read
// from a tag to that ordinal. Any bytes may be looked up: what is not in the table gives 0.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/StringList.h"

// The frame ordinal: the row of FrameIdTable, named after the frame's four-character ID (the
// three-character one for the kinds that only version 2.2 knows). fkUnknown (0) is a frame kind
// that is not in the table. The ordinals are fixed: the tag reader dispatches on them.
enum TTagID3FrameKind : std::uint8_t {
  fkUnknown,
  fkAENC,
  fkAPIC,
  fkASPI,
  fkCOMM,
  fkCOMR,
  fkENCR,
  fkEQU2,
  fkEQUA,
  fkETCO,
  fkGEOB,
  fkGRID,
  fkIPLS,
  fkLINK,
  fkMCDI,
  fkMLLT,
  fkOWNE,
  fkPRIV,
  fkPCNT,
  fkPOPM,
  fkPOSS,
  fkRBUF,
  fkRVA2,
  fkRVAD,
  fkRVRB,
  fkSEEK,
  fkSIGN,
  fkSYLT,
  fkSYTC,
  fkTALB,
  fkTBPM,
  fkTCOM,
  fkTCON,
  fkTCOP,
  fkTDAT,
  fkTDEN,
  fkTDLY,
  fkTDOR,
  fkTDRC,
  fkTDRL,
  fkTDTG,
  fkTIPL,
  fkTENC,
  fkTEXT,
  fkTFLT,
  fkTIME,
  fkTIT1,
  fkTIT2,
  fkTIT3,
  fkTKEY,
  fkTLAN,
  fkTLEN,
  fkTMCL,
  fkTMED,
  fkTMOO,
  fkTOAL,
  fkTOFN,
  fkTOLY,
  fkTOPE,
  fkTORY,
  fkTOWN,
  fkTPE1,
  fkTPE2,
  fkTPE3,
  fkTPE4,
  fkTPOS,
  fkTPRO,
  fkTPUB,
  fkTRCK,
  fkTRDA,
  fkTRSN,
  fkTRSO,
  fkTSIZ,
  fkTSOA,
  fkTSOP,
  fkTSOT,
  fkTSRC,
  fkTSSE,
  fkTSST,
  fkTXXX,
  fkTYER,
  fkUFID,
  fkUSER,
  fkUSLT,
  fkWCOM,
  fkWCOP,
  fkWOAF,
  fkWOAR,
  fkWOAS,
  fkWORS,
  fkWPAY,
  fkWPUB,
  fkWXXX,
  fkCRM,
  fkCDM
};

struct TFrameIdRecord {
  std::string_view ShortId;  // version 2.2 ID, 3 characters; empty when the kind has none
  std::string_view LongId;   // version 2.3/2.4 ID, 4 characters; empty when the kind has none
};

constexpr int FrameIdCount = fkCDM + 1;

// Row i is the frame kind of ordinal i; row 0 holds no ID. No ID stands twice in either column,
// also when letter case is ignored.
extern const std::array<TFrameIdRecord, FrameIdCount> FrameIdTable;

// The two lookup lists, each built from its column of FrameIdTable at its first use, then kept.
class TTagID3TermFinder {
 public:
  // The ordinal of a four-character (three-character) ID, letter case ignored by ASCII rules;
  // fkUnknown when the list holds no such ID.
  TTagID3FrameKind FindLongId(std::string_view id);
  TTagID3FrameKind FindShortId(std::string_view id);

  // Build the respective list unless it exists already.
  void BuildLongIdList();
  void BuildShortIdList();

 private:
  static TTagID3FrameKind find(const TStringList& list, std::string_view id);

  std::unique_ptr<TStringList> longIds_;   // null until built
  std::unique_ptr<TStringList> shortIds_;  // null until built
};

// The one shared finder, created at the first call and kept until the program ends. Not guarded
// against other threads: tags are read on the user-interface thread only.
TTagID3TermFinder& TermFinder();

// The ordinal of the frame kind that id names: a 3-character id among the version 2.2 IDs, a
// 4-character one among the version 2.3/2.4 IDs, letter case ignored. fkUnknown for an id not in
// the table and for every other length, the empty id included.
TTagID3FrameKind FrameIdFromString(std::string_view id);
