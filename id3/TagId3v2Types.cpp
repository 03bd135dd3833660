/*
 * Maps the ID strings of ID3v2 frames to the ordinals that stand for them in code. A lookup enters
 * at FrameIdFromString, which picks a column by the length of the ID and asks the shared finder.
 * The finder turns that column of the table into a sorted string list when it is first needed and
 * searches the list, so later lookups no longer read the table. Each list entry carries its table
 * row as its object, and that number comes back as the frame kind.
 */
#include "TagId3v2Types.h"

// The row position is the enum value, so a row inserted, removed or moved here needs the same
// change in TTagID3FrameKind. Too few rows would still compile, with the remaining ones left as
// empty IDs.
const std::array<TFrameIdRecord, FrameIdCount> FrameIdTable = {{
    {"", ""},         // 0
    {"CRA", "AENC"},  // 1
    {"PIC", "APIC"},  // 2
    {"", "ASPI"},     // 3
    {"COM", "COMM"},  // 4
    {"", "COMR"},     // 5
    {"", "ENCR"},     // 6
    {"", "EQU2"},     // 7
    {"EQU", "EQUA"},  // 8
    {"ETC", "ETCO"},  // 9
    {"GEO", "GEOB"},  // 10
    {"", "GRID"},     // 11
    {"IPL", "IPLS"},  // 12
    {"LNK", "LINK"},  // 13
    {"MCI", "MCDI"},  // 14
    {"MLL", "MLLT"},  // 15
    {"", "OWNE"},     // 16
    {"", "PRIV"},     // 17
    {"CNT", "PCNT"},  // 18
    {"POP", "POPM"},  // 19
    {"", "POSS"},     // 20
    {"BUF", "RBUF"},  // 21
    {"", "RVA2"},     // 22
    {"RVA", "RVAD"},  // 23
    {"REV", "RVRB"},  // 24
    {"", "SEEK"},     // 25
    {"", "SIGN"},     // 26
    {"SLT", "SYLT"},  // 27
    {"STC", "SYTC"},  // 28
    {"TAL", "TALB"},  // 29
    {"TBP", "TBPM"},  // 30
    {"TCM", "TCOM"},  // 31
    {"TCO", "TCON"},  // 32
    {"TCR", "TCOP"},  // 33
    {"TDA", "TDAT"},  // 34
    {"", "TDEN"},     // 35
    {"TDY", "TDLY"},  // 36
    {"", "TDOR"},     // 37
    {"", "TDRC"},     // 38
    {"", "TDRL"},     // 39
    {"", "TDTG"},     // 40
    {"", "TIPL"},     // 41
    {"TEN", "TENC"},  // 42
    {"TXT", "TEXT"},  // 43
    {"TFT", "TFLT"},  // 44
    {"TIM", "TIME"},  // 45
    {"TT1", "TIT1"},  // 46
    {"TT2", "TIT2"},  // 47
    {"TT3", "TIT3"},  // 48
    {"TKE", "TKEY"},  // 49
    {"TLA", "TLAN"},  // 50
    {"TLE", "TLEN"},  // 51
    {"", "TMCL"},     // 52
    {"TMT", "TMED"},  // 53
    {"", "TMOO"},     // 54
    {"TOT", "TOAL"},  // 55
    {"TOF", "TOFN"},  // 56
    {"TOL", "TOLY"},  // 57
    {"TOA", "TOPE"},  // 58
    {"TOR", "TORY"},  // 59
    {"", "TOWN"},     // 60
    {"TP1", "TPE1"},  // 61
    {"TP2", "TPE2"},  // 62
    {"TP3", "TPE3"},  // 63
    {"TP4", "TPE4"},  // 64
    {"TPA", "TPOS"},  // 65
    {"", "TPRO"},     // 66
    {"TPB", "TPUB"},  // 67
    {"TRK", "TRCK"},  // 68
    {"TRD", "TRDA"},  // 69
    {"TRN", "TRSN"},  // 70
    {"TRO", "TRSO"},  // 71
    {"TSI", "TSIZ"},  // 72
    {"", "TSOA"},     // 73
    {"", "TSOP"},     // 74
    {"", "TSOT"},     // 75
    {"TRC", "TSRC"},  // 76
    {"TSS", "TSSE"},  // 77
    {"", "TSST"},     // 78
    {"TXX", "TXXX"},  // 79
    {"TYE", "TYER"},  // 80
    {"UFI", "UFID"},  // 81
    {"", "USER"},     // 82
    {"ULT", "USLT"},  // 83
    {"WCM", "WCOM"},  // 84
    {"WCP", "WCOP"},  // 85
    {"WAF", "WOAF"},  // 86
    {"WAR", "WOAR"},  // 87
    {"WAS", "WOAS"},  // 88
    {"WRA", "WORS"},  // 89
    {"WPY", "WPAY"},  // 90
    {"WPB", "WPUB"},  // 91
    {"WXX", "WXXX"},  // 92
    {"CRM", ""},      // 93
    {"CDM", ""},      // 94
}};

namespace {

enum class Column { Short, Long };

std::unique_ptr<TStringList> buildList(Column column) {
  auto list = std::make_unique<TStringList>();
  list->SetDuplicates(dupError);
  list->SetSorted(true);
  for (int ordinal = 0; ordinal < FrameIdCount; ++ordinal) {
    const TFrameIdRecord& record = FrameIdTable[static_cast<size_t>(ordinal)];
    const std::string_view id = column == Column::Short ? record.ShortId : record.LongId;
    // The ordinal goes in beside the string because sorting separates a string from its row. Empty
    // cells stay out: they mark kinds without an ID in this column.
    if (!id.empty()) list->AddObject(std::string(id), ordinal);
  }
  return list;
}

}  // namespace

void TTagID3TermFinder::BuildLongIdList() {
  if (!longIds_) longIds_ = buildList(Column::Long);
}

void TTagID3TermFinder::BuildShortIdList() {
  if (!shortIds_) shortIds_ = buildList(Column::Short);
}

TTagID3FrameKind TTagID3TermFinder::find(const TStringList& list, std::string_view id) {
  int index;
  // index holds no value until Find succeeds, so it is read on that branch only.
  return list.Find(id, index) ? TTagID3FrameKind(list.Objects(index)) : fkUnknown;
}

// Building first ensures that the pointer is set before it is dereferenced. The length is not
// checked here; an ID such as PIC simply has no match in this column.
TTagID3FrameKind TTagID3TermFinder::FindLongId(std::string_view id) {
  BuildLongIdList();
  return find(*longIds_, id);
}

TTagID3FrameKind TTagID3TermFinder::FindShortId(std::string_view id) {
  BuildShortIdList();
  return find(*shortIds_, id);
}

TTagID3TermFinder& TermFinder() {
  static TTagID3TermFinder finder;
  return finder;
}

// TT2 and TIT2 go to different lists but both give 47, fkTIT2, because they share a row.
TTagID3FrameKind FrameIdFromString(std::string_view id) {
  TTagID3TermFinder& finder = TermFinder();
  switch (id.size()) {
    case 3:
      return finder.FindShortId(id);
    case 4:
      return finder.FindLongId(id);
    default:
      return fkUnknown;
  }
}
