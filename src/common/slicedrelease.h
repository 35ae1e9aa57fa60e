#pragma once

#include <QHash>
#include <QList>
#include <algorithm>
#include <functional>
#include <memory>

namespace krv {

// Frees what a window let go of a slice at a time, one slice a pass of the event loop, so that
// dropping a table of a hundred thousand rows never holds the window up as freeing it whole
// would. Whatever is left when the application ends goes with it.
namespace slicedrelease {

// `freeSome` frees up to that many elements and tells whether any are left.
void start(std::function<bool(qsizetype)> freeSome, qsizetype perPass);
// The releases not yet ended.
int pending();

} // namespace slicedrelease

template <typename T> void releaseInSlices(QList<T>&& items, qsizetype perPass) {
    if (items.isEmpty())
        return;
    auto held = std::make_shared<QList<T>>(std::move(items));
    slicedrelease::start(
        [held](qsizetype count) {
            held->resize(std::max<qsizetype>(0, held->size() - count));
            return !held->isEmpty();
        },
        perPass);
}

template <typename K, typename V> void releaseInSlices(QHash<K, V>&& items, qsizetype perPass) {
    if (items.isEmpty())
        return;
    auto held = std::make_shared<QHash<K, V>>(std::move(items));
    auto next = std::make_shared<typename QHash<K, V>::iterator>(held->begin());
    slicedrelease::start(
        [held, next](qsizetype count) {
            for (qsizetype n = 0; n < count && *next != held->end(); ++n)
                *next = held->erase(*next);
            return *next != held->end();
        },
        perPass);
}

} // namespace krv
