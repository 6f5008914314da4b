// The module-wide flags and the tick source shared by the module's routines.
#include "util/Fncts.h"

#include "platform/runtime/TickCounter.h"

namespace Fncts {

bool AffHelpTag = false;
bool AinitProg = false;
bool AlertVerAjour = false;
bool ArretUrg = false;
platform::TextEncodingTag DefAppEncod;
platform::FileItem DossierPref;
bool DrapDiagBox = false;
bool DrapMenu = false;
QString TexteVerMaJ;

namespace detail {

namespace {
std::function<std::int64_t()>& TickSource() {
    static std::function<std::int64_t()> source;
    return source;
}
} // namespace

std::int64_t Ticks() {
    const auto& source = TickSource();
    return source ? source() : platform::TickCounter::Ticks();
}

void SetTickSource(std::function<std::int64_t()> source) {
    TickSource() = std::move(source);
}

} // namespace detail

} // namespace Fncts
