// An ordered list that owns its elements through pointers: adding hands an object over,
// removing destroys it and closes the gap, and the order of insertion is kept.
#pragma once

#include <memory>
#include <vector>

template <typename T>
class OwningList {
 public:
  // Takes ownership of `item` and appends it.
  void add(T* item) { items.emplace_back(item); }
  // Destroys the element if it is in the list; a foreign pointer changes nothing.
  bool remove(T* item) {
    for (auto it = items.begin(); it != items.end(); ++it) {
      if (it->get() == item) {
        items.erase(it);
        return true;
      }
    }
    return false;
  }
  int count() const { return static_cast<int>(items.size()); }
  T* at(int i) const { return items[static_cast<size_t>(i)].get(); }
  void update_all(float dt) {
    for (auto& item : items) item->update(dt);
  }
  void draw_each() const {
    for (const auto& item : items) item->draw();
  }

  std::vector<std::unique_ptr<T>> items;
};
