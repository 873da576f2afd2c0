#pragma once
// A list of byte lines. The lines of a file stay in the one buffer they were read into and the
// list holds views of them, so a million lines load without a million allocations; copies share
// the buffers. Lines added later get storage of their own.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kalvox {

class LineList {
 public:
  using const_iterator = std::vector<std::string_view>::const_iterator;

  LineList() = default;
  LineList(std::initializer_list<std::string_view> lines);

  // Views into buffer, which the list keeps alive.
  LineList(std::shared_ptr<const void> buffer, std::vector<std::string_view> views);

  std::size_t size() const noexcept { return lines_.size(); }
  bool empty() const noexcept { return lines_.empty(); }
  std::string_view operator[](std::size_t index) const noexcept { return lines_[index]; }
  // Raises KalvoxError with the list-index text when index names no line.
  std::string_view at(long long index) const;
  const_iterator begin() const noexcept { return lines_.begin(); }
  const_iterator end() const noexcept { return lines_.end(); }

  void append(std::string_view line);
  // The lines for which keep(line) holds, in order, sharing this list's storage.
  template <class Predicate>
  LineList filtered(Predicate keepLine) const {
    LineList result;
    result.storage_ = storage_;
    for (auto line : lines_) {
      if (keepLine(line)) result.lines_.push_back(line);
    }
    return result;
  }
  // Appends all lines of other, sharing its storage.
  void appendAll(const LineList& other);
  void insert(std::size_t index, std::string_view line);
  void erase(std::size_t index);
  // Takes the line at from out and inserts it so that it ends at index to of the new list.
  void move(std::size_t from, std::size_t to);
  void clear() noexcept;

  std::size_t totalBytes() const noexcept;
  std::vector<std::string> toStrings() const;

  friend bool operator==(const LineList& a, const LineList& b) { return a.lines_ == b.lines_; }

 private:
  std::string_view keep(std::string_view line);

  std::vector<std::shared_ptr<const void>> storage_;
  std::vector<std::string_view> lines_;
};

}  // namespace kalvox
