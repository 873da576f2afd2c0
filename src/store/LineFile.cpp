/*
 * Loads whole files as lists of line views and saves such lists with CR LF after each line. A load
 * runs through readOrRaise, which turns a system error into a FileError, and then linesOf, which
 * splits the bytes and hands their buffer to the LineList. A save first rejects a list holding a
 * line with a break inside, then passes the lines in blocks to fs::replaceFileContent and turns
 * its failure into an error text.
 */
#include "LineFile.h"

#include <cstring>

#include "ErrorTexts.h"
#include "FileSystem.h"
#include "KalvoxError.h"
#include "WideText.h"

namespace kalvox {
namespace {

// The next position of byte c at or after from, or end; remembered between calls so that each
// byte is scanned once per delimiter.
struct NextByte {
  const char* end;
  char c;
  const char* found = nullptr;

  // Callers must never step p backwards: a remembered hit at or after p is then still the next
  // one. A stored end means there is none left, so in a file with only LF the search for CR runs
  // through the bytes once, not once per line.
  const char* from(const char* p) {
    if (found == nullptr || found < p) {
      const void* hit = std::memchr(p, c, static_cast<std::size_t>(end - p));
      found = hit != nullptr ? static_cast<const char*>(hit) : end;
    }
    return found;
  }
};

}  // namespace

std::vector<std::string_view> splitLines(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();

  std::vector<std::string_view> lines;
  // Assumes about 32 bytes a line, so 3200 bytes reserve 101 entries; with shorter lines the
  // vector merely grows.
  lines.reserve(bytes.size() / 32 + 1);
  NextByte nextLf{end, '\n'};
  NextByte nextCr{end, '\r'};
  while (p < end) {
    const char* lf = nextLf.from(p);
    const char* cr = nextCr.from(p);
    const char* stop = lf < cr ? lf : cr;
    lines.emplace_back(p, static_cast<std::size_t>(stop - p));
    p = stop;
    // CR is tested before LF, so CR LF is one break but LF CR is two: "a\n\rb" gives "a", "" and
    // "b".
    if (p < end && *p == '\r') ++p;
    if (p < end && *p == '\n') ++p;
  }
  return lines;
}

namespace {

fs::FileContent readOrRaise(const std::string& path) {
  auto content = fs::readWholeFile(path);
  if (content.error != 0) {
    throw FileError(openErrorText(fs::absolutePath(path), fs::systemErrorText(content.error)));
  }
  return content;
}

LineList linesOf(fs::FileContent content) {
  // The views point at the bytes, not into content, so they stay valid when the buffer's ownership
  // moves to the list below.
  auto views = splitLines(std::string_view(content.bytes.get(), content.size));
  return LineList(std::move(content.bytes), std::move(views));
}

}  // namespace

LineList LoadLines(const std::string& path) { return linesOf(readOrRaise(path)); }

LineList LoadMacroLines(const std::string& path) {
  auto content = readOrRaise(path);
  const WideText wide = wideTextOf(std::string_view(content.bytes.get(), content.size));
  if (wide != WideText::None) throw FileError(openErrorText(fs::absolutePath(path), wideTextReason(wide)));
  return linesOf(std::move(content));
}

void refuseToReplaceWideText(const std::string& path) {
  const auto content = fs::readWholeFile(path);
  if (content.error != 0) return;
  const WideText wide = wideTextOf(std::string_view(content.bytes.get(), content.size));
  if (wide != WideText::None) throw FileError(createErrorText(fs::absolutePath(path), wideTextReason(wide)));
}

std::string joinLines(const LineList& lines) {
  std::string text;
  // Must be exact, as the copies below check no bounds: the lines "ab" and "" need 2 + 4 = 6
  // bytes.
  text.resize(lines.totalBytes() + 2 * lines.size());
  char* out = text.data();
  for (auto line : lines) {
    std::memcpy(out, line.data(), line.size());
    out += line.size();
    *out++ = '\r';
    *out++ = '\n';
  }
  return text;
}

namespace {

// Hands the lines to the writer through one small buffer: joining a large list into one string
// first would cost a fresh allocation of the whole file's size, and touching its pages costs more
// than the write itself.
bool writeLines(const LineList& lines, const fs::ContentWriter& write) {
  constexpr std::size_t kBufferSize = 1 << 20;
  std::string buffer;
  buffer.reserve(kBufferSize);
  for (auto line : lines) {
    // The 2 is for CR LF. Flushing before a line that would not fit keeps the buffer within its
    // reserved size, so it is never reallocated.
    if (buffer.size() + line.size() + 2 > kBufferSize) {
      if (!buffer.empty() && !write(buffer)) return false;
      buffer.clear();
      // A line over 1048574 bytes goes straight to the writer, after the flush so that the order
      // holds. Emptying the local view leaves only its CR LF to be buffered.
      if (line.size() + 2 > kBufferSize) {
        if (!write(line)) return false;
        line = {};
      }
    }
    buffer.append(line);
    buffer.append("\r\n");
  }
  // An empty list gets here without any write and counts as success.
  return buffer.empty() || write(buffer);
}

bool holds(std::string_view line, char c) { return std::memchr(line.data(), c, line.size()) != nullptr; }

// Refuses a list that would not read back as the same lines.
void checkEachIsOneLine(const std::string& path, const LineList& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (holds(lines[i], '\n') || holds(lines[i], '\r')) {
      throw FileError(lineNotStorableText(fs::absolutePath(path), i + 1));
    }
  }
}

}  // namespace

void SaveLines(const std::string& path, const LineList& lines) {
  checkEachIsOneLine(path, lines);
  const auto result =
      fs::replaceFileContent(path, [&lines](const fs::ContentWriter& write) { return writeLines(lines, write); });
  switch (result.failure) {
    case fs::SaveFailure::None:
      return;
    case fs::SaveFailure::Create:
      throw FileError(createErrorText(fs::absolutePath(path), fs::systemErrorText(result.error)) +
                      copiesLeftText(result.newCopy.empty() ? "" : fs::absolutePath(result.newCopy),
                                     result.oldCopy.empty() ? "" : fs::absolutePath(result.oldCopy)));
    case fs::SaveFailure::Write:
      throw FileError(writeErrorText());
  }
}

}  // namespace kalvox
