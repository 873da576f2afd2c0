// LoadLines and SaveLines beside the least work that does the same: one read of the file and a
// memchr split into views; one write of the joined bytes and an fsync. Bytes per second are the
// file's size over the time.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "LineFile.h"
#include "SampleLines.h"

namespace {

using kalvox::bench::sampleFileBytes;

// A folder on the disk the build lives on (not a memory file system, where fsync is free),
// removed with everything in it when the run ends.
class BenchFolder {
 public:
  BenchFolder() : path_(std::string(KALVOX_BENCH_TEMP) + "/kalvox-bench-XXXXXX") {
    if (mkdtemp(path_.data()) == nullptr) throw std::runtime_error("cannot create the bench folder");
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& benchFolder() {
  static const BenchFolder folder;
  return folder.path();
}

void writeFile(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("cannot write " + path);
  }
  close(fd);
}

// The sample file of that many lines, written once per run.
const std::string& sampleFile(std::size_t lines) {
  static std::vector<std::pair<std::size_t, std::string>> made;
  for (const auto& [count, path] : made) {
    if (count == lines) return path;
  }
  const std::string path = benchFolder() + "/lines-" + std::to_string(lines) + ".mpd";
  writeFile(path, sampleFileBytes(lines));
  made.emplace_back(lines, path);
  return made.back().second;
}

std::size_t fileSize(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return static_cast<std::size_t>(st.st_size);
}

// --- Loading ---

void LoadLines(benchmark::State& state) {
  const std::string& path = sampleFile(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto lines = kalvox::LoadLines(path);
    benchmark::DoNotOptimize(lines.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize(path)));
}

void ReadAndSplitBaseline(benchmark::State& state) {
  const std::string& path = sampleFile(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    fstat(fd, &st);
    const auto size = static_cast<std::size_t>(st.st_size);
    std::unique_ptr<char[]> bytes(new char[size]);
    if (read(fd, bytes.get(), size) != static_cast<ssize_t>(size)) state.SkipWithError("short read");
    close(fd);
    std::vector<std::string_view> lines;
    const char* p = bytes.get();
    const char* end = p + size;
    while (p < end) {
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (lf == nullptr) lf = end;
      lines.emplace_back(p, static_cast<std::size_t>(lf - p));
      p = lf + 1;
    }
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize(path)));
}

// --- Saving ---

void SaveLines(benchmark::State& state) {
  const auto lines = kalvox::LoadLines(sampleFile(static_cast<std::size_t>(state.range(0))));
  const std::string target = benchFolder() + "/saved.mpd";
  for (auto _ : state) kalvox::SaveLines(target, lines);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (lines.totalBytes() + 2 * lines.size())));
}

void WriteAndFsyncBaseline(benchmark::State& state) {
  const std::string joined = kalvox::joinLines(kalvox::LoadLines(sampleFile(static_cast<std::size_t>(state.range(0)))));
  const std::string target = benchFolder() + "/written.mpd";
  for (auto _ : state) {
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (write(fd, joined.data(), joined.size()) != static_cast<ssize_t>(joined.size())) state.SkipWithError("short");
    fsync(fd);
    close(fd);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * joined.size()));
}

// 1k to 1M lines; the last is the 64 MiB file the goal names.
void lineCounts(benchmark::internal::Benchmark* b) {
  for (long lines : {1'000L, 10'000L, 100'000L, 1'000'000L}) b->Arg(lines);
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(LoadLines)->Apply(lineCounts)->UseRealTime();
BENCHMARK(ReadAndSplitBaseline)->Apply(lineCounts)->UseRealTime();
BENCHMARK(SaveLines)->Apply(lineCounts)->UseRealTime();
BENCHMARK(WriteAndFsyncBaseline)->Apply(lineCounts)->UseRealTime();

BENCHMARK_MAIN();
