#pragma once
// The items' paths (their bytes, as the file system has them) of the item
// table, slot by slot, with an exact index of the paths held: the duplicate
// test costs the same whatever the number of rows, and every writer goes
// through Set, so the index never falls out of step.
#include <QByteArray>
#include <QHash>
#include <QHashSeed>
#include <QList>
#include <cstdint>
#include <vector>

class UpathTable {
public:
    qsizetype size() const { return slots_.size(); }
    int64_t LastIndex() const { return int64_t(slots_.size()) - 1; }
    const QByteArray& at(qsizetype k) const { return slots_.at(k); }
    const QByteArray& operator[](qsizetype k) const { return slots_.at(k); }

    void Append(const QByteArray& path) {
        const Key key = KeyOf(path);
        slots_.append(path);
        hashes_.push_back(key.hash);
        count(key, +1);
    }
    // Appends a path not held yet, with one look into the index; false (and
    // nothing appended) when it is held.
    bool AppendNew(const QByteArray& path) {
        const Key key = KeyOf(path);
        if (!path.isEmpty()) {
            int& n = held_[key];
            if (n > 0) return false;
            n = 1;
        }
        slots_.append(path);
        hashes_.push_back(key.hash);
        return true;
    }
    void Set(qsizetype k, const QByteArray& path) {
        count(Key{slots_.at(k), hashes_[size_t(k)]}, -1);
        const Key key = KeyOf(path);
        slots_[k] = path;
        hashes_[size_t(k)] = key.hash;
        count(key, +1);
    }
    // Drops the slots from n on, or adds empty ones up to n.
    void Resize(qsizetype n) {
        while (slots_.size() > n) {
            count(Key{slots_.last(), hashes_.back()}, -1);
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
        held_.reserve(n);
    }
    void Clear() {
        slots_ = QList<QByteArray>();
        std::vector<size_t>().swap(hashes_);
        held_ = QHash<Key, int>();
    }
    // Exact comparison; an empty text (a removed row's slot) is never held.
    bool Contains(const QByteArray& path) const { return !path.isEmpty() && held_.contains(KeyOf(path)); }

private:
    // A path with its hash, made once: the index never hashes a path again,
    // neither to drop it nor to move its neighbours when one leaves.
    struct Key {
        QByteArray path;
        size_t hash = 0;
        bool operator==(const Key& o) const { return hash == o.hash && path == o.path; }
        friend size_t qHash(const Key& k, size_t) { return k.hash; }
    };
    static Key KeyOf(const QByteArray& path) {
        return {path, path.isEmpty() ? 0 : qHash(QByteArrayView(path), QHashSeed::globalSeed())};
    }
    void count(const Key& key, int step) {
        if (key.path.isEmpty()) return;
        // One look into the index each way.
        if (step > 0) {
            held_[key] += step;
            return;
        }
        const auto it = held_.find(key);
        if (it == held_.end()) return;
        *it += step;
        if (*it <= 0) held_.erase(it);
    }

    QList<QByteArray> slots_;
    std::vector<size_t> hashes_; // each slot's path's hash
    QHash<Key, int> held_;
};
