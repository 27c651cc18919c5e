// Compression of a household's data folder: the program's own compressor
// against zlib's deflate at level 6, and its decoder against inflate, on the
// same bytes, both sides timed in alternating rounds of one run
// (bench/alternate.h). The folder (about 50 MB, fixed seed) holds transaction
// records with German booking texts, partner names and purposes, payee and
// account records, and text files (settings, exports). The whole backup and
// restore of that folder on disk is timed too.
//
// Counters: bytes/s over the uncompressed bytes; "ratio" and "cpu_ratio" ours
// over zlib's time (wall, thread CPU); "compressed" and "zlib_compressed" the
// stream sizes, "size_ratio" compressed/original.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/alternate.h"
#include "store/daten_sicherung.h"
#include "store/lz_packer.h"

namespace {

namespace fs = std::filesystem;

// Umlauts are single Latin-1 bytes written as escapes. The literal with \xDC is split because B
// and E are hex digits too: unsplit, the escape would run on as \xDCBE.
const char* const kBookingTexts[] = {"LASTSCHRIFT", "GUTSCHRIFT", "DAUERAUFTRAG", "\xDC" "BERWEISUNG",
                                     "KARTENZAHLUNG", "GEHALT/RENTE", "ABSCHLUSS", "BARGELDAUSZAHLUNG"};
const char* const kPartners[] = {"Stadtwerke M\xFCnchen GmbH", "REWE Markt GmbH", "Deutsche Telekom AG",
                                 "Allianz Versicherungs-AG", "Vermieter Hans Schulze", "Finanzamt K\xF6ln-Altstadt",
                                 "Amazon EU S.a.r.L.", "Arbeitgeber Musterfirma KG", "Sparkasse KölnBonn",
                                 "Rundfunk ARD, ZDF, DRadio", "ALDI SUED", "Techniker Krankenkasse"};
// Transaction appends a number and a date to whichever entry it picks. The longest result has 34 +
// 7 + 1 + 10 = 52 characters, well within the 170 bytes of the purpose field.
const char* const kPurposes[] = {"Miete Dezember Wohnung 3. OG links", "Abschlag Strom Gas Kundennr. ",
                                 "Beitrag Kfz-Versicherung Vertrag ", "Lohn/Gehalt Monat ",
                                 "Einkauf vom ", "Rundfunkbeitrag Beitragsnr. ", "Mobilfunk Rechnung ",
                                 "Erstattung Steuer ", "SVWZ+ Kartenzahlung girocard ", "EREF+ ",
                                 "Sparplan Wertpapier Depot ", "Kontofuehrungsentgelt "};

// N is deduced from the array, so a list can grow without a change here. Each call takes one draw
// from the generator.
template <size_t N>
const char* Pick(const char* const (&list)[N], std::mt19937& rng) {
  return list[rng() % N];
}

// Replaces as many bytes as it inserts, so the record keeps its length and later fields their
// offsets. Longer text is cut at width; shorter text leaves the zeros behind it. GUTSCHRIFT at
// offset 24 covers bytes 24 to 33, and 34 to 50 stay zero.
void PutText(std::string* record, size_t offset, size_t width, const std::string& text) {
  record->replace(offset, std::min(width, text.size()), text.substr(0, width));
}

// Writes the low byte first whatever the machine's own byte order. Negative numbers arrive
// converted to unsigned, so -1 becomes four FF bytes. The caller must leave four bytes of room
// after offset, as the index is not checked.
void PutInt(std::string* record, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*record)[offset + i] = static_cast<char>(v >> (8 * i));
}

// A transaction-like record of 512 bytes:
//   0 number (4) | 4 flags (4) | 8 date (4) | 12 value date (4) | 16 amount (4)
//   20 balance (4) | 24 booking text (27) | 51 partner (55) | 106 purpose (170)
//   276 account (10) | 286 bank code (8) | 294 category (4) | rest zero
std::string Transaction(std::mt19937& rng, uint32_t number, int32_t* balance) {
  // Bytes that no field covers stay zero. From 298 to the end that is a run of 214 bytes, which
  // both compressors can shorten well.
  std::string r(512, '\0');
  // Stopping at day 28 gives a valid date in every month.
  const int day = 1 + static_cast<int>(rng() % 28);
  const int month = 1 + static_cast<int>(rng() % 12);
  const int year = 2015 + static_cast<int>(rng() % 12);
  // Runs from -120000 to 79999, about -20000 on average, so over 20000 records the balance drifts
  // to somewhere near -400 million.
  const int32_t amount = static_cast<int32_t>(rng() % 200000) - 120000;
  *balance += amount;
  PutInt(&r, 0, number);
  PutInt(&r, 4, 1);
  // Same packing as a stored payment date: 14.12.2026 gives the bytes 0E 0C EA 07.
  PutInt(&r, 8, static_cast<uint32_t>(day + month * 256 + year * 65536));
  PutInt(&r, 12, static_cast<uint32_t>(day + month * 256 + year * 65536));
  PutInt(&r, 16, static_cast<uint32_t>(amount));
  PutInt(&r, 20, static_cast<uint32_t>(*balance));
  PutText(&r, 24, 27, Pick(kBookingTexts, rng));
  PutText(&r, 51, 55, Pick(kPartners, rng));
  PutText(&r, 106, 170, std::string(Pick(kPurposes, rng)) + std::to_string(rng() % 10000000) + " " +
                            std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year));
  // The sum lies between 1000000000 and 1899999999, so it has exactly ten digits and fills the
  // field. The bank code below has eight digits in the same way.
  PutText(&r, 276, 10, std::to_string(1000000000u + rng() % 900000000u));
  PutText(&r, 286, 8, std::to_string(10000000u + rng() % 90000000u));
  PutInt(&r, 294, rng() % 60);
  return r;
}

struct Folder {
  // The index in this list is also the index of the file's streams in Streams.
  std::vector<std::pair<std::string, std::string>> files;  // relative path, bytes
  size_t total = 0;
};

// Built at the first call and then shared, so all benchmarks work on the same bytes. One generator
// feeds all files in turn: an extra draw anywhere changes everything after it, and with it the
// compressed sizes. Each user gets about 12.7 million bytes, of which 20000 * 512 = 10240000 are
// transactions; four users make about 50.9 million.
const Folder& TestFolder() {
  static const Folder folder = [] {
    Folder f;
    std::mt19937 rng(20261215);
    auto add = [&f](std::string path, std::string bytes) {
      // The size has to be read before the next line moves the bytes away.
      f.total += bytes.size();
      f.files.emplace_back(std::move(path), std::move(bytes));
    };
    for (int user = 1; user <= 4; ++user) {
      const std::string dir = "00000" + std::to_string(user) + "/";
      std::string umsatz;
      int32_t balance = 0;
      for (uint32_t n = 0; n < 20000; ++n) umsatz += Transaction(rng, n, &balance);
      add(dir + "umsatz.dat", std::move(umsatz));
      std::string payees;
      // A payee record holds the number at 0, the name at 4, the account at 59 and the bank code
      // at 69; the rest is zero.
      for (uint32_t n = 0; n < 1500; ++n) {
        std::string r(512, '\0');
        PutInt(&r, 0, n);
        PutText(&r, 4, 55, Pick(kPartners, rng));
        PutText(&r, 59, 10, std::to_string(1000000000u + rng() % 900000000u));
        PutText(&r, 69, 8, std::to_string(10000000u + rng() % 90000000u));
        payees += r;
      }
      add(dir + "empfaeng.dat", std::move(payees));
      std::string accounts;
      for (uint32_t n = 0; n < 400; ++n) {
        std::string r(512, '\0');
        PutInt(&r, 0, n);
        // The longest partner name has 26 characters, so with the prefix 36 of the 40 bytes are
        // used at most.
        PutText(&r, 4, 40, std::string("Girokonto ") + Pick(kPartners, rng));
        PutInt(&r, 44, rng());
        accounts += r;
      }
      add(dir + "konten.dat", std::move(accounts));
      std::string csv = "Datum;Buchungstext;Empf\xE4nger;Verwendungszweck;Betrag\r\n";
      // The size is tested only between lines, so the file ends with a complete line slightly
      // above 1500000 bytes.
      while (csv.size() < 1500000) {
        csv += std::to_string(1 + rng() % 28) + "." + std::to_string(1 + rng() % 12) + ".2026;" +
               Pick(kBookingTexts, rng) + ";" + Pick(kPartners, rng) + ";" + Pick(kPurposes, rng) + ";" +
               std::to_string(static_cast<int>(rng() % 200000) - 120000) + "\r\n";
      }
      add(dir + "export.csv", std::move(csv));
      std::string ini = "[GLOBAL]\r\n";
      for (int k = 0; k < 200; ++k) ini += "Key" + std::to_string(k) + "=" + std::to_string(rng() % 1000) + "\r\n";
      add(dir + "settings.ini", std::move(ini));
    }
    return f;
  }();
  return folder;
}

// Builds a new packer for each file, so its allocation and setup count towards the measured time,
// as the output buffer does in Deflate.
std::string LzCompress(const std::string& bytes) {
  store::CMemoryInput in(bytes);
  store::CStringOutput out;
  auto packer = std::make_unique<store::CLzPacker>();
  packer->SetFiles(&in, &out);
  packer->Compress(nullptr);
  return out.bytes();
}

std::string Deflate(const std::string& bytes) {
  // compressBound gives the largest size the stream can reach. compress2 then sets size to the
  // length really written, and the resize below cuts the buffer to it.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
            static_cast<uLong>(bytes.size()), 6);
  out.resize(size);
  return out;
}

// Call it after the timing loop, when iterations() is final. In the two ratio benchmarks the
// reported time is that of our side alone, so bytes/s is our speed and not zlib's.
void Report(benchmark::State& state, size_t compressed) {
  const Folder& f = TestFolder();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.total));
  state.counters["original"] = static_cast<double>(f.total);
  state.counters["compressed"] = static_cast<double>(compressed);
  state.counters["size_ratio"] = static_cast<double>(compressed) / static_cast<double>(f.total);
}

// Every file of the folder compressed each way; the sizes of both.
struct Streams {
  std::vector<std::string> lz, zlib;
  size_t lz_size = 0, zlib_size = 0;
};

// Also made once and shared. The benchmarks call it before their rounds, so that this work stays
// outside the timed part.
const Streams& AllStreams() {
  static const Streams streams = [] {
    Streams s;
    for (const auto& file : TestFolder().files) {
      s.lz.push_back(LzCompress(file.second));
      s.zlib.push_back(Deflate(file.second));
      s.lz_size += s.lz.back().size();
      s.zlib_size += s.zlib.back().size();
    }
    return s;
  }();
  return streams;
}

void BM_CompressOverDeflateRatio(benchmark::State& state) {
  const Folder& f = TestFolder();
  const Streams& streams = AllStreams();
  // The first function is the baseline, the second the subject; swapping them would turn the ratio
  // upside down. DoNotOptimize keeps the compiler from dropping results nobody reads.
  bench::Alternate(
      state, [&] { for (const auto& file : f.files) benchmark::DoNotOptimize(Deflate(file.second).size()); },
      [&] { for (const auto& file : f.files) benchmark::DoNotOptimize(LzCompress(file.second).size()); }, "lz");
  Report(state, streams.lz_size);
  state.counters["zlib_compressed"] = static_cast<double>(streams.zlib_size);
}

void BM_DecompressOverInflateRatio(benchmark::State& state) {
  const Folder& f = TestFolder();
  const Streams& streams = AllStreams();
  // Set by either side and never reset, so one bad stream in any round is still known after the
  // last.
  bool wrong = false;
  auto decompress = [&] {
    for (size_t i = 0; i < streams.lz.size(); ++i) {
      store::CMemoryInput in(streams.lz[i]);
      store::CStringOutput out;
      auto packer = std::make_unique<store::CLzPacker>();
      packer->SetFiles(&in, &out);
      packer->Decompress(nullptr, nullptr, false);
      wrong = wrong || out.bytes() != f.files[i].second;
    }
  };
  // Inside this function the name hides zlib's own inflate; the work is done by uncompress.
  auto inflate = [&] {
    for (size_t i = 0; i < streams.zlib.size(); ++i) {
      // uncompress needs a buffer of the full size in advance, and the stream does not supply it,
      // so it comes from the source file.
      std::string out(f.files[i].second.size(), '\0');
      uLongf size = static_cast<uLongf>(out.size());
      uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(streams.zlib[i].data()),
                 static_cast<uLong>(streams.zlib[i].size()));
      // uncompress has put the number of bytes written into size; for zlib only this length is
      // compared.
      wrong = wrong || size != out.size();
      benchmark::DoNotOptimize(out.data());
    }
  };
  bench::Alternate(state, inflate, decompress, "lz");
  if (wrong) state.SkipWithError("a stream did not give its file back");
  Report(state, streams.lz_size);
  state.counters["zlib_compressed"] = static_cast<double>(streams.zlib_size);
}

// The folder on disk, made once per run.
const fs::path& DiskFolder() {
  static const fs::path root = [] {
    fs::path r = fs::temp_directory_path() / "pennaro-backup-bench";
    // Clears what an earlier run left, so that no stale file gets into the backup.
    fs::remove_all(r);
    for (const auto& file : TestFolder().files) {
      fs::create_directories((r / "daten" / file.first).parent_path());
      // The temporary stream is closed at the end of this statement, so the file is complete
      // before anything reads it.
      std::ofstream(r / "daten" / file.first, std::ios::binary) << file.second;
    }
    // The restore target lies beside "daten", so restoring does not touch the source files.
    fs::create_directories(r / "ziel");
    return r;
  }();
  return root;
}

void BM_BackupFolder(benchmark::State& state) {
  const fs::path& root = DiskFolder();
  uint32_t length = 0;
  for (auto _ : state) {
    store::CDatenSicherung backup;
    // The archive is written next to "daten" and not into it; otherwise the next iteration would
    // pack the previous archive as well.
    if (!backup.Backup((root / "daten").string(), (root / "sicherung.bkp").string(), 11, nullptr, false)) {
      state.SkipWithError("backup failed");
    }
    length = backup.archive_length();
  }
  Report(state, length);
}

void BM_RestoreFolder(benchmark::State& state) {
  const fs::path& root = DiskFolder();
  store::CDatenSicherung backup;
  // Makes its own archive before the timed loop, so this benchmark also works when a filter leaves
  // BM_BackupFolder out. The object stays alive because its archive length is reported at the end.
  backup.Backup((root / "daten").string(), (root / "sicherung.bkp").string(), 11, nullptr, false);
  for (auto _ : state) {
    store::CDatenSicherung restore;
    // "ziel" is not emptied between iterations, so later ones restore over the files of the one
    // before.
    if (!restore.Restore((root / "sicherung.bkp").string(), (root / "ziel").string(), nullptr, nullptr)) {
      state.SkipWithError("restore failed");
    }
  }
  Report(state, backup.archive_length());
}

// An odd number of rounds gives a true middle value: the median is the third smallest of five. The
// baseline goes first in three rounds, the subject in two.
BENCHMARK(BM_CompressOverDeflateRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DecompressOverInflateRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
// Without UseManualTime the library times the loop itself and chooses the number of iterations.
BENCHMARK(BM_BackupFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreFolder)->Unit(benchmark::kMillisecond);

}  // namespace
