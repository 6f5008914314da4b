#pragma once
// The items' paths (their bytes, as the file system has them) of the item
// table, slot by slot, with an exact index of the paths held: the duplicate
// test costs the same whatever the number of rows, and every writer goes
// through Set, so the index never falls out of step. Set only notes the slot:
// the index takes the slots noted in a batch, before any question is
// answered, where the places wanted can be fetched ahead; when many slots are
// written between two questions (a pass renaming its rows), the index is
// made again once, at the next question.
#include <QByteArray>
#include <QHashFunctions>
#include <QHashSeed>
#include <QList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <vector>

class UpathTable {
public:
    qsizetype size() const { return slots_.size(); }
    int64_t LastIndex() const { return int64_t(slots_.size()) - 1; }
    const QByteArray& at(qsizetype k) const { return slots_.at(k); }
    const QByteArray& operator[](qsizetype k) const { return slots_.at(k); }

    // Brings slot k in ahead of a write; with its path too once the slot is in.
    void Prefetch(qsizetype k, bool path) const {
        if (k < 0 || k >= slots_.size()) return;
        __builtin_prefetch(slots_.constData() + k);
        __builtin_prefetch(hashes_.data() + k);
        if (path && !slots_.at(k).isEmpty()) __builtin_prefetch(slots_.at(k).constData());
    }

    void Append(const QByteArray& path) {
        settle();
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
        const size_t at = size_t(k);
        if (noted_.size() < size_t(slots_.size())) noted_.resize(size_t(slots_.size()));
        if (stale_) {
            // Hashed and indexed when the index is made again.
            noted_[at] = true;
            slots_[k] = path;
            return;
        }
        // A slot noted already keeps the place it is indexed at.
        if (!noted_[at]) {
            noted_[at] = true;
            pending_.push_back({hashes_[at], uint32_t(k), !slots_.at(k).isEmpty()});
        }
        slots_[k] = path;
        hashes_[at] = HashOf(path);
        if (pending_.size() >= kBatch) {
            takePending();
            // Most slots written before the next question (a pass renaming
            // its rows): the index is made again once, when asked, rather
            // than moved slot by slot.
            written_ += kBatch;
            if (written_ >= size_t(slots_.size()) / 8) stale_ = true;
        }
    }
    // Drops the slots from n on, or adds empty ones up to n.
    void Resize(qsizetype n) {
        settle();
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
        stale_ = false;
        written_ = 0;
        pending_.clear();
        std::vector<bool>().swap(noted_);
        slots_ = QList<QByteArray>();
        std::vector<uint32_t>().swap(hashes_);
        Places().swap(entries_);
        used_ = 0;
    }
    // Moves the path of each slot k to slot to[k], emptying those whose
    // to[k] is -1 or past the end (the table keeps its size; no two slots go
    // to one). The index follows from the hashes held, without reading a path
    // again.
    void Renumber(const std::vector<int64_t>& to) {
        settle();
        const qsizetype n = slots_.size();
        const auto dest = [&](qsizetype k) {
            const int64_t d = size_t(k) < to.size() ? to[size_t(k)] : -1;
            return d < n ? d : -1;
        };
        for (qsizetype k = 0; k < n; ++k)
            if (dest(k) < 0) unindex(k);
        for (Entry& e : entries_)
            if (e.slot != 0) e.slot = uint32_t(dest(e.slot - 1) + 1);
        QList<QByteArray> moved(n);
        std::vector<uint32_t> hashes(size_t(n), 0);
        for (qsizetype k = 0; k < n; ++k)
            if (const int64_t d = dest(k); d >= 0) {
                moved[d] = std::move(slots_[k]);
                hashes[size_t(d)] = hashes_[size_t(k)];
            }
        slots_.swap(moved);
        hashes_.swap(hashes);
    }
    // Exact comparison; an empty text (a removed row's slot) is never held.
    bool Contains(const QByteArray& path) const {
        settle();
        if (path.isEmpty() || entries_.empty()) return false;
        const uint32_t h = HashOf(path);
        const size_t mask = entries_.size() - 1;
        for (size_t i = h & mask; entries_[i].slot != 0; i = (i + 1) & mask)
            if (entries_[i].hash == h && slots_.at(entries_[i].slot - 1) == path) return true;
        return false;
    }

private:
    // The index takes the slots written since it last did; the answers are
    // the same before and after, so a question may ask it.
    void settle() const {
        auto* self = const_cast<UpathTable*>(this);
        self->written_ = 0;
        if (stale_)
            self->rebuild();
        else
            self->takePending();
    }
    void takePending() {
        if (pending_.empty()) return;
        const size_t n = pending_.size();
        // The places each slot leaves, fetched a few slots ahead.
        constexpr size_t kAhead = 8;
        auto fetchOld = [&](size_t i) {
            if (i < n && !entries_.empty())
                __builtin_prefetch(&entries_[pending_[i].hash & (entries_.size() - 1)]);
        };
        for (size_t i = 0; i < kAhead; ++i)
            fetchOld(i);
        for (size_t i = 0; i < n; ++i) {
            fetchOld(i + kAhead);
            const Noted& p = pending_[i];
            if (p.indexed) unindexAt(p.slot, p.hash);
        }
        // Then the places they take.
        auto fetchNew = [&](size_t i) {
            if (i < n && !entries_.empty())
                __builtin_prefetch(&entries_[hashes_[pending_[i].slot] & (entries_.size() - 1)]);
        };
        for (size_t i = 0; i < kAhead; ++i)
            fetchNew(i);
        for (size_t i = 0; i < n; ++i) {
            fetchNew(i + kAhead);
            const uint32_t k = pending_[i].slot;
            noted_[k] = false;
            index(k);
        }
        pending_.clear();
    }

    // The slots written while stale hashed, and every slot placed anew.
    void rebuild() {
        stale_ = false;
        const size_t n = size_t(slots_.size());
        for (size_t k = 0; k < noted_.size() && k < n; ++k)
            if (noted_[k]) {
                noted_[k] = false;
                hashes_[k] = HashOf(slots_.at(qsizetype(k)));
            }
        std::fill(entries_.begin(), entries_.end(), Entry());
        used_ = 0;
        size_t held = 0;
        for (const QByteArray& p : slots_)
            held += p.isEmpty() ? 0 : 1;
        grow(held);
        // Each place fetched a few slots ahead.
        constexpr size_t kAhead = 8;
        const size_t mask = entries_.size() - 1;
        for (size_t k = 0; k < n; ++k) {
            if (k + kAhead < n) __builtin_prefetch(&entries_[hashes_[k + kAhead] & mask]);
            index(qsizetype(k));
        }
    }

    // Enough slots noted to be worth a batch, few enough to hold no one up.
    static constexpr size_t kBatch = 1024;
    // A slot written since the index took it: the hash it is indexed under.
    struct Noted {
        uint32_t hash;
        uint32_t slot;
        bool indexed;
    };

    // The index: one place per slot that holds a path, found from the path's
    // hash by linear probing, in a flat table at most half full. A slot's
    // place is found by its number, so a path is never compared to leave.
    struct Entry {
        uint32_t hash = 0;
        uint32_t slot = 0; // the slot plus one; 0 for an empty place
    };
    // The index's places, zero (empty) from the start without being written:
    // a large table comes as pages the kernel maps when a place is first
    // taken, spread over the run that fills it, instead of all at once.
    class Places {
    public:
        Places() = default;
        explicit Places(size_t n) : data_(static_cast<Entry*>(std::calloc(n, sizeof(Entry)))), size_(n) {
            if (!data_) throw std::bad_alloc();
        }
        Places(const Places&) = delete;
        Places& operator=(const Places&) = delete;
        ~Places() { std::free(data_); }
        void swap(Places& other) noexcept {
            std::swap(data_, other.data_);
            std::swap(size_, other.size_);
        }
        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        Entry& operator[](size_t i) { return data_[i]; }
        const Entry& operator[](size_t i) const { return data_[i]; }
        Entry* begin() { return data_; }
        Entry* end() { return data_ + size_; }
        const Entry* begin() const { return data_; }
        const Entry* end() const { return data_ + size_; }

    private:
        Entry* data_ = nullptr;
        size_t size_ = 0;
    };
    static_assert(std::is_trivially_copyable_v<Entry>);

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
        Places old(cap);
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
        if (slots_.at(k).isEmpty()) return;
        unindexAt(uint32_t(k), hashes_[size_t(k)]);
    }
    // Takes slot k out of the index, where it stands under that hash.
    void unindexAt(uint32_t k, uint32_t hash) {
        if (entries_.empty()) return;
        const size_t mask = entries_.size() - 1;
        const uint32_t slot = k + 1;
        size_t i = hash & mask;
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
    Places entries_;
    size_t used_ = 0;
    std::vector<Noted> pending_; // slots written, not yet in the index as they are now
    std::vector<bool> noted_;    // by slot: in pending_, or its hash not made while stale
    // The index no longer follows the slots: it is made again when asked.
    bool stale_ = false;
    size_t written_ = 0; // slots written since the last question
};
