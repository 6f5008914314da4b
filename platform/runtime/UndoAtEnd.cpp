#include "platform/runtime/UndoAtEnd.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
// Main thread only, as every task that registers runs there or in a fiber of it.
std::vector<UndoAtEnd*>& Registered() {
    static std::vector<UndoAtEnd*> all;
    return all;
}
} // namespace

UndoAtEnd::UndoAtEnd(std::function<void()> undo) : undo_(std::move(undo)) {
    Registered().push_back(this);
}

UndoAtEnd::~UndoAtEnd() {
    auto& all = Registered();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void UndoAtEnd::RunAll() {
    std::vector<UndoAtEnd*> all;
    all.swap(Registered());
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        (*it)->undo_();
}

} // namespace platform
