// The sound limiter: the only way the program plays its sounds.
#include "util/Fncts.h"

#include "platform/media/SoundClip.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Fncts {

namespace {

constexpr int kMaxPlays = 50;
constexpr int kTicksPerCredit = 12;
constexpr std::int64_t kFailurePenalty = 120;

struct Limiter {
    int count = 0;
    std::int64_t lastPlay = 0;
};

Limiter& State() {
    static Limiter limiter;
    return limiter;
}

// Copies still playing; each is dropped once it has ended. A waiter holds
// its own reference, so dropping one never pulls it from under a wait.
// Never destroyed: a copy must not go in a process ended by exit(), after
// the sound's own statics; its player goes with the application.
std::vector<std::shared_ptr<platform::SoundClip>>& Copies() {
    static auto* copies = new std::vector<std::shared_ptr<platform::SoundClip>>;
    return *copies;
}

void DropEndedCopies() {
    auto& copies = Copies();
    copies.erase(
        std::remove_if(copies.begin(), copies.end(),
                       [](const std::shared_ptr<platform::SoundClip>& c) { return !c->IsPlaying(); }),
        copies.end());
}

} // namespace

void PlayT(platform::SoundClip* son, bool attendreFin) {
    Limiter& s = State();
    const std::int64_t now = detail::Ticks();
    const double credit = std::max(0.0, std::floor(double(now - s.lastPlay) / kTicksPerCredit));
    s.count = int(std::max(0.0, double(s.count) - credit));
    if (s.count >= kMaxPlays) return;
    s.lastPlay = detail::Ticks();
    ++s.count;
    // A sound that failed to load still counts as a play.
    if (!son) return;
    DropEndedCopies();
    if (!son->IsPlaying()) {
        son->Play();
        // Bounded: never longer than the clip's length plus one second.
        if (attendreFin) son->WaitForEnd();
        return;
    }
    // Already playing: a copy joins it instead of cutting it off.
    std::shared_ptr<platform::SoundClip> copie(son->Copy());
    if (!copie) {
        s.lastPlay += kFailurePenalty;
        return;
    }
    copie->Play();
    Copies().push_back(copie);
    if (attendreFin) copie->WaitForEnd();
}

namespace detail {

void ResetSoundLimiter() {
    State() = Limiter();
}

int SoundLimiterCount() {
    return State().count;
}

} // namespace detail

} // namespace Fncts
