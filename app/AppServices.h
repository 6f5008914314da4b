#pragma once
// The few platform services the application object leans on, in one place.
#include <QString>

namespace appservices {

// The plain one-button box that reports a state that must never occur.
void ConsistencyMessage(const QString& text);
// Lets workers and timers run during long loops on the main thread.
void Yield();

} // namespace appservices
