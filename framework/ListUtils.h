// Searches and copies of lists, and the number-list text reader.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

class ListUtils {
public:
    // The first element the predicate accepts, or nullptr.
    template <class T, class Pred> [[nodiscard]] static T* Find(std::span<T> pArray, Pred pPredicate) {
        for (auto& item : pArray) {
            if (pPredicate(item)) return &item;
        }
        return nullptr;
    }
    template <class T, class Pred> [[nodiscard]] static T* Find(std::vector<T>& pArray, Pred pPredicate) {
        return Find(std::span<T>(pArray), pPredicate);
    }
    template <class T, class Pred>
    [[nodiscard]] static const T* Find(const std::vector<T>& pArray, Pred pPredicate) {
        return Find(std::span<const T>(pArray), pPredicate);
    }

    [[nodiscard]] static std::vector<int> clone(std::span<const int> pArr) {
        return {pArr.begin(), pArr.end()};
    }
    // nullopt for the empty text or a piece that is not a decimal int.
    [[nodiscard]] static std::optional<std::vector<int>> ToArrayFormat(std::string_view pText,
                                                                       char pSeparator);
};
