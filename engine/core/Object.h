// Identity of engine objects and weak handles to them.
// Every GameObject and Component is an Object: it carries an instance id and a
// small shared control block. Ref<T> holds that block, so it reads null as soon
// as the object is deleted (at the end of the frame it was destroyed in) and can
// never dangle. Cost: one shared allocation per object, one pointer test per read.
// Not thread-safe; all objects live on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace eng {

class Object;

namespace detail {
struct RefBlock {
    Object* target = nullptr;
};
} // namespace detail

class Object {
public:
    Object();
    // A copy is a new object: fresh id, fresh control block.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    // Unique for the process's life, increasing in creation order.
    [[nodiscard]] uint64_t instanceId() const { return mInstanceId; }

    [[nodiscard]] const std::shared_ptr<detail::RefBlock>& refBlock() const { return mBlock; }

private:
    std::shared_ptr<detail::RefBlock> mBlock;
    uint64_t mInstanceId;
};

// Weak handle to an Object of type T (a GameObject or a Component class).
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* pTarget) : mBlock(pTarget ? static_cast<const Object*>(pTarget)->refBlock() : nullptr) {}
    Ref(T& pTarget) : Ref(&pTarget) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& pOther) : Ref(pOther.get()) {}

    // The object, or null once it has been deleted.
    [[nodiscard]] T* get() const {
        return mBlock && mBlock->target ? static_cast<T*>(mBlock->target) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    [[nodiscard]] bool isNull() const { return get() == nullptr; }
    void reset() { mBlock.reset(); }

    // Same object (two null Refs are equal, as are a Ref of a deleted object and null).
    template <class U> bool operator==(const Ref<U>& pOther) const {
        return static_cast<const Object*>(get()) == static_cast<const Object*>(pOther.get());
    }
    bool operator==(const T* pOther) const { return get() == pOther; }

private:
    std::shared_ptr<detail::RefBlock> mBlock;
};

// Original -> clone map handed to Component::remapRefs while a tree is cloned.
class RefRemap {
public:
    void add(const Object& pOriginal, Object& pClone) { mMap[&pOriginal] = &pClone; }
    // The clone of pOriginal, or null when it lies outside the cloned tree.
    [[nodiscard]] Object* find(const Object* pOriginal) const {
        auto it = mMap.find(pOriginal);
        return it == mMap.end() ? nullptr : it->second;
    }
    // Points pRef at the clone of its target when the target was cloned too;
    // a Ref to anything outside the tree keeps pointing there.
    template <class T> void apply(Ref<T>& pRef) const {
        if (Object* clone = find(pRef.get())) pRef = Ref<T>(static_cast<T*>(clone));
    }
    template <class T> void apply(T*& pPtr) const {
        if (Object* clone = find(pPtr)) pPtr = static_cast<T*>(clone);
    }
    template <class Container> void applyAll(Container& pRefs) const {
        for (auto& r : pRefs)
            apply(r);
    }

private:
    // Lookup only, never iterated: pointer keys do not affect any order.
    std::unordered_map<const Object*, Object*> mMap;
};

} // namespace eng
