#pragma once
// The items' paths (their bytes, as the file system has them) of the item
// table, slot by slot, with an exact index of the paths held: the duplicate
// test costs the same whatever the number of rows, and every writer goes
// through Set, so the index never falls out of step.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <cstdint>

class UpathTable {
public:
    qsizetype size() const { return slots_.size(); }
    int64_t LastIndex() const { return int64_t(slots_.size()) - 1; }
    const QByteArray& at(qsizetype k) const { return slots_.at(k); }
    const QByteArray& operator[](qsizetype k) const { return slots_.at(k); }

    void Append(const QByteArray& path) {
        slots_.append(path);
        count(path, +1);
    }
    // Appends a path not held yet, with one look into the index; false (and
    // nothing appended) when it is held.
    bool AppendNew(const QByteArray& path) {
        if (path.isEmpty()) {
            slots_.append(path);
            return true;
        }
        int& n = held_[path];
        if (n > 0) return false;
        n = 1;
        slots_.append(path);
        return true;
    }
    void Set(qsizetype k, const QByteArray& path) {
        count(slots_.at(k), -1);
        slots_[k] = path;
        count(path, +1);
    }
    // Drops the slots from n on, or adds empty ones up to n.
    void Resize(qsizetype n) {
        while (slots_.size() > n) {
            count(slots_.last(), -1);
            slots_.removeLast();
        }
        while (slots_.size() < n)
            slots_.append(QByteArray());
    }
    void Reserve(qsizetype n) {
        slots_.reserve(n);
        held_.reserve(n);
    }
    void Clear() {
        slots_ = QList<QByteArray>();
        held_ = QHash<QByteArray, int>();
    }
    // Exact comparison; an empty text (a removed row's slot) is never held.
    bool Contains(const QByteArray& path) const { return !path.isEmpty() && held_.contains(path); }

private:
    void count(const QByteArray& path, int step) {
        if (path.isEmpty()) return;
        // One look into the index (one hash of the path) each way.
        if (step > 0) {
            held_[path] += step;
            return;
        }
        const auto it = held_.find(path);
        if (it == held_.end()) return;
        *it += step;
        if (*it <= 0) held_.erase(it);
    }

    QList<QByteArray> slots_;
    QHash<QByteArray, int> held_;
};
