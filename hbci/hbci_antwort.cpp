/*
 * Turns a bank's answer into variables of the caller's store. Unpack strips the envelope, Parse
 * logs the inner message and reads its segments and return codes, and the job methods call Parse
 * first and then pick out their own segments. The store carries the inputs ("itan", "hksal",
 * "hkkaz", "pin") as well as the results, and a later answer may meet the same store, which is why
 * results such as "newitan" and "umsatz" are reset before they are sought.
 */
#include "hbci/hbci_antwort.h"

#include <new>
#include <string>

#include "hbci/hbci_text.h"
#include "hbci/protocol_log.h"
#include "hbci/unheld_amount.h"

namespace {

// Return codes are read from groups 2 to 19, so one HIRMG or HIRMS gives at most 18 of them.
constexpr int kLastGroup = 19;
constexpr int kMaxErrorLines = 99;

bool IsProcedureCode(int32_t code) { return code >= 900 && code <= 999; }

std::string ErrorLine(const CHbciSegment& segment, int group) {
  return hbci::FormatInt(segment.GetElement(group, 1).GetInt(), 4) + "," + segment.GetElement(group, 3).Value();
}

// Whether a 9210 text says that the customer system ID is invalid; the umlaut
// may come in either case, as lowering touches ASCII letters only.
bool SaysIdInvalid(std::string_view text) {
  const std::string lower = hbci::ToLowerAscii(text);
  const bool invalid = lower.find("ung\xFCltig") != std::string::npos || lower.find("ung\xDCltig") != std::string::npos;
  return invalid && lower.find("id") != std::string::npos;
}

// What the bank sent in place of an amount, for a message line: cut, as it
// may be of any length.
std::string AsSent(std::string text) {
  constexpr size_t kShown = 40;
  if (text.size() > kShown) text = text.substr(0, kShown) + "...";
  return text;
}

}  // namespace

// Reads the answer to its end, noting which segments occur, and then decides between an envelope
// (HNHBK, HNVSK, HNVSD in this order) and a plain message with HIRMG. "dialogid" is set at the
// first segment, so it may have changed even when false is returned.
bool CHbciAntwort::Unpack(CMemStream& answer, CMemStream& inner, CHbciVariablen& vars) {
  // The segments are read one by one and only the third is kept, so that the
  // envelope's data are held once besides the answer.
  CHbciSegmentReader reader;
  reader.Init(&answer, cancelled_);
  CHbciSegment segment;
  CHbciSegment third;
  std::string second_name;
  bool have_hnvsk = false;
  bool have_hirmg = false;
  try {
    for (int32_t index = 0; reader.ReadSegment(segment); ++index) {
      const std::string& name = segment.GetName();
      if (index == 0) {
        if (!hbci::EqualsNoCase(name, "HNHBK")) return false;
        vars.Get("dialogid").SetText(segment.GetElement(4, 1).Value());
      }
      have_hnvsk = have_hnvsk || hbci::EqualsNoCase(name, "HNVSK");
      have_hirmg = have_hirmg || hbci::EqualsNoCase(name, "HIRMG");
      if (index == 1) second_name = name;
      // Has to be the last step of the round: name refers into segment, whose contents are moved
      // away here.
      if (index == 2) third = std::move(segment);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The loop ends on a stop as it does at the end of the answer, so the flags count as complete
  // only after this check.
  if (reader.Stopped()) return false;
  inner.Clear();
  if (!have_hnvsk && have_hirmg) {
    inner.Write(answer.Bytes());
    inner.SeekToBegin();
    answer.SeekToBegin();
    return true;
  }
  if (!hbci::EqualsNoCase(second_name, "HNVSK") || !hbci::EqualsNoCase(third.GetName(), "HNVSD")) return false;
  inner = CMemStream(third.TakeElementBytes(2, 1));
  return true;
}

// The job methods rely on "hirmg" and "newitan" being set when this returns true. HIRMS is walked
// twice: first for procedures and the system ID, then, after a bank error, for the error lines.
bool CHbciAntwort::Parse(CMemStream& answer, CHbciSegmentListe& segments, CHbciVariablen& vars) {
  CMemStream inner;
  if (!Unpack(answer, inner, vars)) return false;
  // Taking a large answer apart and logging it take a while each.
  if (cancelled_ && cancelled_()) return false;
  WriteProtocol("\n\nANTWORT VON BANK\n--------------------\n");
  // The bank may echo what it was sent; the PIN stays out of the log here too.
  WriteProtocolData(inner, vars.Find("pin").Value(), "");

  CHbciSegmentReader reader;
  reader.Init(&inner, cancelled_);
  if (!reader.ReadAll(segments)) return false;
  const int32_t hirmg_index = segments.FindSegment("HIRMG", -1);
  if (hirmg_index < 0) return false;
  const CHbciSegment& hirmg = segments.GetAt(hirmg_index);
  // The code stands in front, as in "9050,Teilweise fehlerhaft.", so that GetInt on the variable
  // gives the number to compare with kFirstErrorCode.
  vars.Get("hirmg").SetText(hirmg.GetElement(2, 1).Value() + "," + hirmg.GetElement(2, 3).Value());
  // Cleared here because the first offer found blocks later ones, both below and in ReadHitans.
  vars.Get("newitan").SetText("");

  const int32_t itan = vars.Find("itan").GetInt();
  for (int32_t s = 0; s < segments.GetCount(); ++s) {
    const CHbciSegment& seg = segments.GetAt(s);
    if (!hbci::EqualsNoCase(seg.GetName(), "HIRMS")) continue;
    for (int g = 2; g <= kLastGroup && seg.HasElement(g, 1); ++g) {
      const int32_t code = seg.GetElement(g, 1).GetInt();
      if (code == 3920) {
        // Up to ten codes follow the text; the first element outside 900 to 999 ends the list.
        // With "itan" 999 and the elements 921, 942, abc, 930 "newitan" becomes 921, 942 is passed
        // over and the walk stops at abc.
        for (int k = 4; k <= 13 && seg.HasElement(g, k); ++k) {
          const int32_t offered = seg.GetElement(g, k).GetInt();
          if (!IsProcedureCode(offered)) break;
          if (offered == itan) {
            vars.Get(hbci::FormatInt(offered)).SetInt(1);
          } else if (!IsProcedureCode(vars.Find("newitan").GetInt())) {
            vars.Get("newitan").SetInt(offered);
          }
        }
      } else if (code == 9210) {
        if (SaysIdInvalid(seg.GetElement(g, 3).Value())) vars.Get("9210").SetInt(1);
      }
    }
  }

  if (vars.Find("hirmg").GetInt() >= hbci::kFirstErrorCode) {
    int n = 0;
    for (int g = 2; g <= kLastGroup && hirmg.HasElement(g, 1); ++g) {
      vars.Get("hirms" + hbci::FormatInt(n)).SetText(ErrorLine(hirmg, g));
      ++n;
    }
    for (int32_t s = 0; s < segments.GetCount(); ++s) {
      const CHbciSegment& seg = segments.GetAt(s);
      if (!hbci::EqualsNoCase(seg.GetName(), "HIRMS")) continue;
      // n goes on from HIRMG's lines: after 18 of these there is room for 81 more.
      for (int g = 2; g <= kLastGroup && seg.HasElement(g, 1) && n < kMaxErrorLines; ++g) {
        vars.Get("hirms" + hbci::FormatInt(n)).SetText(ErrorLine(seg, g));
        ++n;
      }
    }
    vars.Get("hirmscount").SetInt(n);
    const CHbciSegment& hikom = segments.Find("HIKOM");
    if (hikom.GetElement(4, 1).GetInt() == 3 && hikom.HasElement(4, 1)) {
      vars.Get("hikom").SetText(hikom.GetElement(4, 2).Value());
    }
  }
  return true;
}

// Looks for a procedure other than the one in use, unless a 3920 code or an earlier HITANS has
// already given one. The first code stands at element 5 of group 5, the next at 21 in version 2
// and at 17 in the others.
void CHbciAntwort::ReadHitans(const CHbciSegment& hitans, CHbciVariablen& vars) {
  int32_t cur = vars.Find("newitan").GetInt();
  const int32_t itan = vars.Find("itan").GetInt();
  const int step = hitans.GetVersion() == 2 ? 16 : 12;
  for (int k = 5; cur == 0 && hitans.HasElement(5, k); k += step) {
    const int32_t d = hitans.GetElement(5, k).GetInt();
    // Unlike in the 3920 list, a block without a usable code is passed over and the search goes
    // on.
    if (!IsProcedureCode(d)) continue;
    if (d != itan) {
      cur = d;
    } else {
      vars.Get(hbci::FormatInt(itan)).SetInt(1);
    }
  }
  const std::string one_step = hitans.GetElement(5, 1).Value();
  // One-step (999) comes last and counts when no other procedure was found. With "itan" 921, a
  // sole block 921 and J, "921" becomes 1 and "newitan" 999.
  if (cur == 0 && (one_step == "j" || one_step == "J")) {
    if (itan == 999) {
      vars.Get("999").SetInt(1);
    } else {
      cur = 999;
    }
  }
  if (cur > 0) vars.Get("newitan").SetInt(cur);
}

bool CHbciAntwort::ParseDialogInit(CMemStream& answer, CHbciVariablen& vars) {
  CHbciSegmentListe segments;
  if (!Parse(answer, segments, vars)) return false;
  // Versions start at 0, so that one the bank no longer offers does not keep its 1 from an earlier
  // answer.
  for (int v = 4; v <= 7; ++v) {
    vars.Get("hikazs" + hbci::FormatInt(v)).SetInt(0);
    vars.Get("hisals" + hbci::FormatInt(v)).SetInt(0);
  }
  vars.Get("weiterekonten").SetText("");
  for (int32_t s = 0; s < segments.GetCount(); ++s) {
    const CHbciSegment& seg = segments.GetAt(s);
    const std::string& name = seg.GetName();
    if (hbci::EqualsNoCase(name, "HIBPA")) {
      vars.Get("hibpa").SetInt(seg.GetElement(2, 1).GetInt());
    } else if (hbci::EqualsNoCase(name, "HIKAZS") || hbci::EqualsNoCase(name, "HISALS")) {
      if (seg.GetVersion() >= 4 && seg.GetVersion() <= 7) {
        vars.Get(hbci::ToLowerAscii(name) + hbci::FormatInt(seg.GetVersion())).SetInt(1);
      }
    } else if (hbci::EqualsNoCase(name, "HIUPA")) {
      vars.Get("hiupa").SetInt(seg.GetElement(3, 1).GetInt());
    } else if (hbci::EqualsNoCase(name, "HIUPD")) {
      AddFurtherAccount(seg, vars);
    } else if (hbci::EqualsNoCase(name, "HITANS")) {
      ReadHitans(seg, vars);
    }
  }
  const CHbciSegment& hisyn = segments.Find("HISYN");
  const bool have_hisyn = segments.FindSegment("HISYN", -1) >= 0;
  if (have_hisyn) vars.Get("kundensystemid").SetText(hisyn.GetElement(2, 1).Value());
  // After success an ID must be there, from HISYN or from before; "0" stands for none. A bank
  // error gets through without one.
  if (vars.Find("hirmg").GetInt() < hbci::kFirstErrorCode && !have_hisyn) {
    const std::string& id = vars.Find("kundensystemid").Value();
    if (id.empty() || id == "0") return false;
  }
  return true;
}

// Appends one account number to the comma-separated list without its blanks and leading zeros: "
// 0001234 " becomes "1234". The blanks in front go first because the zeros stand behind them.
bool CHbciAntwort::AddFurtherAccount(const CHbciSegment& hiupd, CHbciVariablen& vars) {
  const std::string text = hiupd.GetElement(2, 1).Value();
  std::string_view account = text;
  while (!account.empty() && account.front() == ' ') account.remove_prefix(1);
  while (!account.empty() && account.front() == '0') account.remove_prefix(1);
  while (!account.empty() && account.back() == ' ') account.remove_suffix(1);
  CHbciVariable& list = vars.Get("weiterekonten");
  if (!list.Value().empty()) list.AppendText(",");
  list.AppendText(account);
  return true;
}

bool CHbciAntwort::ParseDialogEnd(CMemStream& answer, CHbciVariablen& vars) {
  CHbciSegmentListe segments;
  return Parse(answer, segments, vars);
}

bool CHbciAntwort::ParseBalance(CMemStream& answer, CHbciVariablen& vars) {
  CHbciSegmentListe segments;
  if (!Parse(answer, segments, vars)) return false;
  if (vars.Find("hirmg").GetInt() >= hbci::kFirstErrorCode) return true;
  const int32_t index = segments.FindSegment("HISAL", vars.Find("hksal").GetInt());
  if (index < 0) return false;
  const CHbciSegment& hisal = segments.GetAt(index);
  // A balance that is no amount, or one no account holds, is no fault of the
  // answer: the job goes on without it and tells it.
  const std::string mark = hisal.GetElement(5, 1).Value();
  const std::string amount = hisal.GetElement(5, 2).Value();
  int64_t cents = 0;
  const bool read = ParseCents(mark, amount, &cents);
  const bool held = read && hbci::HoldsCents(cents);
  // All three variables are written on every path from here, so none keeps an earlier balance. The
  // cast is reached for held values only: 2147483647 cents pass, 2147483648 do not.
  vars.Get("saldo").SetInt(held ? static_cast<int32_t>(cents) : 0);
  vars.Get("saldonichtgehalten").SetText(read && !held ? std::to_string(cents) : "");
  vars.Get("saldonichtlesbar").SetText(read ? "" : AsSent(mark + ":" + amount));
  return true;
}

bool CHbciAntwort::ParseStatements(CMemStream& answer, CHbciVariablen& vars) {
  CHbciSegmentListe segments;
  if (!Parse(answer, segments, vars)) return false;
  if (vars.Find("hirmg").GetInt() >= hbci::kFirstErrorCode) return true;
  // An answer without HIKAZ brings no data, so the last answer's data must not
  // stay behind to be taken twice.
  vars.Get("umsatz").SetBytes("");
  CHbciVariable& resume = vars.Get("aufsetzpunkt");
  resume.SetText("");
  const int32_t hkkaz = vars.Find("hkkaz").GetInt();
  if (vars.Find("hirmg").Value().rfind('3', 0) == 0) {
    const CHbciSegment& hirms = segments.Find("HIRMS", hkkaz);
    for (int g = 2; hirms.HasElement(g, 1) && resume.Value().empty(); ++g) {
      if (hirms.GetElement(g, 1).GetInt() == hbci::kMoreDataCode) resume.SetText(hirms.GetElement(g, 4).Value());
    }
  }
  const int32_t index = segments.FindSegment("HIKAZ", hkkaz);
  if (index < 0) return true;
  // The booked data are moved on, not copied: they may be megabytes.
  if (segments.GetAt(index).GetElementKind(2, 1) == CHbciVariable::kBinary) {
    // Data that came as text rather than binary are not taken; "umsatz" then stays empty and the
    // result is still true.
    vars.Get("umsatz").MoveBytes(segments.TakeElementBytes(index, 2, 1));
  }
  return true;
}

// *cents is written at the very end, so a refused amount leaves the caller's value as it was.
bool CHbciAntwort::ParseCents(std::string_view mark, std::string_view text, int64_t* cents) {
  if (mark.size() != 1 || text.empty() || text.size() > hbci::kLongestAmount) return false;
  // At most 15 characters: the value stays far inside 64 bits.
  int64_t value = 0;
  int decimals = 0;
  bool comma = false;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    // A comma in first place, or a second one, falls through to the digit check and fails there.
    if (c == ',' && !comma && at > 0) {
      comma = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (comma && ++decimals > 2) return false;
  }
  // Fills up to cents: "876,5" has gathered 8765 with one decimal and becomes 87650, "12" becomes
  // 1200.
  for (; decimals < 2; ++decimals) value *= 10;
  if (mark == "D" || mark == "d") {
    value = -value;
  } else if (mark != "C" && mark != "c") {
    return false;
  }
  *cents = value;
  return true;
}
