#include "hbci/protocol_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "hbci/hbci_antwort.h"
#include "hbci/hbci_nachricht.h"
#include "hbci/hbci_text.h"
#include "platform/clock.h"
#include "tests/support/testdata.h"

namespace {

class ProtocolLogTest : public ::testing::Test {
 protected:
  void SetUp() override { hbci::SetProtocolPath(path_); }
  void TearDown() override { hbci::SetProtocolPath(""); }
  std::string Log() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  testsupport::ScratchDir dir_;
  std::string path_ = (dir_.path() / "protokoll.txt").string();
};

}  // namespace

TEST_F(ProtocolLogTest, MasksEveryFormOfThePinAndTheTan) {
  struct Case {
    const char* bytes;
    const char* pin;
    const char* tan;
    const char* text;
  };
  const Case cases[] = {
      {"HNSHA:4:2+1++ab?+c?'d'x ab+c'd", "ab+c'd", "", "HNSHA:4:2+1++PPPPPPPP'\nx PPPPPP"},
      {"A+12345'B", "12345", "", "A+PPPPP'\nB"},
      {"A+1?:2??3+1:2?3", "1:2?3", "", "A+PPPPPPP+PPPPP"},
      {"P\xE4ss+x", "P\xE4ss", "", "PPPP+x"},
      {"T+123456+9", "", "123456", "T+TTTTTT+9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, hbci::MakeProtocolText(c.bytes, c.pin, c.tan));
  }
  // Bytes with zeros inside do not end the text.
  EXPECT_EQ("K@8@.....'\n", hbci::MakeProtocolText(std::string("K@8@\0\0\r\n\x80'", 10), "", ""));
}

// An answer of megabytes is masked and written in pieces: a PIN, escaped or
// plain, that lies across the boundary of two pieces is masked all the same,
// and the text is the one the whole answer at once would give.
TEST_F(ProtocolLogTest, APinAcrossThePiecesOfALongAnswerIsMasked) {
  const std::string pin = "ab+c'd";
  const std::string escaped = "ab?+c?'d";
  // At each megabyte boundary one form begins a little further before it.
  std::string bytes;
  for (size_t back = 0; back <= 2 * escaped.size(); ++back) {
    const std::string& form = back % 2 ? pin : escaped;
    bytes.resize(((back + 1) << 20) - back % (form.size() + 1), 'x');
    bytes += form + "+y";
  }
  bytes += std::string(100, 'z');
  // The text of the whole answer at once: escaped forms first, then the plain
  // PIN in what that left, then the mapping of bytes and line breaks.
  std::string whole = hbci::ReplaceAll(bytes, escaped, std::string(escaped.size(), 'P'));
  whole = hbci::ReplaceAll(whole, pin, std::string(pin.size(), 'P'));
  std::string expected;
  for (char c : whole) {
    expected += c;
    if (c == '\'') expected += '\n';
  }
  const std::string text = hbci::MakeProtocolText(bytes, pin, "");
  EXPECT_EQ(expected.size(), text.size());
  EXPECT_TRUE(expected == text);
  EXPECT_EQ(std::string::npos, text.find("ab"));
}

TEST_F(ProtocolLogTest, ExactTextOfAMessageSentAndTheAnswer) {
  platform::ScopedFixedClock clock(2026, 1, 15, 9, 30);
  CHbciVariablen vars;
  const char* names[][2] = {{"bankleitzahl", "12030000"}, {"localblz", "12030000"}, {"kontonummer", "1234567"},
                            {"kundenid", "U1"}, {"benutzerkennung", "U1"}, {"pin", "a+b'c"},
                            {"kundensystemid", "SYS"}, {"hbciversion", "300"}, {"signaturid", "1"},
                            {"datum", "20260115"}, {"uhrzeit", "093000"}, {"itan", "999"},
                            {"sicherheitsverfahren", "1"}, {"hisals", "5"}, {"nachrichtnr", "2"},
                            {"dialogid", "D1"}, {"url", "https://bank.example/fints"}};
  for (auto& n : names) vars.Get(n[0]).SetText(n[1]);
  hbci::WriteProtocolHead(306, vars.Find("url").Value());
  CMemStream out;
  ASSERT_TRUE(CHbciNachricht().BuildBalanceRequest(out, vars));
  CMemStream answer("HNHBK:1:3+000000000000+300+D1+2'HIRMG:2:2+0010::ok'HITAN:3:6:4+echo a?+b?'c'");
  CHbciSegmentListe list;
  ASSERT_TRUE(CHbciAntwort().Parse(answer, list, vars));

  const std::string dashes(70, '-');
  const std::string expected =
      "\r\n\r\n\r\n" + dashes + "\r\ndravelund zelvat - 306\r\n15.01.2026 - 09:30 Uhr\r\n" +
      "URL: https://bank.example/fints\r\n" + dashes + "\r\n" +
      "\r\n\r\nNACHRICHT AN BANK\r\n--------------------\r\n\r\n" + "HNHBK:1:3+000000000304+300+D1+2'\r\n" +
      "HNVSK:998:3+PIN:1+998+1+1::SYS+1:20260115:093000+2:2:13:@8@........:5:1+280:12030000:U1:V:0:0+0'\r\n" +
      "HNVSD:999:1+@146@HNSHK:2:4+PIN:1+999+1+1+1+1::SYS+1+1:20260115:093000+1:999:1+6:10:16+280:12030000:U1:S:0:"
      "0'\r\nHKSAL:3:5+1234567::280:12030000+N'\r\nHNSHA:4:2+1++PPPPPPP'\r\n'\r\nHNHBS:5:1+2'\r\n" +
      "\r\n\r\nANTWORT VON BANK\r\n--------------------\r\n\r\n" +
      "HNHBK:1:3+000000000000+300+D1+2'\r\nHIRMG:2:2+0010::ok'\r\nHITAN:3:6:4+echo PPPPPPP'\r\n";
  EXPECT_EQ(expected, Log());
  EXPECT_EQ(std::string::npos, Log().find("a+b"));
}

TEST_F(ProtocolLogTest, AppendsAcrossRunsCreatesPrivateFileAndDeletes) {
  WriteProtocol("one");
  WriteProtocol("two");
  EXPECT_EQ("one\r\ntwo\r\n", Log());
  struct stat st = {};
  ASSERT_EQ(0, ::stat(path_.c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777u);
  hbci::DeleteProtocolFile();
  EXPECT_EQ(-1, ::access(path_.c_str(), F_OK));
  hbci::DeleteProtocolFile();  // a missing file is fine
}

// The log changes no file but its own: a link at its name is not followed,
// and a FIFO, a folder or a file that is also another file's name is left
// alone. The entry is dropped, the writer goes on, and the other file keeps
// its bytes and its mode; a dangling link makes nothing at its end. A log
// that was there keeps its mode, and its entries are added.
TEST_F(ProtocolLogTest, OnlyAPlainFileOfItsOwnIsWritten) {
  namespace fs = std::filesystem;
  const fs::path other = dir_.path() / "brief.txt";
  const fs::path log = path_;
  const auto mode_of = [](const fs::path& p) {
    struct stat st = {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777u : 0u;
  };
  const auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  enum class At { kLink, kDanglingLink, kHardLink, kFifo, kFolder, kOldLog };
  for (const At at : {At::kLink, At::kDanglingLink, At::kHardLink, At::kFifo, At::kFolder, At::kOldLog}) {
    SCOPED_TRACE(static_cast<int>(at));
    fs::remove_all(log);
    fs::remove_all(other);
    std::ofstream(other, std::ios::binary) << "Lieber Hans,\n";
    ASSERT_EQ(0, ::chmod(other.c_str(), 0644));
    switch (at) {
      case At::kLink: fs::create_symlink(other, log); break;
      case At::kDanglingLink: fs::create_symlink(dir_.path() / "nirgends.txt", log); break;
      case At::kHardLink: fs::create_hard_link(other, log); break;
      case At::kFifo: ASSERT_EQ(0, ::mkfifo(log.c_str(), 0600)); break;
      case At::kFolder: fs::create_directory(log); break;
      case At::kOldLog: fs::rename(other, log); break;
    }
    // A reader at the FIFO, so that an open for writing would not wait.
    const int reader = at == At::kFifo ? ::open(log.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    hbci::WriteProtocolHead(306, "https://bank.example/fints");
    WriteProtocol("Eintrag");
    CMemStream stream(std::string("HNHBK:1:3'"));
    WriteProtocolData(stream, "12345", "");
    if (at == At::kFifo) {
      char got[16];
      EXPECT_GE(0, ::read(reader, got, sizeof got));
      ::close(reader);
    }
    if (at == At::kOldLog) {
      const std::string text = read(log);
      EXPECT_EQ(0u, text.find("Lieber Hans,\n\r\n\r\n\r\n---"));
      EXPECT_NE(std::string::npos, text.find("Eintrag\r\nHNHBK:1:3'\r\n"));
      EXPECT_EQ(0644u, mode_of(log));
      continue;
    }
    EXPECT_EQ("Lieber Hans,\n", read(other));
    EXPECT_EQ(0644u, mode_of(other));
    EXPECT_FALSE(fs::exists(dir_.path() / "nirgends.txt"));
    const bool link = at == At::kLink || at == At::kDanglingLink;
    EXPECT_EQ(link, fs::is_symlink(fs::symlink_status(log)));
  }
  // Where the name is free again, the log is made as always.
  fs::remove_all(log);
  WriteProtocol("neu");
  EXPECT_EQ("neu\r\n", read(log));
  EXPECT_EQ(0600u, mode_of(log));
}

// The entries after a head block add at most the allowance: the entry that
// passes it is cut there and followed by the note, later entries are left out,
// and the next head block starts the allowance anew.
TEST_F(ProtocolLogTest, WhatADialogAddsIsCutAtItsAllowance) {
  const std::string note =
      "\r\n\r\nPROTOKOLL GEK\xDCRZT\r\n--------------------\r\n"
      "Weitere Eintr\xE4ge dieses Dialogs (\xFC" "ber 4 MB) fehlen.\r\n";
  const auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  hbci::WriteProtocolHead(306, "https://bank.example/fints");
  const std::string head = Log();
  // The third of five answers passes the allowance.
  const size_t answer = (hbci::kProtocolDialogBytes - head.size()) / 3 + 1;
  for (int i = 0; i < 5; ++i) {
    WriteProtocol("\n\nANTWORT VON BANK\n--------------------\n");
    CMemStream stream(std::string(answer, 'x'));
    WriteProtocolData(stream, "", "");
  }
  WriteProtocol("left out");
  std::string log = Log();
  ASSERT_EQ(hbci::kProtocolDialogBytes + note.size(), log.size());
  EXPECT_EQ(head, log.substr(0, head.size()));
  EXPECT_EQ(3, count(log, "ANTWORT VON BANK"));
  EXPECT_EQ("xxx" + note, log.substr(hbci::kProtocolDialogBytes - 3));

  hbci::WriteProtocolHead(306, "https://bank.example/fints");
  WriteProtocol("next dialog");
  log = Log();
  EXPECT_EQ(2, count(log, "dravelund zelvat"));
  EXPECT_EQ("next dialog\r\n", log.substr(log.size() - 13));
  EXPECT_EQ(std::string::npos, log.find("left out"));
}

TEST_F(ProtocolLogTest, EntryIsDroppedWhileAnotherHolderLocksTheFile) {
  WriteProtocol("before");
  const int fd = ::open(path_.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(0, ::fcntl(fd, F_OFD_SETLK, &lock));
  WriteProtocol("lost");
  ::close(fd);
  WriteProtocol("after");
  EXPECT_EQ("before\r\nafter\r\n", Log());

  hbci::SetProtocolPath((dir_.path() / "no-such-folder" / "protokoll.txt").string());
  WriteProtocol("nowhere");  // silently dropped
}
