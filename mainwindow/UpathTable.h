#pragma once
// The items' paths (their bytes, as the file system has them) of the item
// table, slot by slot, with an exact index of the paths held: the duplicate
// test costs the same whatever the number of rows, and every writer goes
// through Set, so the index never falls out of step.
#include <QByteArray>
#include <QHashFunctions>
#include <QHashSeed>
#include <QList>
#include <algorithm>
#include <cstdint>
#include <vector>

class UpathTable {
public:
    qsizetype size() const { return slots_.size(); }
    int64_t LastIndex() const { return int64_t(slots_.size()) - 1; }
    const QByteArray& at(qsizetype k) const { return slots_.at(k); }
    const QByteArray& operator[](qsizetype k) const { return slots_.at(k); }

    void Append(const QByteArray& path) {
        slots_.append(path);
        hashes_.push_back(HashOf(path));
        index(slots_.size() - 1);
    }
    // Appends a path not held yet; false (and nothing appended) when it is
    // held.
    bool AppendNew(const QByteArray& path) {
        if (Contains(path)) return false;
        Append(path);
        return true;
    }
    void Set(qsizetype k, const QByteArray& path) {
        unindex(k);
        slots_[k] = path;
        hashes_[size_t(k)] = HashOf(path);
        index(k);
    }
    // Drops the slots from n on, or adds empty ones up to n.
    void Resize(qsizetype n) {
        while (slots_.size() > n) {
            unindex(slots_.size() - 1);
            slots_.removeLast();
            hashes_.pop_back();
        }
        while (slots_.size() < n) {
            slots_.append(QByteArray());
            hashes_.push_back(0);
        }
    }
    void Reserve(qsizetype n) {
        slots_.reserve(n);
        hashes_.reserve(size_t(n));
        grow(size_t(n));
    }
    void Clear() {
        slots_ = QList<QByteArray>();
        std::vector<uint32_t>().swap(hashes_);
        std::vector<Entry>().swap(entries_);
        used_ = 0;
    }
    // Exact comparison; an empty text (a removed row's slot) is never held.
    bool Contains(const QByteArray& path) const {
        if (path.isEmpty() || entries_.empty()) return false;
        const uint32_t h = HashOf(path);
        const size_t mask = entries_.size() - 1;
        for (size_t i = h & mask; entries_[i].slot != 0; i = (i + 1) & mask)
            if (entries_[i].hash == h && slots_.at(entries_[i].slot - 1) == path) return true;
        return false;
    }

private:
    // The index: one place per slot that holds a path, found from the path's
    // hash by linear probing, in a flat table at most half full. A slot's
    // place is found by its number, so a path is never compared to leave.
    struct Entry {
        uint32_t hash = 0;
        uint32_t slot = 0; // the slot plus one; 0 for an empty place
    };
    static uint32_t HashOf(const QByteArray& path) {
        return path.isEmpty() ? 0 : uint32_t(qHash(QByteArrayView(path), QHashSeed::globalSeed()));
    }
    void place(const Entry& e) {
        const size_t mask = entries_.size() - 1;
        size_t i = e.hash & mask;
        while (entries_[i].slot != 0)
            i = (i + 1) & mask;
        entries_[i] = e;
    }
    // Room for n paths.
    void grow(size_t n) {
        size_t cap = std::max<size_t>(entries_.size(), 16);
        while (cap < 2 * n)
            cap *= 2;
        if (cap == entries_.size()) return;
        std::vector<Entry> old(cap);
        old.swap(entries_);
        for (const Entry& e : old)
            if (e.slot != 0) place(e);
    }
    void index(qsizetype k) {
        if (slots_.at(k).isEmpty()) return;
        grow(used_ + 1);
        place({hashes_[size_t(k)], uint32_t(k + 1)});
        ++used_;
    }
    void unindex(qsizetype k) {
        if (slots_.at(k).isEmpty() || entries_.empty()) return;
        const size_t mask = entries_.size() - 1;
        const uint32_t slot = uint32_t(k + 1);
        size_t i = hashes_[size_t(k)] & mask;
        while (entries_[i].slot != slot) {
            if (entries_[i].slot == 0) return;
            i = (i + 1) & mask;
        }
        // The places after it move back where their probe may stop sooner.
        for (size_t j = (i + 1) & mask; entries_[j].slot != 0; j = (j + 1) & mask)
            if (((j - (entries_[j].hash & mask)) & mask) >= ((j - i) & mask)) {
                entries_[i] = entries_[j];
                i = j;
            }
        entries_[i] = {};
        --used_;
    }

    QList<QByteArray> slots_;
    std::vector<uint32_t> hashes_; // each slot's path's hash
    std::vector<Entry> entries_;
    size_t used_ = 0;
};
