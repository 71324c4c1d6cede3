// Small class-wide helpers on lists: plain and weighted random draws from
// the logic random stream, a search, copies and a number-list text reader.
// Pools of scene objects live with the engine's object model, not here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class Extend {
public:
    // A uniformly drawn element when there are two or more (one draw), else the
    // first without a draw; nullopt for an empty list.
    template <class T>
    [[nodiscard]] static std::optional<T> random(const std::vector<T>& pList) {
        if (pList.empty()) return std::nullopt;
        if (pList.size() == 1) return pList.front();
        return pList[static_cast<size_t>(randomIndex(static_cast<int>(pList.size())))];
    }

    // The first element the predicate accepts, or nullptr.
    template <class T, class Pred>
    [[nodiscard]] static T* Find(std::span<T> pArray, Pred pPredicate) {
        for (auto& item : pArray) {
            if (pPredicate(item)) return &item;
        }
        return nullptr;
    }
    template <class T, class Pred>
    [[nodiscard]] static T* Find(std::vector<T>& pArray, Pred pPredicate) {
        return Find(std::span<T>(pArray), pPredicate);
    }
    template <class T, class Pred>
    [[nodiscard]] static const T* Find(const std::vector<T>& pArray, Pred pPredicate) {
        return Find(std::span<const T>(pArray), pPredicate);
    }

    // Draws a in [1, sum] and answers the first index whose running total reaches it;
    // -1 when every weight is 0. Weights are non-negative.
    [[nodiscard]] static int randomChance(std::span<const int> pRatio);
    [[nodiscard]] static std::vector<int> clone(std::span<const int> pArr) { return {pArr.begin(), pArr.end()}; }
    // nullopt for the empty text or a piece that is not a decimal int.
    [[nodiscard]] static std::optional<std::vector<int>> ToArrayFormat(std::string_view pText, char pSeparator);

private:
    [[nodiscard]] static int randomIndex(int pCount);
};
