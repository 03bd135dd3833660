#include "TagId3v2Types.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "base/AsciiText.h"

namespace {

// The frame-ID table row by row: version 2.2 ID, version 2.3/2.4 ID; the row number is the ordinal.
const std::pair<const char*, const char*> kRows[] = {
    {"", ""},        {"CRA", "AENC"}, {"PIC", "APIC"}, {"", "ASPI"},    {"COM", "COMM"},
    {"", "COMR"},    {"", "ENCR"},    {"", "EQU2"},    {"EQU", "EQUA"}, {"ETC", "ETCO"},
    {"GEO", "GEOB"}, {"", "GRID"},    {"IPL", "IPLS"}, {"LNK", "LINK"}, {"MCI", "MCDI"},
    {"MLL", "MLLT"}, {"", "OWNE"},    {"", "PRIV"},    {"CNT", "PCNT"}, {"POP", "POPM"},
    {"", "POSS"},    {"BUF", "RBUF"}, {"", "RVA2"},    {"RVA", "RVAD"}, {"REV", "RVRB"},
    {"", "SEEK"},    {"", "SIGN"},    {"SLT", "SYLT"}, {"STC", "SYTC"}, {"TAL", "TALB"},
    {"TBP", "TBPM"}, {"TCM", "TCOM"}, {"TCO", "TCON"}, {"TCR", "TCOP"}, {"TDA", "TDAT"},
    {"", "TDEN"},    {"TDY", "TDLY"}, {"", "TDOR"},    {"", "TDRC"},    {"", "TDRL"},
    {"", "TDTG"},    {"", "TIPL"},    {"TEN", "TENC"}, {"TXT", "TEXT"}, {"TFT", "TFLT"},
    {"TIM", "TIME"}, {"TT1", "TIT1"}, {"TT2", "TIT2"}, {"TT3", "TIT3"}, {"TKE", "TKEY"},
    {"TLA", "TLAN"}, {"TLE", "TLEN"}, {"", "TMCL"},    {"TMT", "TMED"}, {"", "TMOO"},
    {"TOT", "TOAL"}, {"TOF", "TOFN"}, {"TOL", "TOLY"}, {"TOA", "TOPE"}, {"TOR", "TORY"},
    {"", "TOWN"},    {"TP1", "TPE1"}, {"TP2", "TPE2"}, {"TP3", "TPE3"}, {"TP4", "TPE4"},
    {"TPA", "TPOS"}, {"", "TPRO"},    {"TPB", "TPUB"}, {"TRK", "TRCK"}, {"TRD", "TRDA"},
    {"TRN", "TRSN"}, {"TRO", "TRSO"}, {"TSI", "TSIZ"}, {"", "TSOA"},    {"", "TSOP"},
    {"", "TSOT"},    {"TRC", "TSRC"}, {"TSS", "TSSE"}, {"", "TSST"},    {"TXX", "TXXX"},
    {"TYE", "TYER"}, {"UFI", "UFID"}, {"", "USER"},    {"ULT", "USLT"}, {"WCM", "WCOM"},
    {"WCP", "WCOP"}, {"WAF", "WOAF"}, {"WAR", "WOAR"}, {"WAS", "WOAS"}, {"WRA", "WORS"},
    {"WPY", "WPAY"}, {"WPB", "WPUB"}, {"WXX", "WXXX"}, {"CRM", ""},     {"CDM", ""},
};

}  // namespace

// Every row of the table holds the IDs of its ordinal, and both IDs look up to that ordinal in any
// letter case.
TEST(TagId3v2Types, EveryRowLooksUpToItsOrdinal) {
  ASSERT_EQ(std::size(kRows), size_t(FrameIdCount));
  for (int ordinal = 0; ordinal < FrameIdCount; ++ordinal) {
    const auto& [shortId, longId] = kRows[ordinal];
    EXPECT_EQ(FrameIdTable[size_t(ordinal)].ShortId, shortId) << ordinal;
    EXPECT_EQ(FrameIdTable[size_t(ordinal)].LongId, longId) << ordinal;
    for (const std::string id : {shortId, longId}) {
      if (id.empty()) continue;
      EXPECT_EQ(FrameIdFromString(id), ordinal) << id;
      EXPECT_EQ(FrameIdFromString(AsciiLower(id)), ordinal) << id;
    }
  }
}

// The named ordinals match the table, including the two out-of-order kinds.
TEST(TagId3v2Types, NamedOrdinalsMatchTheTable) {
  // The ordinals are plain numbers, so an enumerator that shifts is caught even if the table
  // shifts with it.
  const struct {
    const char* id;
    TTagID3FrameKind kind;
    int ordinal;
  } cases[] = {{"TIT2", fkTIT2, 47}, {"TPE1", fkTPE1, 61}, {"TXXX", fkTXXX, 79},
               {"APIC", fkAPIC, 2},  {"AENC", fkAENC, 1},  {"WXXX", fkWXXX, 92},
               {"PRIV", fkPRIV, 17}, {"PCNT", fkPCNT, 18}, {"TIPL", fkTIPL, 41},
               {"TENC", fkTENC, 42}, {"TSST", fkTSST, 78}, {"Tit2", fkTIT2, 47},
               {"TT2", fkTIT2, 47},  {"TP1", fkTPE1, 61},  {"PIC", fkAPIC, 2},
               {"TSS", fkTSSE, 77},  {"CRM", fkCRM, 93},   {"CDM", fkCDM, 94}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.kind, c.ordinal) << c.id;
    EXPECT_EQ(FrameIdFromString(c.id), c.kind) << c.id;
  }
}

// Unknown IDs, every other length and bytes that only resemble letters give 0.
TEST(TagId3v2Types, UnknownAndWrongLengthIdsGiveZero) {
  // The last three are "TIT2" with the top bit of one byte set, such as 0xB2 for '2' (0x32), so a
  // lookup that masks that bit would wrongly match. The explicit length 4 keeps the zero byte;
  // without it the string would be "TIT" again.
  const std::string cases[] = {
      "XXXX",    "TIT",     "ZZZ",    "", "T", "TI", "TIT22", "TIT2 ", std::string("TIT\0", 4),
      "T\xC9T2", "TIT\xB2", "\xD4IT2"};
  for (const auto& id : cases) EXPECT_EQ(FrameIdFromString(id), fkUnknown) << id;
}

// The columns hold 68 and 92 IDs of the right lengths, none twice even with case ignored, and no
// three-character ID names ordinal 78.
TEST(TagId3v2Types, ColumnsHoldDistinctIdsOfTheirLength) {
  int shortCount = 0, longCount = 0;
  for (int i = 0; i < FrameIdCount; ++i) {
    const TFrameIdRecord& row = FrameIdTable[size_t(i)];
    // Each tuple carries a pointer to its own counter, so one loop body checks and counts both
    // columns.
    for (const auto& [id, length, count] :
         {std::tuple(row.ShortId, 3u, &shortCount), std::tuple(row.LongId, 4u, &longCount)}) {
      if (id.empty()) continue;
      ++*count;
      EXPECT_EQ(id.size(), length) << i;
    }
    // Comparing only with earlier rows covers each pair once.
    for (int j = 0; j < i; ++j) {
      const TFrameIdRecord& other = FrameIdTable[size_t(j)];
      // Empty cells repeat, as in rows 3 and 5, and would count as duplicates.
      if (!row.ShortId.empty()) {
        EXPECT_NE(CompareText(row.ShortId, other.ShortId), 0) << i;
      }
      if (!row.LongId.empty()) {
        EXPECT_NE(CompareText(row.LongId, other.LongId), 0) << i;
      }
    }
  }
  // Of the 95 rows, 27 have no short ID and 3 (0, 93 and 94) no long one.
  EXPECT_EQ(shortCount, 68);
  EXPECT_EQ(longCount, 92);
  EXPECT_TRUE(FrameIdTable[0].ShortId.empty() && FrameIdTable[0].LongId.empty());
  EXPECT_TRUE(FrameIdTable[fkTSST].ShortId.empty());
}

// The shared finder is one object, and its lookups agree with FrameIdFromString.
TEST(TagId3v2Types, SharedFinderAnswersBothLengths) {
  TTagID3TermFinder& finder = TermFinder();
  EXPECT_EQ(&finder, &TermFinder());
  EXPECT_EQ(finder.FindLongId("tyer"), fkTYER);
  EXPECT_EQ(finder.FindShortId("tye"), fkTYER);
  // Each method searches only its own column, so an ID of the other length is unknown to it
  // although its frame kind exists.
  EXPECT_EQ(finder.FindLongId("TYE"), fkUnknown);
  EXPECT_EQ(finder.FindShortId("TYER"), fkUnknown);
}
