/*
 * Finds a row in parallel type and creator columns and checks an extension table in place, calling
 * platform::YieldPoint once per row in both loops.
 */
#include "engine/ExtensionTable.h"

#include "platform/runtime/YieldPoint.h"
#include "platform/text/TextOps.h"

namespace engine {

namespace {
const QString kAny = QStringLiteral("****");
}

int32_t FindExtensionRow(const QStringList& types, const QStringList& creators, const QString& type,
                         const QString& creator) {
    int32_t chosen = -1;
    // Only indices present in both lists are scanned, so extra entries in the longer list are
    // ignored.
    const qsizetype n = std::min(types.size(), creators.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString& t = types.at(i);
        const QString& c = creators.at(i);
        // An exact match returns at once. A type match with creator "****" overwrites chosen, so
        // the last such row wins and replaces an earlier "****"-type pick. For TEXT/ttxt over rows
        // (TEXT,****), (****,ttxt), (TEXT,****), chosen goes 0, stays 0, then becomes 2.
        if (t == type) {
            if (c == creator) return static_cast<int32_t>(i);
            if (c == kAny) chosen = static_cast<int32_t>(i);
        } else if (chosen == -1 && c == creator && t == kAny) {
            chosen = static_cast<int32_t>(i);
        }
        platform::YieldPoint();
    }
    return chosen;
}

bool CheckExtensionTable(QStringList& exts, const QStringList& types, const QStringList& creators,
                         const std::function<bool(const QString&, const QString&)>& accepts) {
    if (exts.size() != types.size() || exts.size() != creators.size()) return false;
    const QString ext = QStringLiteral("Ext");
    const QString code = QStringLiteral("TypeCreat");
    for (qsizetype i = 0; i < exts.size(); ++i) {
        // The lowercase text is stored before the check, so a refused table keeps its rows
        // lowercased up to and including the bad one.
        exts[i] = platform::TextOps::Lowercase(exts.at(i));
        if (!accepts(exts.at(i), ext) || !accepts(types.at(i), code) || !accepts(creators.at(i), code))
            return false;
        platform::YieldPoint();
    }
    return true;
}

} // namespace engine
