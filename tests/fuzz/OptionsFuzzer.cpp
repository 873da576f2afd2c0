// Any options file, any key, any value, through optionen_laden and Optionen_speichern in a
// folder of the fuzzer's own: a write changes the key's first line or appends one and leaves
// every other line as it was; reading back gives the written value whenever the key and the
// value can stand in a line (no "|" in the key, no CR or LF in either); a key or value that
// cannot stand in a line is refused with the file's name and the file stays as it was; a folder in
// the file's place reads as no file and makes a write fail with the file's name, never a crash.

#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "KalvoxError.h"
#include "LineFile.h"
#include "Options.h"

using namespace kalvox;

namespace {

const std::string& dataDir() {
  static const std::string folder = [] {
    // In memory where the system offers it: every save syncs to disk, which a disk makes slow.
    const char* chosen = std::getenv("KALVOX_FUZZ_DIR");  // run-fuzzers makes and removes it
    for (std::string base : {std::string(chosen ? chosen : "/dev/shm") + "/", std::string("/tmp/")}) {
      std::string pattern = base + "kalvox-fuzz-options-XXXXXX";
      if (mkdtemp(pattern.data()) != nullptr) return pattern + "/";
    }
    std::abort();
  }();
  return folder;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  for (auto line : splitLines(bytes)) lines.emplace_back(line);
  return lines;
}

bool fitsInALine(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string path = optionsFilePath(dataDir());
  rmdir(path.c_str());
  unlink(path.c_str());

  const int shape = input.ConsumeIntegralInRange(0, 9);
  const std::string key = input.ConsumeRandomLengthString(24);
  const std::string value = input.ConsumeRandomLengthString(64);
  const std::string before = input.ConsumeRemainingBytesAsString();

  if (shape == 0) {
    // A folder where the file belongs counts as no file for reading; a write raises the
    // create error and leaves it alone.
    mkdir(path.c_str(), 0755);
    FUZZ_CHECK(optionen_laden(dataDir(), key) == "0");
    bool raised = true;
    try {
      Optionen_speichern(dataDir(), key, value);
      raised = false;
    } catch (const FileError& error) {
      FUZZ_CHECK(std::string(error.what()).find(path) != std::string::npos);
    }
    struct stat st {};
    FUZZ_CHECK(raised && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    return 0;
  }
  const bool fileExists = shape != 1;
  if (fileExists) writeFile(path, before);

  const auto oldLines = fileExists ? linesOf(before) : std::vector<std::string>{};
  long long keyLine = -1;
  for (std::size_t i = 0; i < oldLines.size() && keyLine < 0; ++i) {
    if (lineHoldsKey(oldLines[i], key)) keyLine = static_cast<long long>(i);
  }
  const std::string read = optionen_laden(dataDir(), key);
  if (keyLine < 0) FUZZ_CHECK(read == "0");

  const std::string newLine = key + "|" + value;
  if (!fitsInALine(newLine)) {
    bool raised = false;
    try {
      Optionen_speichern(dataDir(), key, value);
    } catch (const FileError& error) {
      raised = std::string(error.what()).find(path) != std::string::npos;
    }
    FUZZ_CHECK(raised);
    FUZZ_CHECK(fileExists ? readFile(path) == before : access(path.c_str(), F_OK) != 0);
    return 0;
  }
  Optionen_speichern(dataDir(), key, value);
  const std::string after = readFile(path);
  auto expected = oldLines;
  if (keyLine < 0) {
    expected.push_back(newLine);
  } else {
    expected[static_cast<std::size_t>(keyLine)] = newLine;
  }
  // Every line as expected, each followed by CR LF.
  std::string expectedBytes;
  for (const auto& line : expected) expectedBytes += line + "\r\n";
  FUZZ_CHECK(after == expectedBytes);

  if (key.find('|') == std::string::npos) {
    FUZZ_CHECK(optionen_laden(dataDir(), key) == value);
  }
  return 0;
}
