// A member that a copied component does not take over (a listener token): the copy starts empty.
#pragma once

template <class T> struct NotCopied {
    T value;
    NotCopied() = default;
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied&) { return *this; }
};
