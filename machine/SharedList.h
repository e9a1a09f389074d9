#pragma once
// A list that every answer carrying it shares and none changes: the program asks for the same
// adapters twice a second, and handing them over then copies a pointer instead of every name
// and address in them.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace machine {

template <class T>
class SharedList {
public:
    SharedList() = default;
    SharedList(std::vector<T> items) : m_items(std::make_shared<const std::vector<T>>(std::move(items))) {}

    const std::vector<T>& items() const { return m_items ? *m_items : None(); }
    auto begin() const { return items().begin(); }
    auto end() const { return items().end(); }
    std::size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }

private:
    static const std::vector<T>& None()
    {
        static const std::vector<T> none;
        return none;
    }

    std::shared_ptr<const std::vector<T>> m_items;
};

}  // namespace machine
