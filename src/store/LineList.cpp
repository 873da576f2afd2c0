/*
 * Keeps line views in lines_ and the owners of their bytes in storage_, with no link from a line
 * to its owner. Adding lines adds owners, while removing or moving a line changes only the views,
 * so owners are released by clear or with the list.
 */
#include "LineList.h"

#include <algorithm>

#include "ErrorTexts.h"
#include "KalvoxError.h"

namespace kalvox {

LineList::LineList(std::initializer_list<std::string_view> lines) {
  for (auto line : lines) append(line);
}

LineList::LineList(std::shared_ptr<const void> buffer, std::vector<std::string_view> views)
    : lines_(std::move(views)) {
  if (buffer) storage_.push_back(std::move(buffer));
}

std::string_view LineList::at(long long index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= lines_.size()) {
    throw KalvoxError(listIndexText(index));
  }
  return lines_[static_cast<std::size_t>(index)];
}

std::string_view LineList::keep(std::string_view line) {
  // The string gets its own heap object because a short string may hold its bytes inside itself;
  // stored directly in a vector, it would move when the vector grows and leave the view dangling.
  auto copy = std::make_shared<const std::string>(line);
  std::string_view view(*copy);
  storage_.push_back(std::move(copy));
  return view;
}

void LineList::append(std::string_view line) { lines_.push_back(keep(line)); }

void LineList::appendAll(const LineList& other) {
  // A vector must not insert a range of itself, so the list is copied first; that copies views and
  // owners, not line bytes.
  if (&other == this) {
    const auto copy = other;
    appendAll(copy);
    return;
  }
  storage_.insert(storage_.end(), other.storage_.begin(), other.storage_.end());
  lines_.insert(lines_.end(), other.lines_.begin(), other.lines_.end());
}

void LineList::insert(std::size_t index, std::string_view line) {
  const auto view = keep(line);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), view);
}

void LineList::erase(std::size_t index) { lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index)); }

void LineList::move(std::size_t from, std::size_t to) {
  if (from == to) return;
  const auto first = lines_.begin();
  // Only the span between both places rotates by one: in A B C D, move(0, 2) gives B C A D and
  // move(2, 0) gives C A B D.
  if (from < to) {
    std::rotate(first + static_cast<std::ptrdiff_t>(from), first + static_cast<std::ptrdiff_t>(from) + 1,
                first + static_cast<std::ptrdiff_t>(to) + 1);
  } else {
    std::rotate(first + static_cast<std::ptrdiff_t>(to), first + static_cast<std::ptrdiff_t>(from),
                first + static_cast<std::ptrdiff_t>(from) + 1);
  }
}

void LineList::clear() noexcept {
  lines_.clear();
  storage_.clear();
}

std::size_t LineList::totalBytes() const noexcept {
  std::size_t total = 0;
  for (auto line : lines_) total += line.size();
  return total;
}

std::vector<std::string> LineList::toStrings() const { return {lines_.begin(), lines_.end()}; }

}  // namespace kalvox
