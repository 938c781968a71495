#pragma once
// A fixed-length array numbered from 1. Widget-free.

#include <QtGlobal>

#include <array>

namespace tabulon::store {

// An element number outside 1 … N stops the program.
template <class T, int N> class OneBasedArray {
public:
    T& operator[](int i) { return items_[check(i)]; }
    const T& operator[](int i) const { return items_[check(i)]; }
    static constexpr int size() { return N; }
    void fill(const T& value) { items_.fill(value); }

private:
    static int check(int i) {
        if (i < 1 || i > N)
            outOfRange(i, N);
        return i - 1;
    }
    [[noreturn]] static void outOfRange(int i, int n) {
        qFatal("array element %d outside 1 .. %d", i, n);
    }
    std::array<T, N> items_{};
};

} // namespace tabulon::store
