#pragma once
#include <functional>

namespace platform {

// Takes back what an unfinished task made, should the process end at once
// (the session's end) while the task still runs beneath: a copy under way is
// made under a hidden name, where a part of it would stay unseen, taking room.
// Registered for the task's lifetime; at the end the newest runs first.
class UndoAtEnd {
public:
    explicit UndoAtEnd(std::function<void()> undo);
    ~UndoAtEnd();
    UndoAtEnd(const UndoAtEnd&) = delete;
    UndoAtEnd& operator=(const UndoAtEnd&) = delete;

    // Runs and forgets every one registered, newest first. An undo takes
    // the failures it expects itself, so that it stops no other.
    static void RunAll();

private:
    std::function<void()> undo_;
};

} // namespace platform
