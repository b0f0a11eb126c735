#pragma once
// A first-in-first-out queue on a ring of slots that only grows: once it has held as many items as
// ever wait at a time, pushing and popping allocate nothing (a deque frees and takes chunks as it goes).
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace game {

template <typename T>
class EventQueue {
 public:
  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  T& front() { return slots_[head_]; }
  T& back() { return slots_[Index(count_ - 1)]; }
  T& operator[](size_t i) { return slots_[Index(i)]; }
  const T& operator[](size_t i) const { return slots_[Index(i)]; }

  template <typename... Args>
  T& emplace_back(Args&&... args) {
    if (count_ == slots_.size()) Grow();
    T& slot = slots_[Index(count_)];
    slot = T(std::forward<Args>(args)...);
    ++count_;
    return slot;
  }
  // Moves the front item out.
  T pop_front() {
    T item = std::move(slots_[head_]);
    head_ = (head_ + 1) % slots_.size();
    --count_;
    return item;
  }
  void clear() {
    while (!empty()) pop_front();
  }

  template <typename Q, typename V>
  class Iter {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = V*;
    using reference = V&;
    Iter(Q* q, size_t i) : q_(q), i_(i) {}
    V& operator*() const { return (*q_)[i_]; }
    V* operator->() const { return &(*q_)[i_]; }
    Iter& operator++() {
      ++i_;
      return *this;
    }
    Iter operator++(int) {
      Iter old = *this;
      ++i_;
      return old;
    }
    bool operator==(const Iter& o) const { return i_ == o.i_; }

   private:
    Q* q_;
    size_t i_;
  };
  using iterator = Iter<EventQueue, T>;
  using const_iterator = Iter<const EventQueue, const T>;
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, count_}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }

 private:
  size_t Index(size_t i) const { return (head_ + i) % slots_.size(); }
  void Grow() {
    std::vector<T> grown(slots_.empty() ? 16 : slots_.size() * 2);
    for (size_t i = 0; i < count_; ++i) grown[i] = std::move(slots_[Index(i)]);
    slots_ = std::move(grown);
    head_ = 0;
  }
  std::vector<T> slots_;
  size_t head_ = 0, count_ = 0;
};

}  // namespace game
